/*
 * A freshly started service must answer /health with 200 and "ok".
 */
#include "support/TestService.h"

#include <gtest/gtest.h>

TEST(Health, AnswersOk)
{
    TestService service;
    const auto reply = service.get("/health");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "ok");
}
