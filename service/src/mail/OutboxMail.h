#pragma once

#include <string>

class Outbox;

// A message written whole to the outbox folder under a temporary name, not yet in the outbox: `post`
// puts it there, and one dropped unposted is removed. So what must go with a mail (the account whose
// password it holds) is stored between the two, and neither stays without the other.
class OutboxMail {
public:
    OutboxMail(Outbox& outbox, std::string temporary, std::string final);
    ~OutboxMail();
    OutboxMail(OutboxMail&& other) noexcept;
    OutboxMail(const OutboxMail&) = delete;
    OutboxMail& operator=(const OutboxMail&) = delete;
    OutboxMail& operator=(OutboxMail&&) = delete;

    // Into the outbox, for delivery; the file's path, or "" when it could not be moved there.
    std::string post();

private:
    Outbox* m_outbox;
    std::string m_temporary;
    std::string m_final;
};
