/*
 * Checks date reading against a fixed instant, and zone offsets on a stopped clock, with `TZ` set
 * to US Eastern time.
 */
#include "platform/Dates.h"

#include <gtest/gtest.h>

#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

constexpr std::time_t Noon = 1'078'488'000;  // 2004-03-05 12:00:00 UTC

TEST(Dates, EveryWrittenFormIsRead) {
    const ScopedEnvironment zone("TZ", "EST5EDT");
    // A text without a zone is read as UTC even though `TZ` is five hours behind; `07:00:00 -0500`
    // and `13:00+01:00` both come to 12:00 UTC.
    for (const char* text : {"2004/03/05 12:00:00", "2004.03.05.12.00.00", "2004-03-05 07:00:00 -0500",
                             "2004-03-05T13:00+01:00", " 2004-03-05 12:00 UTC "}) {
        EXPECT_EQ(DateStrToCtime(text), Noon) << text;
    }
    EXPECT_EQ(DateStrToCtime(DisplayDate(Noon), Zone::Local), Noon);
    EXPECT_EQ(DateStrToCtime("99.12.31"), DateStrToCtime("1999/12/31 00:00:00"));
    // A text that cannot be read in full gives 0.
    for (const char* text :
         {"", "2004/02/30", "2004/03", "2004/03/05 12", "2004/03/05 12:00 soon", "99999999999/1/1"}) {
        EXPECT_EQ(DateStrToCtime(text), 0) << text;
    }
}

TEST(Dates, TheStandardBiasIgnoresSummerTime) {
    const ScopedEnvironment zone("TZ", "EST5EDT");
    TestClock clock;
    clock.StopAt(DateStrToCtime("2004/07/01"));
    EXPECT_EQ(GetZoneBias(), 4 * 3600);
    EXPECT_EQ(GetStandardZoneBias(), 5 * 3600);
}

}  // namespace
}  // namespace orvane::test
