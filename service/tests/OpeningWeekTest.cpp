/*
 * Checks how a week of opening hours is read from text and asked about one minute, and how a time
 * zone turns a UTC time into such a minute. Both sides count minutes from Monday 0:00, so what
 * minuteOfWeek() gives is what openAt() takes. Hours that can't be read yield no week at all,
 * which is kept apart from a week that is closed every day.
 */
#include "hours/OpeningWeek.h"

#include "hours/TimeZone.h"

#include <gtest/gtest.h>

namespace {

// Day 0 is Monday, so Sunday 23:59 is at(6, 23, 59) = 10079, the last minute of the week.
constexpr int at(int day, int hour, int minute = 0)
{
    return day * OpeningWeek::kDay + hour * 60 + minute;
}

// The first four days write the same hours in different ways: with or without a leading zero, with
// a dot, or as the hour alone. Equal times and empty texts both make a closed day.
const std::vector<OpeningDay> kOffice = {{"8:00", "16:00"}, {"08:00", "16:00"}, {"8.00", "16.00"},
                                         {"8", "16"},       {"8:00", "16:00"},  {"00:00", "00:00"},
                                         {"", ""}};
// Friday and Sunday nights past midnight.
const std::vector<OpeningDay> kNights = {{"0:00", "0:00"},  {"", ""},         {"", ""},          {"", ""},
                                         {"22:00", "2:00"}, {"0:00", "0:00"}, {"22:00", "02:00"}};

struct Moment {
    const char* name;
    // Points at one of the tables above, which live as long as the program, so the parameter may
    // be copied freely.
    const std::vector<OpeningDay>* week;
    int minute;
    bool open;
};

class OpeningWeekAt : public testing::TestWithParam<Moment> {};

TEST_P(OpeningWeekAt, IsOpenAsTheDetailSays)
{
    const auto week = OpeningWeek::of(*GetParam().week);
    ASSERT_TRUE(week);
    EXPECT_EQ(week->openAt(GetParam().minute), GetParam().open);
}

// The night cases cover the wrap at the end of the week: Sunday 22:00 to 2:00 runs on into minutes
// 0 to 119, so Monday 1:00 is open and Monday 2:00 is closed.
INSTANTIATE_TEST_SUITE_P(Edges, OpeningWeekAt,
                         testing::Values(Moment{"AtOpening", &kOffice, at(0, 8), true},
                                         Moment{"BeforeOpening", &kOffice, at(0, 7, 59), false},
                                         Moment{"AtClosing", &kOffice, at(1, 16), false},
                                         Moment{"BeforeClosing", &kOffice, at(2, 15, 59), true},
                                         Moment{"HourAlone", &kOffice, at(3, 12), true},
                                         Moment{"ClosedDay", &kOffice, at(5, 12), false},
                                         Moment{"EmptyDay", &kOffice, at(6, 12), false},
                                         Moment{"PastMidnight", &kNights, at(5, 1, 59), true},
                                         Moment{"ClosesPastMidnight", &kNights, at(5, 2), false},
                                         Moment{"SundayNightIntoMonday", &kNights, at(0, 1), true},
                                         Moment{"MondayAfterTheNight", &kNights, at(0, 2), false},
                                         Moment{"SundayEvening", &kNights, at(6, 23, 59), true}),
                         [](const testing::TestParamInfo<Moment>& info) { return info.param.name; });

TEST(OpeningWeek, TellsNothingForFreeTextOrNoHours)
{
    EXPECT_FALSE(OpeningWeek::of({{"po domluvě", ""}}));
    // One unreadable time is enough to give up the whole week, even though Monday is fine.
    EXPECT_FALSE(OpeningWeek::of({{"8:00", "16:00"}, {"9:00", "zavřeno"}}));
    EXPECT_FALSE(OpeningWeek::of({{"25:00", "26:00"}}));
    // Empty days count as closed only beside a day that has times; with none, nothing is known
    // about the week.
    EXPECT_FALSE(OpeningWeek::of({{"", ""}, {" ", ""}}));
    EXPECT_FALSE(OpeningWeek::of({}));
    // Closed every day still tells: never open.
    const auto closed = OpeningWeek::of(std::vector<OpeningDay>(7, {"00:00", "00:00"}));
    ASSERT_TRUE(closed);
    EXPECT_FALSE(closed->openAt(at(2, 12)));
    // 24:00 is accepted as a closing time and covers the day's last minute, which 23:59 would
    // leave out.
    const auto always = OpeningWeek::of(std::vector<OpeningDay>(7, {"0:00", "24:00"}));
    ASSERT_TRUE(always);
    EXPECT_TRUE(always->openAt(at(6, 23, 59)));
}

TEST(TimeZone, GivesPragueTimeAcrossTheSummerChange)
{
    const auto prague = TimeZone::named("Europe/Prague");
    ASSERT_TRUE(prague);
    EXPECT_EQ(prague->offsetAt(1799100000), 3600);             // 2027-01-04 22:00 UTC
    EXPECT_EQ(prague->minuteOfWeek(1799100000), at(0, 23));    // Monday 23:00 there
    // The clocks go forward between these two times: one minute of real time moves the local
    // minute from 8759 to 8820, a step of 61.
    EXPECT_EQ(prague->minuteOfWeek(1806195540), at(6, 1, 59)); // 2027-03-28 00:59 UTC: 1:59 winter time
    EXPECT_EQ(prague->minuteOfWeek(1806195600), at(6, 3));     // a minute later it is 3:00 summer time
    // A path in place of a zone name gives no zone, and neither does a well-formed name that
    // doesn't exist.
    EXPECT_FALSE(TimeZone::named("../../etc/passwd"));
    EXPECT_FALSE(TimeZone::named("Nowhere/Atlantis"));
}

} // namespace
