/*
 * Exercises message texts, the questions built on them and the progress of stepwise work. A
 * ScriptedUser plays the person at the screen: a test gives it answers first, acts, then reads
 * from it what was shown. The tests that tick a box also make a TestHome, and the count of
 * questions shown tells a remembered answer from a fresh one.
 */
#include "platform/Messages.h"

#include <gmock/gmock.h>

#include "platform/Progress.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

constexpr TextEntry InUse{1, "%1 is in use!"};
constexpr TextEntry KeepTrying{2, "Keep trying?"};
constexpr TextEntry AlsoRestore{3, "Also restore"};

TEST(Inserts, FillTheirPlacesAndNothingElse) {
    EXPECT_EQ(FillInserts("%2 before %1, %2 again", {"a", "b"}), "b before a, b again");
    // A format between exclamation marks goes with its insert: %1!d! and -3 give just "-3".
    // 5000000000 needs more than 32 bits.
    EXPECT_EQ(FillInserts("%1!d! file(s) on %2!c!: %3!ld!", {-3, 'D', 5000000000}), "-3 file(s) on D: 5000000000");
    EXPECT_EQ(FillInserts("'%s' of %d", {"x", 2}), "'x' of 2");
    EXPECT_EQ(FillInserts("Stop %1! Now!", {"it"}), "Stop it! Now!");
    EXPECT_EQ(FillInserts("%USERNAME% %0 %2 100%", {"a"}), "%USERNAME% %0 %2 100%");
    // An inserted "%2" is not filled in again.
    EXPECT_EQ(FillInserts("%1 %2", {"%2", "%s"}), "%2 %s");
}

TEST(Inserts, ShowPathsAsPeopleReadThem) {
    const TestHome home;
    EXPECT_EQ(Format(InUse, home.Path("plan.txt,v")), home.HostPath("plan.txt,v") + " is in use!");
    EXPECT_EQ(Format(InUse, "\\\\unmounted\\share"), "\\\\unmounted\\share is in use!");
}

TEST(Questions, GetTheSafeAnswerWhenNobodyIsThere) {
    EXPECT_FALSE(Ask(KeepTrying));
    EXPECT_TRUE(Message(Severity::Warning, KeepTrying).YesIsSafe().Ask());
}

TEST(Questions, KeepTheirAnswerOnceSilencedUntilEnabledAgain) {
    const TestHome home;
    ScriptedUser user;
    const auto ask = [] { return Message(Severity::Question, KeepTrying).Silenceable().Ask(); };
    // The tick on the second answer stores the yes, so the third call returns it unasked and two
    // questions are counted.
    user.Answer(KeepTrying, {No, YesAndTick});

    EXPECT_FALSE(ask());
    EXPECT_TRUE(ask());
    EXPECT_TRUE(ask());
    EXPECT_EQ(user.Ids().size(), 2U);

    EnableMessage(KeepTrying);
    EXPECT_FALSE(ask());
    EXPECT_EQ(user.Ids().size(), 3U);
}

TEST(Questions, AreNotSilencedByTheirOwnCheckBox) {
    const TestHome home;
    ScriptedUser user;
    user.Answer(KeepTrying, YesAndTick);

    EXPECT_TRUE(Message(Severity::Question, KeepTrying).AskWithCheckBox(AlsoRestore).checked);
    EXPECT_EQ(user.Messages().back().checkBox, "Also restore");
    // The tick belonged to AlsoRestore, so the yes was not stored.
    EXPECT_FALSE(Message(Severity::Question, KeepTrying).Silenceable().Ask());
}

TEST(Steps, StopAfterTheOneDuringWhichTheUserCancelled) {
    ScriptedUser user;
    user.CancelProgressAt(2);
    std::vector<std::size_t> done;

    EXPECT_FALSE(RunSteps("Orvane", "Importing", 5, [&](std::size_t i) { done.push_back(i); }));
    // Cancelling at 2 lets step 1 finish and keeps steps 2 to 4 from starting.
    EXPECT_THAT(done, ElementsAre(0, 1));
    EXPECT_TRUE(RunSteps("Orvane", "All done anyway", 2, [](std::size_t) {}));
    EXPECT_TRUE(Progress("Orvane", "Unseen", 5, Progress::Window::None).SetPosition(3));
    EXPECT_THAT(user.ProgressTexts(), ElementsAre("Importing", "All done anyway"));
}

}  // namespace
}  // namespace orvane::test
