#pragma once

#include <string_view>

// What the service accepts as an owner's e-mail address: one mailbox, user@domain.tld, without anything
// that could split a mail header or name a second recipient.
class EmailAddress {
public:
    static bool plausible(std::string_view address);
};
