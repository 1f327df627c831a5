/*
 * Builds the full queue's answer, asking for another try after one second.
 */
#include "api/PasswordWork.h"

Reply PasswordWork::busy()
{
    Reply reply = Reply::error(503, "busy, try again");
    reply.headers.emplace_back("Retry-After", "1");
    return reply;
}
