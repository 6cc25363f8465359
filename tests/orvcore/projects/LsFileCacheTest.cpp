/*
 * Checks how a cache of folder listings answers for the times of files. Lookup answers only from a
 * listing that is held and still fresh, while LookupEx makes one if needed, and Note takes one
 * that was made elsewhere. The tests change files on disk behind the cache's back: an old time in
 * the answer proves that the listing was used, a new one that it was made again. Besides times
 * there are three answers: NoSuchFile, AskTheFile for a name whose time the listing cannot vouch
 * for, and CannotTell if there is no usable listing.
 */
#include "orvcore/projects/LsFileCache.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>

#include "orvcore/projects/ProjectPrm.h"
#include "platform/Ascii.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "tests/support/TestClock.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Starts each test with two files of known times, a stopped clock and a cache whose listings last
// 5 seconds. The clock moves only where a test advances it.
class ListingCache : public testing::Test {
protected:
    ListingCache() {
        clock.StopAt(1'700'000'000);
        Write("a.txt", 100);
        Write("b.txt", 200);
    }

    // A failed ASSERT leaves only this function, and the calling test goes on.
    static void Write(const std::string& name, std::time_t time) {
        Put("C:\\Docs\\" + name, "text");
        ASSERT_TRUE(files::SetModifiedTime("C:\\Docs\\" + name, time));
    }
    // Often called just for its side effect, to have the folder listed before the plain lookups
    // that follow.
    std::time_t TimeOf(std::string_view name) { return cache.LookupEx("C:\\Docs", name); }

    TestHome home;
    TestClock clock;
    ProjectPrm prm;
    WinFsLsFileCache cache{prm, 5};
};

TEST_F(ListingCache, OneListingServesTheFolderUnderAnySpelling) {
    Write("Sub\\c.txt", 300);
    // Lookup does not list the folder by itself, so nothing is known before the first LookupEx.
    EXPECT_EQ(cache.Lookup("C:\\Docs", "a.txt"), LsFileCache::CannotTell);
    EXPECT_EQ(TimeOf("a.txt"), 100);

    // The disk now says 201, so the 200 below can only come from the listing already made.
    Write("b.txt", 201);
    EXPECT_EQ(cache.LookupEx("c:/DOCS", "B.TXT"), 200);
    EXPECT_EQ(TimeOf("missing.txt"), LsFileCache::NoSuchFile);
    // Sub exists, but as a folder, and folders do not count as files.
    EXPECT_EQ(TimeOf("Sub"), LsFileCache::NoSuchFile);
}

TEST_F(ListingCache, AFileAndItsSuffixedNameAreFoundInOneLook) {
    Write("a.txt.~keep", 150);
    EXPECT_EQ(cache.Lookup("C:\\Docs", "a.txt", ".~keep"), std::pair(LsFileCache::CannotTell, LsFileCache::CannotTell));
    TimeOf("a.txt");

    EXPECT_EQ(cache.Lookup("c:/docs", "A.TXT", ".~KEEP"), std::pair(std::time_t{100}, std::time_t{150}));
    EXPECT_EQ(cache.Lookup("C:\\Docs", "b.txt", ".~keep"), std::pair(std::time_t{200}, LsFileCache::NoSuchFile));
    // The two halves of a name are not two names: "a.txt" with ".~keep" is not "a.tx" with "t.~keep", nor "a.txt.~kee".
    EXPECT_EQ(cache.Lookup("C:\\Docs", "a.tx", "t.~keep").second, 150);
    EXPECT_EQ(cache.Lookup("C:\\Docs", "a.txt", ".~kee").second, LsFileCache::NoSuchFile);
    // As long as a name can be, which then cannot have a suffix on disk.
    const std::string longName(255, 'n');
    Write(longName, 300);
    // The listing is older than the long name and would not know it.
    cache.InvalidateDir("C:\\Docs");
    TimeOf("a.txt");
    EXPECT_EQ(cache.Lookup("C:\\Docs", longName, ".~keep"), std::pair(std::time_t{300}, LsFileCache::NoSuchFile));

    // The suffixed file is an entry like any other: reported as deleted by its full name, it is
    // gone from the pair, and a.txt stays.
    cache.InvalidateFile("C:\\Docs\\a.txt.~keep", true);
    EXPECT_EQ(cache.Lookup("C:\\Docs", "a.txt", ".~keep"), std::pair(std::time_t{100}, LsFileCache::NoSuchFile));
}

TEST_F(ListingCache, NamesWhoseSizesShareAMarkAreStillToldApart) {
    // 69 bytes, 64 more than "a.txt": a folder's table marks the sizes of its names modulo 64.
    const std::string wide(69, 'w');
    Write(wide, 400);
    TimeOf("a.txt");
    EXPECT_EQ(cache.Lookup("C:\\Docs", wide), 400);
    // The same length as the wide name but other letters, so a matching size must still lead to a
    // comparison of the names.
    EXPECT_EQ(cache.Lookup("C:\\Docs", std::string(69, 'v')), LsFileCache::NoSuchFile);
    EXPECT_EQ(cache.Lookup("C:\\Docs", "c.txt"), LsFileCache::NoSuchFile);
    // The two halves together have the 5 bytes of "a.txt", so it is their joint size that has to
    // be looked for.
    EXPECT_EQ(cache.Lookup("C:\\Docs", "a.tx", "t").second, 100);

    // Listed anew without it, the folder knows no name of that size, nor of the one it shared with "a.txt".
    ASSERT_TRUE(files::ForceDelete("C:\\Docs\\" + wide));
    cache.InvalidateDir("C:\\Docs");
    TimeOf("a.txt");
    EXPECT_EQ(cache.Lookup("C:\\Docs", wide), LsFileCache::NoSuchFile);
    // 133 is 69 + 64 and shares the mark of "b.txt" as well, since all three leave 5 modulo 64.
    EXPECT_EQ(cache.Lookup("C:\\Docs", std::string(133, 'w')), LsFileCache::NoSuchFile);
    EXPECT_EQ(cache.Lookup("C:\\Docs", "b.txt"), 200);
}

TEST_F(ListingCache, AListingExpiresWhicheverWayTheClockMoves) {
    TimeOf("a.txt");
    Write("a.txt", 101);
    // At 4 seconds the listing still serves; at exactly 5 it has expired and is made again.
    clock.Advance(4s);
    EXPECT_EQ(TimeOf("a.txt"), 100);
    clock.Advance(1s);
    EXPECT_EQ(TimeOf("a.txt"), 101);

    // The listing now lies 5 seconds in the future. It counts as expired, or a clock set back
    // would keep it alive for too long.
    clock.Advance(-5s);
    EXPECT_TRUE(cache.InfoExpired("C:\\Docs"));
    cache.ValidateAll();
    EXPECT_FALSE(cache.InfoExpired("C:\\Docs"));
}

TEST_F(ListingCache, AListingPreparedOnAnotherThreadIsNotedAsOneMadeHere) {
    TimeOf("a.txt");
    std::vector<files::Entry> entries(3);
    // Only the first element names std::tuple; it sets the type for the others. The last two names
    // differ only in case.
    for (const auto& [entry, name, time] : {std::tuple(0, "c.txt", 300), {1, "d.txt", 400}, {2, "D.TXT", 401}}) {
        entries[entry].name = name;
        entries[entry].modified = time;
    }
    WinFsLsFileCache::Noted prepared;
    // Lookups of a folder noted before go on meanwhile, and find what they found.
    std::thread helper([&] {
        prepared = WinFsLsFileCache::Prepare(entries);
        // The helper adds another folder to the cache while the loop below reads from it.
        cache.Note("C:\\Other", WinFsLsFileCache::Prepare(entries));
    });
    for (int look = 0; look < 1000; ++look) ASSERT_EQ(cache.Lookup("C:\\Docs", "a.txt"), 100);
    // Only after the join may this thread use prepared and rely on C:\Other being there.
    helper.join();
    EXPECT_EQ(cache.Lookup("c:/other", "C.TXT"), 300);
    // Two entries share this name but for its case, so neither time can be given.
    EXPECT_EQ(cache.Lookup("C:\\Other", "d.txt"), LsFileCache::AskTheFile);

    // It counts as made when it is noted, not when it was prepared.
    clock.Advance(4s);
    cache.Note("C:\\Later", std::move(prepared));
    // C:\Later was noted 4 seconds ago and still serves; C:\Other was noted 8 seconds ago and has
    // expired.
    clock.Advance(4s);
    EXPECT_EQ(cache.Lookup("C:\\Later", "c.txt"), 300);
    EXPECT_EQ(cache.Lookup("C:\\Other", "c.txt"), LsFileCache::CannotTell);
}

TEST_F(ListingCache, WithoutATimeoutEveryAnswerIsFresh) {
    // With a timeout of 0 no listing is used twice, so the changed time shows at once.
    cache.SetTimeout(0);
    EXPECT_EQ(TimeOf("a.txt"), 100);
    Write("a.txt", 101);
    EXPECT_EQ(TimeOf("a.txt"), 101);
}

TEST_F(ListingCache, InvalidatingAFileSparesItsNeighbours) {
    TimeOf("a.txt");
    Write("b.txt", 201);

    // With false the file may have changed, so its time is no longer known; with true it counts as
    // deleted, although it is still on disk. Case and kind of slash do not matter.
    cache.InvalidateFile("C:/Docs/A.txt", false);
    EXPECT_EQ(TimeOf("a.txt"), LsFileCache::AskTheFile);
    cache.InvalidateFile("C:\\Docs\\a.txt", true);
    EXPECT_EQ(TimeOf("a.txt"), LsFileCache::NoSuchFile);
    // The disk says 201, so the listing has not been made again for the neighbour. Invalidating
    // the whole folder below does that.
    EXPECT_EQ(TimeOf("b.txt"), 200);

    cache.InvalidateDirOfFile("C:\\Docs\\a.txt");
    EXPECT_EQ(TimeOf("b.txt"), 201);
}

TEST_F(ListingCache, AFolderThatGrowsPastItsListingKnowsEveryName) {
    std::vector<files::Entry> listed;
    for (int number = 0; number < 1000; ++number) {
        files::Entry& entry = listed.emplace_back();
        entry.name = "d" + std::to_string(number) + ".txt";
        entry.modified = 1000 + number;
    }
    cache.Note("C:\\Big", listed);
    // Names the listing did not have, as files are added one by one after it.
    for (int number = 1000; number < 3000; ++number)
        cache.InvalidateFile("C:\\Big\\D" + std::to_string(number) + ".TXT", number % 2 == 0);

    for (int number = 0; number < 3000; ++number) {
        const std::string name = "d" + std::to_string(number) + ".txt";
        // For example, d7.txt was listed with 1007, d1000.txt was reported as deleted, and
        // d1001.txt as changed. A listed name that got lost while the table grew would come back
        // as NoSuchFile.
        const std::time_t expected = number < 1000     ? 1000 + number
                                     : number % 2 == 0 ? LsFileCache::NoSuchFile
                                                       : LsFileCache::AskTheFile;
        // Every third name is asked for in capitals, so that the larger table is tested for that
        // too.
        ASSERT_EQ(cache.Lookup("c:/big", number % 3 == 0 ? ToUpper(name) : name), expected) << name;
    }
    EXPECT_EQ(cache.Lookup("C:\\Big", "d3000.txt"), LsFileCache::NoSuchFile);
    // The beginning of a known name is not a name.
    EXPECT_EQ(cache.Lookup("C:\\Big", "d1.tx"), LsFileCache::NoSuchFile);
}

TEST_F(ListingCache, InvalidationsThatWereIgnoredAreMadeUpFor) {
    TimeOf("a.txt");
    // While this is off, both invalidations below have no visible effect. They are remembered,
    // though, and turning it on again makes the next lookup list the folder anew.
    cache.SetMayInvalidate(false);
    Write("a.txt", 101);
    cache.InvalidateFile("C:\\Docs\\a.txt", false);
    cache.InvalidateDir("C:\\Docs");
    EXPECT_EQ(TimeOf("a.txt"), 100);

    cache.SetMayInvalidate(true);
    EXPECT_EQ(TimeOf("a.txt"), 101);
}

TEST_F(ListingCache, AFileAndAnotherNameBesideItAreFoundInTheListingThatIsMadeForThem) {
    Write(",a.txt,", 150);
    // There is no listing yet: this call makes it and takes both times from it.
    EXPECT_EQ(cache.LookupExBeside("c:/docs", "A.TXT", ",A.TXT,"), std::pair(std::time_t{100}, std::time_t{150}));
    EXPECT_EQ(cache.LookupExBeside("C:\\Docs", "b.txt", ",b.txt,"),
              std::pair(std::time_t{200}, LsFileCache::NoSuchFile));

    // Once the listing is stale, the file is listed anew, and what lies beside it now comes with it.
    Write(",b.txt,", 250);
    clock.Advance(5s);
    EXPECT_EQ(cache.LookupExBeside("C:\\Docs", "b.txt", ",b.txt,"), std::pair(std::time_t{200}, std::time_t{250}));
    // A share that cannot be reached gives no answer for either name, rather than calling them
    // missing.
    EXPECT_EQ(cache.LookupExBeside("\\\\offline\\share", "a.txt", ",a.txt,"),
              std::pair(LsFileCache::CannotTell, LsFileCache::CannotTell));
}

TEST_F(ListingCache, OnlyAMissingFolderCountsAsEmpty) {
    EXPECT_EQ(cache.LookupEx("C:\\Missing", "a.txt"), LsFileCache::NoSuchFile);
    // The file may well exist on a share that is offline, so the answer must differ from that for
    // a missing folder.
    EXPECT_EQ(cache.LookupEx("\\\\offline\\share", "a.txt"), LsFileCache::CannotTell);

    // A link to itself cannot be listed even by root.
    const std::string loop = OnHost("C:\\Loop");
    std::filesystem::create_symlink(loop, loop);
    EXPECT_EQ(cache.LookupEx("C:\\Loop", "a.txt"), LsFileCache::CannotTell);

    std::filesystem::remove(loop);
    // The same path now leads to a good folder and is answered at once, so the failure before was
    // not kept.
    std::filesystem::create_symlink(OnHost("C:\\Docs"), loop);
    EXPECT_EQ(cache.LookupEx("C:\\Loop", "a.txt"), 100);
}

TEST_F(ListingCache, NamesThatDifferOnlyInCaseDoNotBorrowEachOthersTime) {
    // Written through the host's path, so that both spellings exist side by side. This needs a
    // file system that tells case apart.
    std::ofstream(OnHost("C:\\Docs") + "/A.TXT") << "another";
    EXPECT_EQ(TimeOf("a.txt"), LsFileCache::AskTheFile);
    EXPECT_EQ(TimeOf("b.txt"), 200);
}

TEST_F(ListingCache, HalfAListingDoesNotServe) {
    // Stands for a listing that breaks off: it adds one name and then reports failure.
    struct BrokenOff : LsFileCache {
        using LsFileCache::LsFileCache;
        bool Recalculate(std::string_view folder, bool, const ListingCallback&, bool) override {
            Add(Init(folder, true), "a.txt", 100);
            return false;
        }
    } server(prm);

    // b.txt was merely not reached, so NoSuchFile would be wrong. The second call makes sure that
    // the half listing did not stay behind as a whole one.
    EXPECT_EQ(server.LookupEx("docs", "b.txt"), LsFileCache::CannotTell);
    EXPECT_EQ(server.LookupEx("docs", "b.txt"), LsFileCache::CannotTell);
}

TEST_F(ListingCache, TheNullCacheAnswersByItsStaticType) {
    NullLsFileCache null(prm);
    EXPECT_EQ(null.LookupEx("C:\\Docs", "a.txt"), LsFileCache::AskTheFile);
    // Through a reference to the base class the base's LookupEx runs, and its answer is a
    // different one.
    EXPECT_EQ(static_cast<LsFileCache&>(null).LookupEx("C:\\Docs", "a.txt"), LsFileCache::CannotTell);
}

TEST_F(ListingCache, TracesOnRequest) {
    const std::string log = "C:\\temp\\cashlog.txt";
    Put(log, "last week");
    // InitStaticData reads this setting, so it has to be stored before the call.
    ProductKey(Hive::User).SetBool("CashLogAllEvents", true);
    LsFileCache::InitStaticData();
    TimeOf("b.txt");
    // The flag is static and would make the tests after this one trace as well.
    LsFileCache::cashAllEvents = false;

    // The log must start with the new trace, so the old content has been replaced and not added
    // to.
    EXPECT_THAT(Content(log), testing::StartsWith("Begin Finding:\r\n C:\\Docs\\b.txt : time: "));
    EXPECT_THAT(Content(log), HasSubstr("Add: a.txt - 100\r\n"));
    EXPECT_THAT(Content(log), HasSubstr("(200)"));
}

}  // namespace
}  // namespace orvane::test
