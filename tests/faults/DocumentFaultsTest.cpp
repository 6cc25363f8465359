// A full disk or a kill at every step of what changes a document.

#include <functional>

#include "orvcore/core/backend/RenameJournal.h"
#include "runners/rcs/Writer.h"
#include "tests/faults/Sweep.h"
#include "tests/support/MergeFixture.h"

namespace orvane::test {
namespace {

using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Key;
using testing::Not;

constexpr std::string_view Text = "plan.txt";
constexpr std::string_view Package = "plan.dotx";

class Documents : public Sweep {
protected:
    std::string Head(std::string_view name) {
        return ann.Open(name).ReadHeadRevisionInfo().value_or(HeadInfo{}).revision;
    }

    /// The first attempt works, even one that meets a stale lock file.
    void Retry(const Operation& operation) { AtOnce(operation, "the retry"); }

    /// Whatever a mishap left behind, the next writer gets on.
    void ExpectTheNextLock(std::string_view name) {
        AtOnce([&] { return Succeeded(ann.Open(name).SetLock(true, true)); }, "the next lock");
    }

    /// Expects `operation` to work at its first attempt, without a question: a lock file that a kill left, or one
    /// that a failed deletion left and that is stale by now, is taken over.
    void AtOnce(const Operation& operation, std::string_view what) {
        const std::vector<int> before = user.Ids();
        EXPECT_TRUE(operation()) << what << " fails: " << user.Transcript();
        const std::vector<int> after = user.Ids();
        const std::vector<int> asked(after.begin() + static_cast<std::ptrdiff_t>(before.size()), after.end());
        EXPECT_THAT(asked, IsEmpty()) << what << " asks: " << user.Transcript();
    }

    /// Checks in `edit` as 1.2, and then `further` as 1.3. `expectRevisions` reads back the given number of revisions.
    void SweepCheckIn(std::string_view name, const std::string& edit, const std::string& further,
                      const std::function<void(unsigned)>& expectRevisions) {
        ann.Lock(name);
        ann.Write(name, edit);
        RCSFile& file = ann.Open(name);
        Strike([&] { return Succeeded(file.CheckIn()); },
               [&](Told told) {
                   EXPECT_TRUE(ann.Read(name) == edit);
                   // Once the revision is stored, the next look at the file finds it there, and the user edits on.
                   const bool stored =
                       RCSFile(TestRepository::Work(name)).ReadHeadRevisionInfo().value_or(HeadInfo{}).revision ==
                       "1.2";
                   if (stored) {
                       ann.Status(name);
                       ann.Write(name, further);
                   }
                   expectRevisions(2);
                   if (!stored) {
                       EXPECT_NE(told, Told::Success);
                       EXPECT_TRUE(ann.Open(name).IsModified()) << ann.Status(name);
                       Retry([&] { return Succeeded(ann.Open(name).CheckIn()); });
                   }
                   expectRevisions(3);
                   if (stored) ExpectTheNextCheckIn(name, further);
                   expectRevisions(stored ? 4 : 3);
                   ExpectTheNextLock(name);
               });
    }

    /// The edit is made to the revision that the check-in stored, whatever the file's record missed of it.
    void ExpectTheNextCheckIn(std::string_view name, const std::string& further) {
        RCSFile& file = ann.Open(name);
        EXPECT_EQ(file.CheckedOutRevision(), "1.2") << ann.Status(name);
        EXPECT_TRUE(file.IsModified()) << ann.Status(name);
        AtOnce([&] { return Succeeded(file.SetLock(true, true)) && Succeeded(file.CheckIn()); }, "the next check-in");
        EXPECT_EQ(Head(name), "1.3");
        EXPECT_TRUE(ann.Read(name) == further);
    }

    void SweepCheckIn(BinFilesMode mode) {
        StoreAs("dotx", mode);
        AddDrafts(Package, 2);
        SweepCheckIn(Package, Pack(Draft(2)), Pack(Draft(3)), [&](unsigned count) {
            StoreAs("dotx", mode);
            ExpectDrafts(Package, count);
        });
    }

    /// Adds `content` as a new document. `expectFirst` reads back its first revision. `writtenAhead`: as an add of a
    /// folder does it, with the archive written ahead and synced in a batch.
    void SweepAdd(std::string_view name, const std::string& content, const std::function<void()>& expectFirst,
                  bool writtenAhead = false) {
        ann.Write(name, content);
        RCSFile& file = ann.Open(name);
        const auto add = [&] {
            if (!writtenAhead) return Succeeded(file.Create());
            rcs::NewArchives batch;
            file.StageCreate();
            batch.MakeDurable();
            return Succeeded(file.Create());
        };
        Strike(add, [&](Told told) {
            EXPECT_TRUE(ann.Read(name) == content);
            if (Head(name) != "1.0") {
                EXPECT_NE(told, Told::Success);
                Retry([&] { return Succeeded(ann.Open(name).Create()); });
            }
            expectFirst();
            ExpectTheNextLock(name);
        });
    }

    void SweepAdd(BinFilesMode mode) {
        StoreAs("dotx", mode);
        SweepAdd(Package, Pack(Draft(0)), [&] {
            StoreAs("dotx", mode);
            ExpectDrafts(Package, 1);
        });
    }

    void SweepRename(std::string_view name, std::string_view newName) {
        AddDrafts(name, 2);
        ann.Write(name, "edited");
        RCSFile& file = ann.Open(name);
        const std::string target = TestRepository::Work(newName);
        Strike([&] { return Succeeded(file.Rename(target, true)); },
               [&](Told told) {
                   ExpectDrafts(name, 2);
                   // Reading the status takes back what a rename that died had set aside.
                   const std::string status = ann.Status(name);
                   EXPECT_TRUE(told == Told::Success || ann.Read(name) == "edited");
                   EXPECT_THAT(Snapshot(TestRepository::Work()), Not(Contains(Key(HasSubstr(".~orvane")))));
                   if (status != "Deleted") {
                       EXPECT_NE(told, Told::Success);
                       Retry([&] { return Succeeded(ann.Open(name).Rename(target, true)); });
                   }
                   // Nor does it stay the copy of a rename that has not ended, once the next look at it is taken.
                   EXPECT_EQ(RenameJournal::SourceOf(Archive(newName)), std::nullopt);
                   ExpectDrafts(newName, 2);
                   ExpectTheNextLock(newName);
               });
    }
};
INSTANTIATE_TEST_SUITE_P(Each, Documents, Sweep::Cases(4), Sweep::CaseName);

class LongOperations : public Documents {};
INSTANTIATE_TEST_SUITE_P(Each, LongOperations, Sweep::Cases(16), Sweep::CaseName);

TEST_P(Documents, AddOfText) {
    SweepAdd(Text, Lines("abc"), [&] { EXPECT_EQ(ann.Revision(Text, "1.0"), Lines("abc")); });
}

TEST_P(Documents, AddOfTextWrittenAhead) {
    SweepAdd(
        Text, Lines("abc"), [&] { EXPECT_EQ(ann.Revision(Text, "1.0"), Lines("abc")); }, true);
}

TEST_P(Documents, AddOfACopy) {
    SweepAdd(StoreCompleteRevision);
}

TEST_P(Documents, AddOfAZippedCopy) {
    SweepAdd(StoreZippedRevision);
}

TEST_P(Documents, AddOfADelta) {
    SweepAdd(StoreZippedDelta);
}

TEST_P(Documents, CheckInOfText) {
    const std::string texts[] = {Lines("a"), Lines("ab"), Lines("abc"), Lines("abcd")};
    ann.Add(Text, texts[0]);
    ann.CheckIn(Text, texts[1]);
    SweepCheckIn(Text, texts[2], texts[3], [&](unsigned count) {
        for (unsigned n = 0; n < count; ++n) EXPECT_EQ(ann.Revision(Text, "1." + std::to_string(n)), texts[n]);
    });
}

TEST_P(Documents, CheckInOfACopy) {
    SweepCheckIn(StoreCompleteRevision);
}

TEST_P(Documents, CheckInOfAZippedCopy) {
    SweepCheckIn(StoreZippedRevision);
}

TEST_P(Documents, CheckInOfADelta) {
    SweepCheckIn(StoreZippedDelta);
}

TEST_P(LongOperations, CheckInOfAPackage) {
    SweepCheckIn(StoreZippedXmlsDelta);
}

TEST_P(Documents, RenameOfAPlainArchive) {
    StoreAs("dotx", None);
    SweepRename(Package, "lease.dotx");
}

TEST_P(Documents, RenameWithASideFolder) {
    StoreAs("dotx", StoreZippedDelta);
    SweepRename(Package, "lease.dotx");
}

TEST_P(LongOperations, Conversion) {
    StoreAs("dotx", StoreZippedRevision);
    AddDrafts(Package, 2);
    const std::string work = ann.Read(Package);
    RCSFile& file = ann.Open(Package);
    Strike([&] { return file.ConvertBinMode(StoreZippedDelta); },
           [&](Told told) {
               ExpectDrafts(Package, 2);
               EXPECT_TRUE(ann.Read(Package) == work);
               if (told != Told::Success) Retry([&] { return ann.Open(Package).ConvertBinMode(StoreZippedDelta); });
               ExpectDrafts(Package, 2);
               EXPECT_TRUE(files::Exists(Side(Package, "1.0_3")));
               ExpectTheNextLock(Package);
           });
}

TEST_P(Documents, Merge) {
    Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; });
    ann.Add(Text, Lines("abc"));
    joe.CheckIn(Text, Lines("Abc"));
    ann.Write(Text, Lines("abC"));
    RCSFile& file = ann.Open(Text);
    Strike([&] { return Succeeded(file.CvsMergeToWork()); },
           [&](Told told) {
               EXPECT_THAT(ann.Read(Text), AnyOf(Lines("abC"), Lines("AbC")));
               if (told != Told::Success) Retry([&] { return Succeeded(ann.Open(Text).CvsMergeToWork()); });
               EXPECT_EQ(ann.Read(Text), Lines("AbC"));
               EXPECT_EQ(ann.Revision(Text, "1.0"), Lines("abc"));
               EXPECT_EQ(ann.Revision(Text, "1.1"), Lines("Abc"));
           });
}

}  // namespace
}  // namespace orvane::test
