// Commands cut short by `kill -9` on a CVS or FTP repository, at a point that each always reaches: what they did
// stays one document's, is told for what it is, and the next command goes on from it.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "tests/stories/EachRepository.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

class CutShortOnServers : public EachRepository {
protected:
    /// Runs `orvane` as `person`, killed with SIGKILL just before `point`, a call of the kill point.
    void KilledAt(const Person& person, const Person::Words& words, const std::string& point) const {
        // A sanitised `orvane` refuses to start where the kill point is preloaded ahead of its runtime, unless told
        // that the order is meant.
        const char* given = std::getenv("ASAN_OPTIONS");
        const std::string asan = Concat(given ? given : "", given && *given ? ":" : "", "verify_asan_link_order=0");
        const std::string note = sandbox.HostPath("killed");
        std::remove(note.c_str());
        const ProcessResult killed = person.Run(words, {},
                                                {{"LD_PRELOAD", ORVANE_KILL_POINT},
                                                 {"ASAN_OPTIONS", asan},
                                                 {"ORVANE_KILL_AT", point},
                                                 {"ORVANE_KILL_NOTE", note}});
        EXPECT_NE(killed.status, 0) << point;
        EXPECT_TRUE(Content(FromHostPath(note)).starts_with("killed before")) << "the command ended before " << point;
    }

    /// Exactly what a command says, and how it ends.
    static std::string Said(const Person& person, const Person::Words& words) {
        const ProcessResult result = person.Run(words);
        return Concat(result.output, "|", result.errors, "|", std::to_string(result.status));
    }
};

TEST_P(CutShortOnServers, AnEditAfterACheckInKilledOnceStoredIsMadeToTheUsersOwnRevision) {
    ann.Write("lease.txt", "rent 900\n");
    ann.Do({"add", "lease.txt"});
    ann.Do({"lock", "lease.txt"});
    ann.Write("lease.txt", "rent 950\n");
    // Once the server has the revision: CVS has committed it and the work file is being given its form; the FTP
    // server has taken the archive, which is fetched again to be read.
    const std::string point = GetParam() == RepositoryKind::Ftp ? "rename lease.txt,v 4" : "rename lease.txt";
    KilledAt(ann, {"checkin", "-m", "raise", "lease.txt"}, point);
    ASSERT_THAT(StockRlog("lease.txt"), HasSubstr(Concat("revision ", Second(), "\n")));

    // Before any command, Ann edits on, in her own revision.
    ann.Write("lease.txt", "rent 950\nfrom May\n");
    EXPECT_EQ(Said(ann, {"status", "lease.txt"}), Concat("Modified (Unlocked)\t", Second(), "\tlease.txt\n||0"));
    EXPECT_EQ(Said(ann, {"lock", "lease.txt"}), Concat("lease.txt: locked ", Second(), "\n||0"));
    EXPECT_EQ(Said(ann, {"checkin", "-m", "from May", "lease.txt"}),
              Concat("lease.txt: checked in as ", Third(), "\n||0"));
    joe.Do({"checkout", "lease.txt"});
    EXPECT_EQ(joe.Read("lease.txt"), "rent 950\nfrom May\n");
    EXPECT_THAT(StockRlog("lease.txt"), HasSubstr(Concat("revision ", Third(), "\n")));
}

/// Where a rename on an FTP server is cut short: before its copy is there; while it ends the old archive, whose lock
/// it then leaves, which the next command takes for a stopped writer's five minutes on; once the old archive has
/// ended. And how the two names stand then.
struct RenameCut {
    const char* point;
    bool lockLeft;
    const char* status;
};

class RenameCutShortOnFtp : public CutShortOnServers {
protected:
    /// The notes of renames that the server holds in the folder of the archive named `name`.
    int NotesBeside(std::string_view name) const {
        int notes = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(StoredArchive(name)).parent_path())) {
            notes += entry.path().filename().string().starts_with(".orvane-renaming-") ? 1 : 0;
        }
        return notes;
    }
};

TEST_P(RenameCutShortOnFtp, IsOneDocumentToldAndRunAgainItFinishes) {
    const RenameCut cuts[] = {
        {"rename ftp*.gz 4", false, "Archived\t1.0\tm.txt\n"},
        {"rename m.txt,v 3", true, "Archived\t1.0\tm.txt\nNew; rename from m.txt not finished\t1.0\tn.txt\n"},
        {"rename m.txt,v 8", false, "Deleted; renamed to n.txt\t1.1\tm.txt\nNew\t1.0\tn.txt\n"},
    };
    for (const RenameCut& cut : cuts) {
        SCOPED_TRACE(cut.point);
        // Each cut in a folder of its own.
        const std::string folder = std::to_string(&cut - cuts);
        const auto stored = [&](std::string_view name) { return Concat(folder, "/", name); };
        ann.workFolder = joe.workFolder = Concat("docs/", folder);
        ann.Write("m.txt", "memo\n");
        ann.Do({"add", "m.txt"});
        joe.Do({"checkout", "m.txt"});
        KilledAt(ann, {"rename", "m.txt", "n.txt"}, cut.point);
        if (cut.lockLeft) {
            // While the server keeps the old archive under its lock, the copy is no document either.
            EXPECT_THAT(joe.Run({"status"}).output, HasSubstr("New; rename from m.txt not finished\t1.0\tn.txt\n"));
            joe.Run({"checkout", "."});
            EXPECT_FALSE(joe.Has("n.txt")) << "the copy came as a second document";
            const std::filesystem::path lock = std::filesystem::path(StoredArchive(stored("m.txt"))).concat(".lk");
            ASSERT_TRUE(std::filesystem::exists(lock)) << "the kill came elsewhere than while the old archive ends";
            std::filesystem::last_write_time(lock,
                                             std::filesystem::file_time_type::clock::now() - std::chrono::minutes(6));
        }
        EXPECT_EQ(NotesBeside(stored("m.txt")), 1);

        // Joe's check-out of the folder brings no second document, and the copy is no document to lock.
        EXPECT_EQ(Said(ann, {"status"}), Concat(cut.status, "||0"));
        EXPECT_EQ(Said(joe, {"status"}), Concat(cut.status, "||0"));
        if (cut.lockLeft) {
            EXPECT_EQ(Said(joe, {"checkout", "."}), "||0");
            EXPECT_FALSE(joe.Has("n.txt"));
            EXPECT_EQ(Said(joe, {"lock", "n.txt"}),
                      "|orvane: n.txt: is the new name that a rename of m.txt is giving it, which has not finished; if "
                      "it was cut short, 'orvane rename m.txt n.txt' finishes it\n|1");
        }

        EXPECT_EQ(Said(ann, {"rename", "m.txt", "n.txt"}), "m.txt: renamed to n.txt\n||0");
        EXPECT_FALSE(ann.Has("m.txt"));
        EXPECT_EQ(ann.Read("n.txt"), "memo\n");
        EXPECT_EQ(Said(ann, {"status"}), "Archived\t1.0\tn.txt\n||0");
        EXPECT_EQ(Said(joe, {"checkout", "."}),
                  "m.txt: renamed to n.txt; the copy here went with it\nn.txt: checked out 1.0\n||0");
        EXPECT_EQ(joe.Read("n.txt"), "memo\n");
        EXPECT_THAT(StockRlog(stored("m.txt")), HasSubstr("Outdated (renamed to"));
        EXPECT_THAT(StockRlog(stored("n.txt")), HasSubstr("revision 1.0\n"));
        EXPECT_THAT(StockRlog(stored("n.txt")), testing::Not(HasSubstr("revision 1.1\n")));
        EXPECT_EQ(NotesBeside(stored("n.txt")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RenameCutShortOnFtp, testing::Values(RepositoryKind::Ftp), EachRepository::NameOf);

INSTANTIATE_TEST_SUITE_P(Kinds, CutShortOnServers,
                         testing::Values(RepositoryKind::Cvs, RepositoryKind::CvsServer, RepositoryKind::Ftp),
                         EachRepository::NameOf);

}  // namespace
}  // namespace orvane::test
