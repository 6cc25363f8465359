// A repository that has gone out of reach: the user is told once which one and why, never that they lack a right,
// and a server that takes the connection and then says nothing is given up after the time-out that the user sets.

#include <chrono>
#include <filesystem>

#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/FtpServer.h"
#include "tests/support/PeerProcess.h"

namespace orvane::test {
namespace {

using Mode = CvsUtils::ServerMode;

/// Ann and Joe share "plan.txt" in the project Contracts, in work folders "mine". Joe's copy is read-only.
class UnreachableServer : public testing::Test {
protected:
    void Join(const Shell& user, const Shell::Words& options, const std::string& input = {}) const {
        Shell::Words words{"init", "--project", "Contracts"};
        words.insert(words.end(), options.begin(), options.end());
        words.emplace_back("mine");
        const ProcessResult result = user.Run(words, input);
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    void Share(const std::string& folder) const {
        ann.Write(folder + "\\plan.txt", "rent 900\n");
        ASSERT_EQ(ann.In(folder, {"add", "plan.txt"}), "plan.txt: added as " + first + "\n");
        ASSERT_EQ(joe.In(folder, {"checkout", "plan.txt"}), "plan.txt: checked out " + first + "\n");
    }

    /// Each verb that has to ask the repository says `told`, once, and fails; a rights refusal never shows.
    void ExpectEachVerbToSay(const std::string& folder, const std::string& told) const {
        for (const Shell::Words& words : {Shell::Words{"lock", "plan.txt"}, Shell::Words{"status"},
                                          Shell::Words{"checkin", "-m", "x", "plan.txt"}}) {
            const ProcessResult result = joe.RunIn(folder, words);
            EXPECT_EQ(result.errors, "orvane: " + told + "\n") << testing::PrintToString(words);
            EXPECT_EQ(result.output, "") << testing::PrintToString(words);
            EXPECT_EQ(result.status, 1) << testing::PrintToString(words);
        }
    }

    /// The user's own system parameters, which any repository's give way to.
    void SetServerTimeOut(const Shell& user, int seconds) const {
        Put(SysParamOf(user), Concat("<?xml version=\"1.0\"?>\n<XML>\n  <orvaneSrvTo value=\"", std::to_string(seconds),
                                     "\" />\n</XML>\n"));
    }
    /// What Ann is told of a `server` that said nothing for `seconds`.
    std::string GivenUp(const std::string& server, int seconds) const {
        return Concat("orvane: ", server, " cannot be reached: it gave no answer in ", std::to_string(seconds),
                      " seconds, so it was given up; to wait longer, set <orvaneSrvTo value=\"SECONDS\" /> in ",
                      OnHost(SysParamOf(ann)), " (see 'orvane init --help')\n");
    }
    std::string SysParamOf(const Shell& user) const {
        return sandbox.Path("homes\\" + user.User() + "\\drive_c\\Application Data\\Varnholt\\Orvane\\SysParam.stp");
    }

    TestHome sandbox;
    Shell ann{sandbox, "ann"};
    Shell joe{sandbox, "joe"};
    std::string first = "1.0";
};

TEST_F(UnreachableServer, AFolderRepositoryThatWasMovedAwayIsNamedOnceWithTheWaysBack) {
    const std::string repository = sandbox.HostPath("repository");
    Join(ann, {"--repository", repository});
    ann.In("mine", {"user", "add", "joe"});
    Join(joe, {"--repository", repository});
    Share("mine");
    std::filesystem::rename(repository, sandbox.HostPath("moved"));
    ExpectEachVerbToSay("mine",
                        "the repository " + repository +
                            " of this workstation is not there (No such file or directory); if its disk or share is "
                            "not mounted, mount it; if it was moved, join it where it is now with 'orvane init "
                            "--repository WHERE --project NAME'");
    std::filesystem::rename(sandbox.HostPath("moved"), repository);
    EXPECT_EQ(joe.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
}

class UnreachableCvsServer : public UnreachableServer, public testing::WithParamInterface<Mode> {
protected:
    UnreachableCvsServer() { first = "1.1"; }

    std::string Root(const std::string& user) const {
        if (GetParam() == Mode::Local) return ":local:" + cvs.HostPath("root");
        return Concat(":pserver:", user, "@", cvs.Connection({}).GetHost(), cvs.HostPath("root"));
    }
    void JoinBoth() const {
        const std::string password = Concat(CvsRepository::Password, "\n");
        Join(ann, {"--repository", Root("ann"), "--module", "docs", "--password-stdin"}, password);
        Join(joe, {"--repository", Root("joe"), "--module", "docs", "--password-stdin"}, password);
    }

    CvsRepository cvs{GetParam()};
};

TEST_P(UnreachableCvsServer, IsNamedOnceWithWhyAndNeverAsALackOfRights) {
    JoinBoth();
    Share("mine\\docs");
    const std::string folder = "mine\\docs";
    if (GetParam() == Mode::Local) {
        std::filesystem::rename(cvs.HostPath("root"), cvs.HostPath("moved"));
        ExpectEachVerbToSay(
            folder, "the CVS repository " + cvs.HostPath("root") + " cannot be reached: No such file or directory");
        std::filesystem::rename(cvs.HostPath("moved"), cvs.HostPath("root"));
        EXPECT_EQ(joe.In("mine\\docs", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    } else {
        cvs.StopServer();
        ExpectEachVerbToSay(
            folder, "the CVS server " + cvs.Connection({}).GetHost() + " cannot be reached: Connection refused");
    }
    EXPECT_EQ(ann.Read("mine\\docs\\plan.txt"), "rent 900\n");
}
INSTANTIATE_TEST_SUITE_P(Stock, UnreachableCvsServer, testing::Values(Mode::Local, Mode::Pserver),
                         [](const auto& info) { return info.param == Mode::Local ? "local" : "pserver"; });

TEST_F(UnreachableServer, AStoppedFtpServerIsNamedOnceWithWhy) {
    FtpServer ftp;
    const std::string address = Concat("ftp://writer@", ftp.Host(), "/contracts");
    Join(ann, {"--repository", address, "--password-stdin"}, Concat(FtpServer::Password, "\n"));
    Join(joe, {"--repository", address, "--password-stdin"}, Concat(FtpServer::Password, "\n"));
    Share("mine");
    ftp.Stop();
    ExpectEachVerbToSay("mine", "the FTP server " + ftp.Host() + " cannot be reached: Connection refused");
    ftp.Restart();
    EXPECT_EQ(joe.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
}

/// `init` on a server that never answers gives up after the user's time-out, and says where it is set.
TEST_F(UnreachableServer, ASilentServerIsGivenUpAfterTheTimeOutThatTheUserSets) {
    const PeerProcess silent = PeerProcess::Python("silent_server.py", {});
    const std::string host = Concat("127.0.0.1:", std::to_string(silent.Port()));
    SetServerTimeOut(ann, 2);
    const std::pair<std::string, std::string> cases[] = {
        {Concat("ftp://writer@", host, "/contracts"), "the FTP server " + host},
        {Concat(":pserver:ann@", host, "/srv/cvs"), "the CVS server " + host},
    };
    for (const auto& [repository, server] : cases) {
        const auto began = std::chrono::steady_clock::now();
        const ProcessResult result = ann.Run(
            {"init", "--repository", repository, "--project", "Contracts", "--password-stdin", "mine"}, "secret\n");
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30)) << repository;
        EXPECT_EQ(result.errors, GivenUp(server, 2)) << repository;
        EXPECT_EQ(result.output, "") << repository;
        EXPECT_EQ(result.status, 1) << repository;
    }
}

/// libcurl has a limit of its own on the wait for each answer of an FTP server, of two minutes: a longer time-out
/// is waited out all the same, and the message says how long it was.
TEST_F(UnreachableServer, ASilentFtpServerIsWaitedForAsLongAsTheTimeOutSaysEvenBeyondTwoMinutes) {
    const PeerProcess silent = PeerProcess::Python("silent_server.py", {});
    const std::string host = Concat("127.0.0.1:", std::to_string(silent.Port()));
    constexpr int TimeOut = 125;
    SetServerTimeOut(ann, TimeOut);
    const auto began = std::chrono::steady_clock::now();
    const ProcessResult result = ann.Run({"init", "--repository", Concat("ftp://writer@", host, "/contracts"),
                                          "--project", "Contracts", "--password-stdin", "mine"},
                                         "secret\n");
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::seconds(TimeOut));
    EXPECT_EQ(result.errors, GivenUp("the FTP server " + host, TimeOut));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
}

}  // namespace
}  // namespace orvane::test
