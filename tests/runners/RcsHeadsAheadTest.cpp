// Work files written ahead of their check-outs, on helper threads, beside "co" alone.

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ContentStamp.h"
#include "platform/File.h"
#include "platform/FileSeam.h"
#include "platform/Seam.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "runners/rcs/HeadsAhead.h"
#include "runners/rcs/Runner.h"
#include "tests/runners/RcsRunnerFixture.h"
#include "tests/support/DiskFault.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;

/// One that, as a network file system, also takes no rename that must replace nothing.
struct NetworkFiles : NoUnnamedFiles {
    bool RenamesWithoutReplacing(std::string_view) override { return false; }
};

/// The files without a name that this process holds open in `hostFolder`.
std::size_t UnnamedIn(const std::string& hostFolder) {
    namespace fs = std::filesystem;
    std::size_t count = 0;
    std::error_code ignored;
    for (const fs::directory_entry& held : fs::directory_iterator("/proc/self/fd", ignored)) {
        const std::string target = fs::read_symlink(held.path(), ignored).native();
        count += target.starts_with(hostFolder + "/#") && target.ends_with(" (deleted)");
    }
    return count;
}

class HeadsAhead : public RcsRunner {
protected:
    /// The documents' paths; `folder` may be missing.
    void Document(const std::string& folder, std::size_t number) {
        const std::string name = Concat("d", std::to_string(number), ".txt");
        work = home.Path(folder.empty() ? name : Concat(folder, "\\", name));
        archive = home.Path(Concat("repository\\", name, ",v"));
    }

    /// Until the archive's last change lies behind the clock, its reading is not believed later; a few milliseconds.
    void Settle() const {
        for (int look = 0; look < 2000 && !ContentStamp::Of(*File::Open(archive)); ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// "co" as the library asks it of a work file; the mode and time of what it wrote.
    struct Written {
        std::string content;
        bool readOnly = false;
        bool dated = false;
    };
    Written CheckOut(Words options = {}) const {
        options.insert(options.begin(), {"co", "-q", "-f"});
        if (OnPair(options) != 0) return {"<failed>"};
        struct stat status {};
        ::stat(OnHost(work).c_str(), &status);
        return {Content(work), (status.st_mode & S_IWUSR) == 0, status.st_mtime < std::time(nullptr)};
    }

    rcs::HeadsAhead::Wanted Wanted(const std::string& revision = "", bool unixLineEnds = false) const {
        return {.work = work, .archive = archive, .revision = revision, .unixLineEnds = unixLineEnds};
    }

    std::vector<files::Entry> Scratches(const std::string& folder = "") const {
        return files::Find(folder.empty() ? home.Path() : home.Path(folder), ".orvane*");
    }

    /// What is written ahead in `folder`, under scratch names or none, as `named` says.
    std::size_t Ahead(bool named, const std::string& folder = "") const {
        return named ? Scratches(folder).size() : UnnamedIn(OnHost(folder.empty() ? home.Path() : home.Path(folder)));
    }

    /// Documents d0 and d1 at 1.0, unlocked, with no work file: what a check-out of a folder writes ahead.
    void TwoArchivesWithoutWorkFiles() {
        for (std::size_t number = 0; number < 2; ++number) {
            Document("", number);
            Commit("first\r\n", "1.0");
            ASSERT_EQ(OnPair({"rcs", "-q", "-u", "-M"}), 0);
            Settle();
            ASSERT_TRUE(files::ForceDelete(work));
        }
    }

    /// Heads of d0 and d1 as a check-out of their folder wants them.
    std::vector<rcs::HeadsAhead::Wanted> BothComing() {
        std::vector<rcs::HeadsAhead::Wanted> coming;
        for (std::size_t number = 0; number < 2; ++number) {
            Document("", number);
            coming.push_back(Wanted());
        }
        return coming;
    }

    void WrittenAheadAsCoWritesAlone(bool named);
};

void HeadsAhead::WrittenAheadAsCoWritesAlone(bool named) {
    struct Case {
        std::string text;
        std::string folder;
        bool binary = false;
        bool unixLineEnds = false;
    };
    const std::vector<Case> cases{
        {"one\r\ntwo\r\n", ""},
        {"no final line end", "missing"},
        {"nul \0 byte\r\n"s, ""},
        {"binary\r\n\x01\x02", "", true},
        {"lf kept\r\n", "", false, true},
        {"$Id$ is expanded by the stock program\r\n", ""},
        {"below a missing folder\r\n", "gone\\too"},
        {std::string(200'000, 'x') + "\r\n", ""},
    };
    std::vector<Written> alone;
    for (std::size_t number = 0; number < cases.size(); ++number) {
        Document(cases[number].folder, number);
        Commit(cases[number].text);
        if (cases[number].binary) {
            ASSERT_EQ(Run({"rcs", "-q", "-kb", archive}), 0);
        }
        ASSERT_EQ(OnPair({"rcs", "-q", "-u", "-M"}), 0);
        Settle();
        ASSERT_TRUE(files::ForceDelete(work));
        alone.push_back(CheckOut(cases[number].unixLineEnds ? Words{"--lf"} : Words{}));
        ASSERT_TRUE(files::ForceDelete(work));
    }
    for (const char* folder : {"missing", "gone"}) ASSERT_TRUE(files::RemoveDirectory(home.Path(folder)));

    rcs::HeadsAhead batch;
    std::vector<rcs::HeadsAhead::Wanted> coming;
    for (std::size_t number = 0; number < cases.size(); ++number) {
        Document(cases[number].folder, number);
        coming.push_back(Wanted("", cases[number].unixLineEnds));
    }
    batch.Write(coming);
    // All but the one with a keyword are written ahead: in their own folders where those exist or can be made.
    for (int look = 0; look < 2000 && Ahead(named) + Ahead(named, "missing") < 7; ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Ahead(named), 6U);
    EXPECT_EQ(Ahead(named, "missing"), 1U);
    // The folders list no name of what is written ahead, but where the file system cannot do without one.
    if (!named) {
        EXPECT_THAT(Scratches(), testing::IsEmpty());
        EXPECT_THAT(Scratches("missing"), testing::IsEmpty());
    }
    for (std::size_t number = 0; number < cases.size(); ++number) {
        SCOPED_TRACE(number);
        Document(cases[number].folder, number);
        // "co" is given a work file whose folder the library has made.
        ASSERT_TRUE(files::CreateDirectory(home.Path(cases[number].folder)));
        const Written ahead = CheckOut(cases[number].unixLineEnds ? Words{"--lf"} : Words{});
        EXPECT_TRUE(ahead.content == alone[number].content);
        EXPECT_EQ(ahead.readOnly, alone[number].readOnly);
        EXPECT_TRUE(ahead.dated);
    }
    EXPECT_THAT(Scratches(), testing::IsEmpty());
    EXPECT_THAT(Scratches("gone"), testing::IsEmpty());
    EXPECT_EQ(UnnamedIn(OnHost(home.Path())), 0U);
}

TEST_F(HeadsAhead, AWorkFileWrittenAheadIsTheOneThatCoWritesAlone) {
    WrittenAheadAsCoWritesAlone(false);
}

TEST_F(HeadsAhead, WhereTheFileSystemWantsANameAWorkFileIsWrittenAheadUnderAScratchName) {
    const NoUnnamedFiles refused;
    WrittenAheadAsCoWritesAlone(true);
}

TEST_F(HeadsAhead, AWorkFileWrittenAheadGetsItsNameButNeverReplacesOneMadeMeanwhile) {
    enum class Kind { Local, Named, Network };
    for (const Kind kind : {Kind::Local, Kind::Named, Kind::Network}) {
        for (const bool madeMeanwhile : {false, true}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << madeMeanwhile);
            std::optional<NoUnnamedFiles> named;
            std::optional<NetworkFiles> network;
            if (kind == Kind::Named) named.emplace();
            if (kind == Kind::Network) network.emplace();
            Document("", 2 * static_cast<std::size_t>(kind) + madeMeanwhile);
            {
                std::optional<StagedFile> staged = StagedFile::InFolder(work, home.Path());
                ASSERT_TRUE(staged);
                ASSERT_TRUE(staged->Content().Write("written ahead\r\n"));
                staged->Settle(true);
                ASSERT_TRUE(staged->EndWriting());
                EXPECT_EQ(Ahead(kind != Kind::Local), 1U);
                if (madeMeanwhile) Put(work, "made meanwhile\r\n");
                EXPECT_EQ(staged->CommitAsNew(), !madeMeanwhile);
                if (madeMeanwhile) {
                    EXPECT_EQ(files::LastError(), files::Error::AlreadyExists);
                }
            }
            EXPECT_EQ(Content(work), madeMeanwhile ? "made meanwhile\r\n" : "written ahead\r\n");
            EXPECT_THAT(Scratches(), testing::IsEmpty());
            EXPECT_EQ(UnnamedIn(OnHost(home.Path())), 0U);
        }
    }
}

TEST_F(HeadsAhead, AKilledCheckOutLeavesNothingOfWhatItWroteAhead) {
    ASSERT_NO_FATAL_FAILURE(TwoArchivesWithoutWorkFiles());
    const auto listed = [&] {
        std::vector<std::string> names;
        for (const files::Entry& entry : files::Find(home.Path(), "*")) names.push_back(entry.name);
        std::ranges::sort(names);
        return names;
    };
    const std::vector<std::string> before = listed();
    std::array<int, 2> told{};
    ASSERT_EQ(::pipe(told.data()), 0);
    const pid_t checkOut = ::fork();
    ASSERT_NE(checkOut, -1);
    if (checkOut == 0) {
        // Killed once both heads are written ahead, before either has its turn.
        rcs::HeadsAhead batch;
        batch.Write(BothComing());
        for (int look = 0; look < 2000 && Ahead(false) < 2; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const char written = Ahead(false) == 2 ? 'y' : 'n';
        if (::write(told[1], &written, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(told[1]);
    char written = 0;
    EXPECT_EQ(::read(told[0], &written, 1), 1);
    ::close(told[0]);
    ::kill(checkOut, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(checkOut, &status, 0), checkOut);
    EXPECT_EQ(written, 'y');
    EXPECT_EQ(listed(), before);
}

TEST_F(HeadsAhead, WhatChangedSinceIsCheckedOutAsItIsNowAndWhatIsNotReachedGoes) {
    for (std::size_t number = 0; number < 5; ++number) {
        Document(number < 3 ? "" : "later", number);
        Commit(Concat("first of ", std::to_string(number), "\r\n"), "1.0");
        ASSERT_EQ(OnPair({"rcs", "-q", "-u", "-M"}), 0);
        Settle();
        ASSERT_TRUE(files::ForceDelete(work));
    }
    ASSERT_TRUE(files::RemoveDirectory(home.Path("later")));
    std::optional<rcs::HeadsAhead> batch;
    batch.emplace();
    std::vector<rcs::HeadsAhead::Wanted> coming;
    for (std::size_t number = 0; number < 5; ++number) {
        Document(number < 3 ? "" : "later", number);
        coming.push_back(Wanted());
    }
    batch->Write(coming);

    // A new head, checked in meanwhile.
    Document("", 0);
    ASSERT_EQ(Lock(), 0);
    Commit("second\r\n");
    ASSERT_EQ(OnPair({"rcs", "-q", "-u", "-M"}), 0);
    ASSERT_TRUE(files::ForceDelete(work));
    EXPECT_EQ(CheckOut().content, "second\r\n");

    // A work file that somebody made meanwhile is replaced as "co" alone replaces it, not taken for missing.
    Document("", 1);
    Put(work, "made meanwhile\r\n");
    ASSERT_TRUE(files::SetReadOnly(work, true));
    EXPECT_EQ(CheckOut().content, "first of 1\r\n");

    // Another revision than the one written ahead.
    Document("", 2);
    EXPECT_EQ(CheckOut({"-r1.0"}).content, "first of 2\r\n");
    EXPECT_THAT(Scratches(), testing::IsEmpty());

    // Neither document of the folder is reached: its scratch files go, and so does the folder made for them.
    Document("later", 3);
    EXPECT_TRUE(files::IsFolder(home.Path("later")));
    batch.reset();
    EXPECT_FALSE(files::IsFolder(home.Path("later")));
    EXPECT_THAT(Scratches(), testing::IsEmpty());
}

TEST_F(HeadsAhead, ArchivesReadAheadAreReadAgainOnceTheyChange) {
    for (std::size_t number = 0; number < 3; ++number) {
        Document("", number);
        Commit(Concat("first of ", std::to_string(number), "\r\n"), "1.0");
    }
    // Neither a file of another kind nor a folder among the archives is read as one.
    Put(home.Path("repository\\notes.txt,v"), "not an archive");
    ASSERT_TRUE(files::CreateDirectory(home.Path("repository\\below,v")));
    Settle();
    {
        rcs::HeadsAhead batch;
        batch.ReadAhead(home.Path("repository"), ",v");
        batch.ReadAhead(home.Path("missing"), ",v");
        // Whether before the helpers read it or after, a new head is the one that the status finds.
        Document("", 1);
        Commit("second\r\n", "1.1");
        for (std::size_t number = 0; number < 3; ++number) {
            Document("", number);
            EXPECT_EQ(Head().number, number == 1 ? "1.1" : "1.0") << number;
        }
    }
    Document("", 1);
    EXPECT_EQ(Head().number, "1.1");
}

TEST_F(HeadsAhead, WhatAKilledCheckOutWroteAheadGoesAndWhatARunningOneWritesStays) {
    ASSERT_NO_FATAL_FAILURE(TwoArchivesWithoutWorkFiles());
    // No process has a number as large as the first; this one runs.
    const std::string killed = home.Path(".orvane~99999999-1~abcdefghij");
    const std::string running = home.Path(Concat(".orvane", ProcessMark(), "abcdefghij"));
    for (const std::string& scratch : {killed, running}) {
        Put(scratch, "first\r\n");
        ASSERT_TRUE(files::SetReadOnly(scratch, true));
    }
    {
        rcs::HeadsAhead batch;
        batch.Write(BothComing());
    }
    EXPECT_FALSE(files::Exists(killed));
    EXPECT_TRUE(files::Exists(running));
    EXPECT_EQ(Scratches().size(), 1U);
}

TEST_F(HeadsAhead, AFullDiskLeavesEachWorkFileWholeOrMissingAndNoScratchFile) {
    for (std::size_t number = 0; number < 2; ++number) {
        Document("", number);
        Commit(Concat("text of ", std::to_string(number), "\r\n"), "1.0");
        ASSERT_EQ(OnPair({"rcs", "-q", "-u", "-M"}), 0);
        Settle();
        ASSERT_TRUE(files::ForceDelete(work));
    }
    {
        // Only the helpers meet the full disk: "co" writes each work file itself.
        const std::thread::id checkOuts = std::this_thread::get_id();
        const DiskFault fault([&](FileChange, std::string_view) { return std::this_thread::get_id() != checkOuts; });
        rcs::HeadsAhead batch;
        batch.Write(BothComing());
        for (std::size_t number = 0; number < 2; ++number) {
            Document("", number);
            EXPECT_EQ(CheckOut().content, Concat("text of ", std::to_string(number), "\r\n"));
        }
        EXPECT_THAT(Scratches(), testing::IsEmpty());
    }
    for (std::size_t number = 0; number < 2; ++number) {
        Document("", number);
        ASSERT_TRUE(files::ForceDelete(work));
    }
    {
        // Nothing can get its name.
        const DiskFault fault([](FileChange change, std::string_view) { return change == FileChange::Rename; });
        rcs::HeadsAhead batch;
        batch.Write(BothComing());
        Document("", 0);
        EXPECT_EQ(CheckOut().content, "<failed>");
        EXPECT_FALSE(files::Exists(work));
    }
    EXPECT_THAT(Scratches(), testing::IsEmpty());
}

}  // namespace
}  // namespace orvane::test
