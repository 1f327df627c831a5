/*
 * Publishes a finished mail file by renaming it. An empty temporary path is the mark that nothing
 * is left to move or delete.
 */
#include "mail/OutboxMail.h"

#include "mail/Outbox.h"

#include <cstdio>
#include <unistd.h>

OutboxMail::OutboxMail(Outbox& outbox, std::string temporary, std::string final)
    : m_outbox(&outbox)
    , m_temporary(std::move(temporary))
    , m_final(std::move(final))
{
}

OutboxMail::OutboxMail(OutboxMail&& other) noexcept
    : m_outbox(other.m_outbox)
    , m_temporary(std::move(other.m_temporary))
    , m_final(std::move(other.m_final))
{
    // A moved-from string need not be empty, and a path left here would make this destructor
    // delete the other object's file.
    other.m_temporary.clear();
}

OutboxMail::~OutboxMail()
{
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

std::string OutboxMail::post()
{
    if (m_temporary.empty())
        return {};
    const bool moved = std::rename(m_temporary.c_str(), m_final.c_str()) == 0;
    // The temporary path is kept, so the destructor still removes the file.
    if (!moved)
        return {};
    m_temporary.clear();
    m_outbox->queued();
    return m_final;
}
