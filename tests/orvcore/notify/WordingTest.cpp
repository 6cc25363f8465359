/*
 * Sets a time zone and a stopped clock for each case and compares the zone text that
 * EmailBase::FormatTimeZone puts into mail.
 */
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "orvcore/notify/EmailBase.h"
#include "platform/Dates.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

TEST(MailWording, TheZoneNamesWholeHoursOfTheBiasOnThatDay) {
    const std::time_t winter = FromCivil({2026, 1, 15, 12, 0, 0}, Zone::Utc).value();
    const std::time_t summer = FromCivil({2026, 7, 15, 12, 0, 0}, Zone::Utc).value();
    // TZ strings count hours west of Greenwich as positive, so the sign turns round: EST5 reads
    // -0500. Minutes are dropped, not rounded: IST-5:30 gives +0500. A zero bias carries a minus.
    const struct {
        const char* zone;
        std::time_t day;
        const char* text;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", winter, "(+0100)"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", summer, "(+0200)"},
        {"IST-5:30", winter, "(+0500)"},
        {"NST3:30", winter, "(-0300)"},
        {"EST5", summer, "(-0500)"},
        {"UTC0", winter, "(-0000)"},
    };
    TestClock clock;
    for (const auto& [zone, day, text] : cases) {
        const ScopedEnvironment tz("TZ", zone);
        clock.StopAt(day);
        EXPECT_EQ(EmailBase::FormatTimeZone(), text) << zone;
    }
}

}  // namespace
}  // namespace orvane::test
