// Commands cut short by `kill -9` on a CVS or FTP repository, at a point that each always reaches: what they did
// stays one document's, is told for what it is, and the next command goes on from it.

#include <cstdlib>
#include <string>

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

INSTANTIATE_TEST_SUITE_P(Kinds, CutShortOnServers,
                         testing::Values(RepositoryKind::Cvs, RepositoryKind::CvsServer, RepositoryKind::Ftp),
                         EachRepository::NameOf);

}  // namespace
}  // namespace orvane::test
