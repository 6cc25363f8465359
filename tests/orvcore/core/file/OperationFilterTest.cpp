/*
 * Tests an automation object that is told of archive operations and can veto them before they run.
 * The fixture serves a recording filter as Site.Filter, writes that name and a mode for one kind
 * of operation to the user's registry key, and then has the filter loaded. Operations done as ann
 * call into this same object, so a test steers its answers through the shared pointer and reads
 * back what it heard.
 */
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct SiteFilter : IRcsfilter {
    bool Create(const Call& call, const CreateRequest&) override { return Hear(call, "create"); }
    bool SetLock(const Call& call, bool lock) override { return Hear(call, lock ? "lock" : "unlock"); }
    bool CheckIn(const Call& call, const CheckInRequest& request) override { return Hear(call, request.message); }
    bool SoftDelete(const Call& call, bool, std::string_view) override { return Hear(call, "delete"); }
    bool Rename(const Call& call, std::string_view) override { return Hear(call, "rename"); }
    int GetVersion() override { return version; }

    bool Hear(const Call& call, std::string_view what) {
        // Throws before anything is recorded, so a call that crashes the filter is missing from
        // heard, while a vetoed one is listed.
        if (crashes) throw AutomationError("the filter broke down");
        heard.push_back(Concat(call.before ? "before " : "after ", what, " by ", call.user));
        return approves;
    }

    int version = Version;
    bool approves = true;
    bool crashes = false;
    std::vector<std::string> heard;
};

class OperationFilter : public TwoWorkstations {
protected:
    OperationFilter() { ann.Add("plan.txt", "one\r\n"); }

    static void Load(std::string_view value, FilterStatus mode) {
        ProductKey(Hive::User).SetString("FilterName", "Site.Filter");
        ProductKey(Hive::User).SetInt(value, static_cast<int>(mode));
        // Comes last because the call is given neither name nor mode: both must already be in the
        // registry.
        RCSFile::SetFilter();
    }

    std::shared_ptr<SiteFilter> filter = std::make_shared<SiteFilter>();
    // Must stay below filter, which its initializer copies; members are built in order of
    // declaration.
    AutomationServer server{"Site.Filter", std::shared_ptr<AutomationObject>(filter)};
};

TEST_F(OperationFilter, AVetoOrACrashChangesNothing) {
    Load("FilterCheckInOp", FilterStatus::Before);
    ann.Lock("plan.txt");
    ann.Write("plan.txt", "two\n");
    const std::string archive = Content(Archive("plan.txt"));

    filter->approves = false;
    EXPECT_EQ(ann.Open("plan.txt").CheckIn({.message = "vetoed"}), Failure);
    filter->crashes = true;
    EXPECT_EQ(ann.Open("plan.txt").CheckIn(), Failure);

    EXPECT_THAT(filter->heard, ElementsAre("before vetoed by ann"));
    EXPECT_EQ(Content(Archive("plan.txt")), archive);
    // The bare line feed is still there, so the failed check-ins neither rewrote the edit nor
    // fetched the file again.
    EXPECT_EQ(ann.Read("plan.txt"), "two\n");
    EXPECT_EQ(ann.Status("plan.txt"), "Modified");
}

TEST_F(OperationFilter, AfterwardsItHearsOnlyOfSuccessesAndHasNoSay) {
    Load("FilterCheckInOp", FilterStatus::After);
    filter->approves = false;
    // Fails for want of a lock and is therefore not reported. The next check-in succeeds although
    // approves is still false, because the answer counts only before an operation.
    EXPECT_EQ(ann.Open("plan.txt").CheckIn({.message = "without a lock"}), Failure);
    ann.CheckIn("plan.txt", "two\r\n", {.message = "stored"});
    EXPECT_THAT(filter->heard, ElementsAre("after stored by ann"));
}

TEST_F(OperationFilter, ACheckOutCountsAsALockOnlyWhenItTakesOne) {
    Load("FilterLockOp", FilterStatus::Both);
    EXPECT_EQ(ann.Open("plan.txt").CheckOut(), Success);
    EXPECT_THAT(filter->heard, IsEmpty());
    EXPECT_EQ(ann.Open("plan.txt").CheckOut({.changeLock = true, .lock = true}), Success);
    EXPECT_THAT(filter->heard, ElementsAre("before lock by ann", "after lock by ann"));
    EXPECT_EQ(ann.Status("plan.txt"), "Locked");
}

TEST_F(OperationFilter, AVetoedDeletionDoesNotKeepTheLockItTook) {
    Load("FilterCheckInOp", FilterStatus::Before);
    filter->approves = false;
    // The deletion is vetoed under the check-in mode, the only one loaded here. A status of Locked
    // afterwards would mean that the lock had outlived the failure.
    EXPECT_EQ(ann.Open("plan.txt").SoftDelete(true, {}), Failure);
    EXPECT_EQ(ann.Status("plan.txt"), "Archived");
}

TEST_F(OperationFilter, OneOfAnotherVersionIsRefused) {
    // Set before Load, since the version is asked for while the filter is being loaded.
    filter->version = 2;
    Load("FilterCheckInOp", FilterStatus::Before);
    EXPECT_EQ(user.Transcript(), "Filter version mismatch (needed 1 ; got 2).\nCan not load filter 'Site.Filter'.\n");
    EXPECT_FALSE(RCSFile::FilterIsActive(FilterTypes::CheckIn));
}

}  // namespace
}  // namespace orvane::test
