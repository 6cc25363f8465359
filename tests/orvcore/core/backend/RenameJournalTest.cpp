#include "orvcore/core/backend/RenameJournal.h"

#include <gmock/gmock.h>

#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/ProjectPrm.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

class RenameNote : public testing::Test {
protected:
    RenameNote() {
        clock.StopAt(1'700'000'000);
        Put(OldArchive, "head\n");
    }

    /// A listing of the archives' folder, as a walk makes it on entering the folder.
    static void List(WinFsLsFileCache& listings) { listings.LookupEx("C:\\Repo", "old.txt,v"); }

    static constexpr std::string_view OldArchive = "C:\\Repo\\old.txt,v";
    static constexpr std::string_view NewArchive = "C:\\Repo\\New.txt,v";
    TestHome home;
    TestClock clock;
    ProjectPrm prm;
};

TEST_F(RenameNote, IsLookedForInAListingThatHoldsItAndReadWhereNoneTells) {
    WinFsLsFileCache listings{prm, 5};
    // Nothing listed: only reading the note tells.
    EXPECT_TRUE(RenameJournal::MayHaveBegun(NewArchive, listings));
    List(listings);
    EXPECT_FALSE(RenameJournal::MayHaveBegun(NewArchive, listings));

    // A rename begun by this process is seen at once, in every spelling of the new name.
    ASSERT_TRUE(RenameJournal::Begin(OldArchive, NewArchive, listings));
    EXPECT_TRUE(RenameJournal::MayHaveBegun(NewArchive, listings));
    EXPECT_TRUE(RenameJournal::MayHaveBegun("C:\\Repo\\NEW.TXT,v", listings));

    // Another process's listing, made after the note was written, holds it; and one made after the rename, none.
    WinFsLsFileCache another{prm, 5};
    List(another);
    EXPECT_TRUE(RenameJournal::MayHaveBegun(NewArchive, another));
    RenameJournal::End(NewArchive);
    WinFsLsFileCache later{prm, 5};
    List(later);
    EXPECT_FALSE(RenameJournal::MayHaveBegun(NewArchive, later));

    // A listing past its time-out no longer answers.
    clock.Advance(std::chrono::seconds(5));
    EXPECT_TRUE(RenameJournal::MayHaveBegun(NewArchive, later));
}

}  // namespace
}  // namespace orvane::test
