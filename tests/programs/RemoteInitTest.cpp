// Projects on a CVS or FTP server, made and joined with `orvane init` alone.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <tuple>

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/CvsRepository.h"
#include "tests/support/FtpServer.h"

namespace orvane::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using Mode = CvsUtils::ServerMode;

/// Ann and Joe at workstations of their own, each with a work folder "mine".
class RemoteInit : public testing::Test {
protected:
    /// `init` that must succeed, with `input` as standard input.
    void Init(const Shell& user, const Shell::Words& options, const std::string& input = {}) const {
        Shell::Words words{"init"};
        words.insert(words.end(), options.begin(), options.end());
        words.emplace_back("mine");
        const ProcessResult result = user.Run(words, input);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_THAT(result.output, EndsWith(" is your work folder of the project Contracts\n"));
    }

    TestHome sandbox;
    Shell ann{sandbox, "ann"};
    Shell joe{sandbox, "joe"};
};

class CvsInit : public RemoteInit, public testing::WithParamInterface<Mode> {
protected:
    /// The CVS root as the user types it.
    std::string Root(const std::string& user) const {
        const CvsUtils connection = cvs.Connection({});
        if (GetParam() == Mode::Local) return ":local:" + cvs.HostPath("root");
        if (GetParam() == Mode::Ext) return Concat(":ext:", user, "@server.invalid:", cvs.HostPath("root"));
        return Concat(":pserver:", user, "@", connection.GetHost(), cvs.HostPath("root"));
    }
    std::string Password() const { return Concat(CvsRepository::Password, "\n"); }
    /// The user's workstation joins the project Contracts in the module mod, with "mine" as the work folder.
    void Join(const Shell& user) const {
        Init(user, {"--repository", Root(user.User()), "--project", "Contracts", "--module", "mod", "--password-stdin"},
             Password());
    }

    /// What `cvs` runs for the ext method: the server on this host, whatever host it is asked for.
    std::string RemoteShell() const {
        const std::string shell = sandbox.Path("rsh");
        Put(shell, Concat("#!/bin/sh\necho \"$@\" >>'", sandbox.HostPath("rsh.log"), "'\nexec cvs server\n"));
        RunProgram({"chmod", {"+x", OnHost(shell)}});
        return OnHost(shell);
    }

    CvsRepository cvs{GetParam()};
    ScopedEnvironment remoteShell{"CVS_RSH", RemoteShell()};
};

TEST_P(CvsInit, TwoWorkstationsShareAProjectThatStockCvsSees) {
    Join(ann);
    ann.Write("mine\\mod\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine\\mod", {"add", "plan.txt"}), "plan.txt: added as 1.1\n");
    EXPECT_EQ(ann.In("mine\\mod", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    ann.Write("mine\\mod\\plan.txt", "two\n");
    EXPECT_EQ(ann.In("mine\\mod", {"checkin", "-m", "Second", "plan.txt"}), "plan.txt: checked in as 1.2\n");

    // The same command, with Joe's login.
    Join(joe);
    EXPECT_EQ(joe.In("mine\\mod", {"status"}), "Archived\t1.2\tplan.txt\n");
    EXPECT_EQ(joe.Read("mine\\mod\\plan.txt"), "two\n");
    EXPECT_EQ(joe.In("mine\\mod", {"lock", "plan.txt"}), "plan.txt: locked 1.2\n");
    EXPECT_EQ(ann.In("mine\\mod", {"status"}), "Blocked by joe\t1.2\tplan.txt\n");

    EXPECT_THAT(cvs.Stock({"rlog", "mod/plan.txt"}), HasSubstr("Second"));
    EXPECT_EQ(cvs.Stock({"co", "-p", "mod/plan.txt"}), "two\n");
    if (GetParam() == Mode::Ext) {
        EXPECT_THAT(Content(sandbox.Path("rsh.log")), HasSubstr("-l joe -- server.invalid cvs server"));
    }
    // The login was remembered; a second init on the workstation needs no password.
    EXPECT_THAT(joe.In({}, {"init", "--repository", Root("joe"), "--project", "Contracts", "--module", "mod", "mine"}),
                EndsWith("is your work folder of the project Contracts\n"));
}

TEST_P(CvsInit, SaysWhatItChecksOutAndAsksNothingThatNobodyAnswers) {
    const ProcessResult result = ann.Run(
        {"init", "--repository", Root("ann"), "--project", "Contracts", "--module", "mod", "--password-stdin", "mine"},
        Password());
    EXPECT_EQ(result.status, 0) << result.errors;
    // As it was typed, which `init --repository` and stock cvs take again: "host:port/path".
    const std::string shown = Root("ann");
    if (GetParam() == Mode::Pserver) {
        EXPECT_THAT(shown, Not(HasSubstr(":/")));
    }
    EXPECT_EQ(result.output,
              Concat("Created the module mod in the CVS repository ", shown, "\n", "Checking out the module mod from ",
                     shown, " into ", sandbox.HostPath("ann/mine/mod"), "\n", sandbox.HostPath("ann/mine/mod"),
                     " is your work folder of the project Contracts\n"));
    EXPECT_EQ(result.errors, "");
}

// A module that was there already, even empty or without the project's data, is not said to be made.
TEST_P(CvsInit, SaysThatAModuleIsCreatedOnlyWhereItWasNotThere) {
    // Writable by the server's own user, as every folder of the repository is.
    std::filesystem::create_directory(cvs.HostPath("root/old"));
    std::filesystem::permissions(cvs.HostPath("root/old"), std::filesystem::perms::all);
    struct Init {
        const Shell& shell;
        std::string user;
        std::string module;
        bool made;
    };
    for (const Init& init :
         {Init{ann, "ann", "old", false}, Init{ann, "ann", "mod", true}, Init{joe, "joe", "mod", false}}) {
        const ProcessResult result = init.shell.Run({"init", "--repository", Root(init.user), "--project", init.module,
                                                     "--module", init.module, "--password-stdin", init.module},
                                                    Password());
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(Contains(result.output, "Created the module"), init.made) << init.user << " " << init.module;
    }
    EXPECT_THAT(cvs.Stock({"rls", "-R"}), AllOf(HasSubstr("old/CVS.adm"), HasSubstr("mod/CVS.adm")));
}

// A module that holds an archive which cannot be read is joined all the same: the archive is named as a status names
// it, and what the join did is said; a check-out of the folder brings what it could not.
TEST_P(CvsInit, AJoinOfAModuleWithADamagedArchiveNamesItAndSaysHowFarItCame) {
    Join(ann);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) ann.Write(Concat("mine\\mod\\", name), "text\n");
    ann.In("mine\\mod", {"add", "a.txt", "b.txt", "c.txt"});
    const std::string archive = cvs.HostPath("root/mod/b.txt,v");
    const auto written = std::filesystem::last_write_time(archive);
    std::filesystem::resize_file(archive, 0);
    std::filesystem::last_write_time(archive, written);

    const ProcessResult join = joe.Run(
        {"init", "--repository", Root("joe"), "--project", "Contracts", "--module", "mod", "--password-stdin", "mine"},
        Password());
    const std::string folder = sandbox.HostPath("joe/mine/mod");
    // As the ext method takes the login for part of the host.
    const std::string server = GetParam() == Mode::Ext ? "joe@server.invalid" : cvs.Connection({}).GetHost();
    const std::string unreadable = Concat("orvane: b.txt: its archive ", archive,
                                          GetParam() == Mode::Local ? "" : Concat(" on the CVS server ", server),
                                          " cannot be read: it is empty\n");
    EXPECT_EQ(join.output, Concat("Checking out the module mod from ", Root("joe"), " into ", folder, "\n"));
    EXPECT_EQ(join.errors, Concat(unreadable, "orvane: ", folder,
                                  " is your work folder of the project Contracts, but the module mod was checked out "
                                  "into it only up to that archive; 'orvane checkout .' in it brings the documents "
                                  "that can be read\n"));
    EXPECT_EQ(join.status, 1);

    const ProcessResult checkout = joe.RunIn("mine\\mod", {"checkout", "."});
    EXPECT_EQ(checkout.output, "c.txt: checked out 1.1\n");
    EXPECT_EQ(checkout.errors, unreadable);
    EXPECT_EQ(checkout.status, 1);
    const ProcessResult status = joe.RunIn("mine\\mod", {"status"});
    EXPECT_EQ(status.output, "Archived\t1.1\ta.txt\nUnknown\t\tb.txt\nArchived\t1.1\tc.txt\n");
    EXPECT_EQ(status.errors, unreadable);
    EXPECT_EQ(status.status, 1);
}

// CVS names the module's folder as the module is named: a folder alike but for case is not taken for it, nor is a
// second one made beside it.
TEST_P(CvsInit, AFolderNamedAsTheModuleButForCaseIsNeitherTakenNorDoubled) {
    ann.Write("MOD\\notes.txt", "ann's notes\n");
    const std::string twin = sandbox.HostPath("ann/MOD");
    for (const char* folder : {"MOD", "."}) {
        const ProcessResult result = ann.Run({"init", "--repository", Root("ann"), "--project", "Contracts", "--module",
                                              "mod", "--password-stdin", folder},
                                             Password());
        EXPECT_EQ(result.errors, Concat("orvane: the module mod is checked out into a folder named mod, which would "
                                        "stand beside ",
                                        twin, ", whose name differs from it only in case; rename ", twin,
                                        " to mod, or run this init in another folder\n"))
            << folder;
        EXPECT_EQ(result.output, "") << folder;
        EXPECT_EQ(result.status, 1) << folder;
    }
    EXPECT_FALSE(std::filesystem::exists(sandbox.HostPath("ann/mod")));
    EXPECT_FALSE(std::filesystem::exists(cvs.HostPath("root/mod")));

    std::filesystem::rename(twin, sandbox.HostPath("ann/mod"));
    const ProcessResult renamed = ann.Run(
        {"init", "--repository", Root("ann"), "--project", "Contracts", "--module", "mod", "--password-stdin", "mod"},
        Password());
    EXPECT_THAT(renamed.output,
                EndsWith(sandbox.HostPath("ann/mod") + " is your work folder of the project Contracts\n"));
    EXPECT_EQ(renamed.status, 0) << renamed.errors;
    EXPECT_EQ(ann.Read("mod\\notes.txt"), "ann's notes\n");
}

// A module holds one project: a second one there is refused before anything is made, and told what to do.
TEST_P(CvsInit, ASecondProjectOnAModuleIsToldOfTheFirst) {
    Join(ann);
    files::CreateDirectory(ann.Path("other"));
    // The login was remembered.
    const ProcessResult second =
        ann.RunIn("other", {"init", "--repository", Root("ann"), "--project", "Letters", "--module", "mod"});
    EXPECT_EQ(second.errors, Concat("orvane: the module mod of ", Root("ann"),
                                    " holds the project Contracts already; give the new project a module of its own "
                                    "with --module, or join Contracts with 'orvane init --repository ",
                                    Root("ann"), " --project Contracts'\n"));
    EXPECT_EQ(second.output, "");
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(std::filesystem::is_empty(OnHost(ann.Path("other"))));
}

INSTANTIATE_TEST_SUITE_P(EachWay, CvsInit, testing::Values(Mode::Local, Mode::Pserver, Mode::Ext));

class CvsServerInit : public RemoteInit {
protected:
    std::string Root(const std::string& login) const {
        return Concat(":pserver:", login, "@", cvs.Connection({}).GetHost(), cvs.HostPath("root"));
    }
    ProcessResult Init(const std::string& login, const std::string& input, bool passwordFromInput = true) const {
        Shell::Words words{"init", "--repository", Root(login), "--project", "Contracts", "--module", "mod"};
        if (passwordFromInput) words.emplace_back("--password-stdin");
        return ann.Run(words, input);
    }

    CvsRepository cvs{Mode::Pserver};
};

TEST_F(CvsServerInit, WhatTheServerRefusesIsSaidAndNothingIsMade) {
    const ProcessResult wrong = Init("ann", "guessed\n");
    EXPECT_EQ(wrong.status, 1);
    // Said once, as a refusal, with what to do; no question that nobody was asked.
    const std::string host = cvs.Connection({}).GetHost();
    EXPECT_EQ(wrong.errors, Concat("orvane: cannot log in to ", host,
                                   " as ann: the server refused that user name and password (cvs login: "
                                   "authorization failed: server 127.0.0.1 rejected access to ",
                                   cvs.HostPath("root"),
                                   " for user ann); give the right password with --password-stdin, or run orvane on "
                                   "a terminal to be asked for it\n"));
    EXPECT_EQ(wrong.output, "");
    // Nothing half-made stands in the way of the right password.
    const ProcessResult right = Init("ann", Concat(CvsRepository::Password, "\n"));
    EXPECT_EQ(right.status, 0) << right.errors;
}

// The server ends the login without a word when it does not serve the path asked for: the path is what is told.
TEST_F(CvsServerInit, ARootThatTheServerDoesNotServeIsToldByItsPath) {
    const std::string host = cvs.Connection({}).GetHost();
    for (const std::string& path : {"/" + cvs.HostPath("root"), cvs.HostPath("root") + "2"}) {
        SCOPED_TRACE(path);
        const ProcessResult result = ann.Run(
            {"init", "--repository", Concat(":pserver:ann@", host, path), "--project", "Contracts", "--password-stdin"},
            Concat(CvsRepository::Password, "\n"));
        EXPECT_EQ(result.errors,
                  Concat("orvane: cannot log in to ", host,
                         " as ann: the server closed the connection without an answer, as a CVS server does when it "
                         "does not serve the repository that it is asked for, here ",
                         path, path.starts_with("//") ? " (which begins with two slashes)" : "",
                         "; check the path after the port\n"));
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(result.status, 1);
    }
}

// Rita may only read the repository: a module that is not there cannot be made by her, and nothing is offered.
TEST_F(CvsServerInit, AModuleThatAReaderCannotMakeIsSaidToBeMissingOnce) {
    const ProcessResult result = ann.Run(
        {"init", "--repository", Root("rita"), "--project", "Kims", "--module", "kims", "--password-stdin", "mine"},
        Concat(CvsRepository::Password, "\n"));
    EXPECT_EQ(result.errors,
              Concat("orvane: the CVS repository ", Root("rita"),
                     " has no module kims, and rita may only read that repository, so the module cannot be made; ask "
                     "its administrator for write access, or join a module that is there with 'orvane init "
                     "--repository ",
                     Root("rita"), " --module MODULE --project NAME'\n"));
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(cvs.HostPath("root/kims")));
}

TEST_F(CvsServerInit, WithoutATerminalALoginThatMustBeAskedForFailsAtOnceAndOnce) {
    const ProcessResult result = Init("ann", {}, false);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, Concat("orvane: cannot log in to ", cvs.Connection({}).GetHost(),
                                    " as ann: there is no terminal to ask for the password; give it with "
                                    "--password-stdin\n"));
}

// The password given to init of a project that this workstation has joined already is tried before anything logs
// in with the one saved, and saved in its place, scrambled, once the server takes it.
TEST_F(CvsServerInit, ANewPasswordGivenToInitOfAJoinedProjectIsTriedAndSaved) {
    const Shell::Words join{"init",     "--repository", Root("ann"),        "--project", "Contracts",
                            "--module", "mod",          "--password-stdin", "mine"};
    const std::string joined = sandbox.HostPath("ann/mine/mod") + " is your work folder of the project Contracts\n";
    ASSERT_EQ(ann.Run(join, Concat(CvsRepository::Password, "\n")).status, 0);
    ann.Write("mine\\mod\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine\\mod", {"add", "plan.txt"}), "plan.txt: added as 1.1\n");
    cvs.ChangePassword("ann", "new secret");
    const std::string host = cvs.Connection({}).GetHost();

    const ProcessResult wrong = ann.Run(join, "not it\n");
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(wrong.errors, Concat("orvane: cannot log in to ", host,
                                   " as ann: the server refused that user name and password (cvs login: "
                                   "authorization failed: server 127.0.0.1 rejected access to ",
                                   cvs.HostPath("root"),
                                   " for user ann); give the right password with --password-stdin, or run orvane on "
                                   "a terminal to be asked for it\n"));
    EXPECT_EQ(wrong.status, 1);

    const ProcessResult given = ann.Run(join, "new secret\n");
    EXPECT_EQ(given.errors, "");
    EXPECT_EQ(given.output,
              Concat("The new password of ann at ", host, " is saved for the project Contracts\n", joined));
    EXPECT_EQ(given.status, 0);
    EXPECT_EQ(ann.In("mine\\mod", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("homes/ann"))) {
        if (!entry.is_regular_file()) continue;
        EXPECT_THAT(Content(FromHostPath(entry.path().string())), Not(HasSubstr("new secret"))) << entry.path();
    }
    // The same password again is no news; another account's login replaces the one that was saved.
    const ProcessResult again = ann.Run(join, "new secret\n");
    EXPECT_EQ(again.errors, "");
    EXPECT_EQ(again.output, joined);
    EXPECT_EQ(again.status, 0);
    const ProcessResult other = ann.Run(
        {"init", "--repository", Root("joe"), "--project", "Contracts", "--module", "mod", "--password-stdin", "mine"},
        Concat(CvsRepository::Password, "\n"));
    EXPECT_EQ(other.errors, "");
    EXPECT_EQ(other.output, Concat("The login of joe at ", host,
                                   " is saved for the project Contracts, in place of that of ann\n", joined));
    EXPECT_EQ(other.status, 0);
    EXPECT_EQ(ann.In("mine\\mod", {"status"}), "Blocked by ann\t1.1\tplan.txt\n");
}

TEST_F(RemoteInit, ARepositoryThatCannotBeMeantIsRefusedBeforeAnythingIsAsked) {
    const std::pair<std::string, std::string> cases[] = {
        {":pserver:ann:secret@host:/cvs", "a password is never taken from an argument"},
        {":gserver:ann@host:/cvs", "'gserver' is not a CVS access method"},
        {":pserver:ann@host", "the CVS root has no path on the server"},
        {"ftp://writer:secret@host/mod", "a password is never taken from an argument"},
        {"ftp:///mod", "Please enter the host name!"},
        {"ftp://host/mod", "Please enter user ID!"},
        {"ftp://writer@host:/mod", "no port follows the ':' after the server's name"},
        {"ftp://writer@host:99999/mod", "'99999' is not a port number"},
        {"ftp://writer@host:ftp/mod", "'ftp' is not a port number"},
        {"https://host:0/docs", "'0' is not a port number"},
    };
    for (const auto& [root, reason] : cases) {
        const ProcessResult result = ann.Run({"init", "--repository", root, "--project", "Contracts"});
        EXPECT_EQ(result.status, 1) << root;
        EXPECT_THAT(result.errors, HasSubstr(reason)) << root;
    }
    EXPECT_EQ(ann.Run({"init", "--module", "mod"}).status, 2);

    // A local repository that is not there is named as the user typed it.
    const std::string missing = ":local:" + sandbox.HostPath("nowhere");
    const ProcessResult local = ann.Run({"init", "--repository", missing, "--project", "Contracts"});
    EXPECT_EQ(local.status, 1);
    EXPECT_EQ(local.errors, "orvane: the CVS repository " + sandbox.HostPath("nowhere") +
                                " cannot be reached: No such file or directory\n");
}

class FtpInit : public RemoteInit {
protected:
    std::string Address(const std::string& login, const std::string& folder = "docs/mod") const {
        return Concat("ftp://", login, "@", ftp.Host(), "/", folder);
    }
    static std::string Secret() { return Concat(FtpServer::Password, "\n"); }
    /// The user's workstation joins the project Contracts in the folder docs/mod, as the writer, with "mine" as the
    /// work folder.
    void Join(const Shell& user) const {
        Init(user, {"--repository", Address("writer"), "--project", "Contracts", "--password-stdin"}, Secret());
    }

    FtpServer ftp;
};

// A damaged registry of a workstation whose projects live on a server names that server as the place to join again,
// not this workstation's own folder, which only lists them.
TEST_F(FtpInit, ADamagedRegistryNamesTheServerToJoinAgain) {
    Join(ann);
    const std::string registry = sandbox.HostPath("homes/ann/user.registry");
    std::ofstream(registry, std::ios::binary | std::ios::trunc) << std::string(2000, '\x01');
    const std::string join = Concat("'orvane init --repository ", Address("writer"), " --project NAME'");
    const ProcessResult status = ann.RunIn("mine", {"status"});
    EXPECT_EQ(status.errors,
              Concat("orvane: ", registry, " was damaged (it holds bytes that no registry file holds), and is kept as ",
                     registry,
                     ".damaged; what could be read of it is in use. A work folder that this workstation no "
                     "longer knows is joined to its project again with ",
                     join, " in that folder\n"));
    // The project keeps its work folder with its own definition, which the damage did not reach.
    EXPECT_EQ(status.output, "");
    EXPECT_EQ(status.status, 0);
}

TEST_F(FtpInit, TwoWorkstationsShareAProjectInAFolderThatInitMakes) {
    Join(ann);
    EXPECT_TRUE(files::IsFolder(ftp.Path("docs\\mod")));
    ann.Write("mine\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine", {"add", "plan.txt"}), "plan.txt: added as 1.0\n");
    EXPECT_EQ(ann.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
    ann.Write("mine\\plan.txt", "two\n");
    EXPECT_EQ(ann.In("mine", {"checkin", "plan.txt"}), "plan.txt: checked in as 1.1\n");

    Join(joe);
    EXPECT_EQ(joe.In("mine", {"status"}), "New\t1.1\tplan.txt\n");
    EXPECT_EQ(joe.In("mine", {"checkout", "plan.txt"}), "plan.txt: checked out 1.1\n");
    EXPECT_EQ(joe.Read("mine\\plan.txt"), "two\n");
    EXPECT_EQ(joe.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.1\n");
    EXPECT_THAT(ann.In("mine", {"status"}), HasSubstr("Blocked by joe"));
}

TEST_F(FtpInit, AJoinedProjectIsNotSaidToBeInAnotherRepository) {
    const Shell::Words project{"--project", "Contracts", "--password-stdin"};
    Join(ann);
    for (const std::string& other : {Address("writer", "docs/other"), std::string("ftp://writer@127.0.0.2/docs/mod")}) {
        Shell::Words words{"init", "--repository", other};
        words.insert(words.end(), project.begin(), project.end());
        const ProcessResult result = ann.Run(words, Secret());
        EXPECT_EQ(result.status, 1) << other;
        EXPECT_THAT(result.errors, HasSubstr("is in another repository, " + Address("writer") + ", not in " + other))
            << other;
    }
    Join(ann);
}

TEST_F(FtpInit, AFolderThatInitMakesIsSaidToBeMade) {
    const Shell::Words words{
        "init", "--repository", Address("writer", "new/docs"), "--project", "Contracts", "--password-stdin", "mine"};
    const std::string made = sandbox.HostPath("ann/mine") + " is your work folder of the project Contracts\n";
    EXPECT_EQ(ann.Run(words, Secret()).output,
              Concat("Created the folder /new/docs on the FTP server ", ftp.Host(), "\n", made));
    EXPECT_TRUE(files::IsFolder(ftp.Path("new\\docs")));
    EXPECT_EQ(joe.Run(words, Secret()).output,
              sandbox.HostPath("joe/mine") + " is your work folder of the project Contracts\n");
}

/// The question whether to try again, which nobody can be asked, becomes the reason of the refusal.
TEST_F(FtpInit, AnArchiveThatCannotBeLockedOnTheServerIsTheReasonOfTheRefusal) {
    Join(ann);
    ann.Write("mine\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine", {"add", "plan.txt"}), "plan.txt: added as 1.0\n");
    ftp.Refuse("RNFR");
    const ProcessResult result = ann.RunIn("mine", {"lock", "plan.txt"});
    EXPECT_EQ(result.errors,
              "orvane: plan.txt: cannot be locked: no lock file can be made for plan.txt.ORV; check that you may write "
              "to the folder that holds it\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
}

/// While another workstation's add holds the new archive locked to put its first revision in, the listing shows the
/// archive, and yet no download gets it: the later add is told of the other one, and keeps its file.
TEST_F(FtpInit, AnAddWhileAnotherPutsItsFirstRevisionInIsToldOfIt) {
    Join(ann);
    Join(joe);
    ann.Write("mine\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine", {"add", "plan.txt"}), "plan.txt: added as 1.0\n");
    ASSERT_TRUE(files::CreateDirectory(ftp.Path("docs\\mod\\.orvane-add-plan.txt.orv")));
    ftp.Refuse("RETR /docs/mod/plan.txt.ORV");
    joe.Write("mine\\plan.txt", "mine\n");

    const ProcessResult result = joe.RunIn("mine", {"add", "plan.txt"});
    EXPECT_EQ(result.errors,
              "orvane: plan.txt: cannot be added: another workstation is adding a document of this name just now; "
              "your file is left as it was\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(joe.Read("mine\\plan.txt"), "mine\n");
}

/// While another writer holds an archive, which bears its lock's name on the server meanwhile, the document is there,
/// and in use; once the lock is five minutes old its writer has stopped, and the archive is put back. A status tells
/// so and has not failed, as a status of a local archive in use has not; the verbs that need the archive refuse.
TEST_F(FtpInit, ADocumentWhoseArchiveAnotherWriterHoldsIsInUseUntilTheLockIsAbandoned) {
    Join(ann);
    Join(joe);
    for (const char* name : {"notes.txt", "plan.txt"}) {
        ann.Write(Concat("mine\\", name), "one\n");
        EXPECT_EQ(ann.In("mine", {"add", name}), Concat(name, ": added as 1.0\n"));
        ASSERT_TRUE(files::Move(ftp.Path(Concat("docs\\mod\\", name, ".ORV")),
                                ftp.Path(Concat("docs\\mod\\", name, ".ORV.lk"))));
    }
    joe.Write("mine\\plan.txt", "mine\n");
    const auto inUse = [&](const std::string& name) {
        return Concat("orvane: ", name, ": its archive /docs/mod/", name, ".ORV on the FTP server ", ftp.Host(),
                      " is in use: another workstation is changing it just now; try again in a moment\n");
    };
    const std::tuple<Shell::Words, std::string, int> cases[] = {
        {{"status"}, "Unknown\t\tnotes.txt\nUnknown\t\tplan.txt\n", 0},
        {{"status", "plan.txt"}, "Unknown\t\tplan.txt\n", 0},
        {{"lock", "plan.txt"}, "", 1},
        {{"checkout", "plan.txt"}, "", 1},
        {{"add", "plan.txt"}, "", 1},
        {{"log", "plan.txt"}, "", 1},
    };
    for (const auto& [words, output, status] : cases) {
        const ProcessResult result = joe.RunIn("mine", words);
        const bool both = words.size() == 1;
        EXPECT_EQ(result.errors, both ? inUse("notes.txt") + inUse("plan.txt") : inUse("plan.txt"))
            << testing::PrintToString(words);
        EXPECT_EQ(result.output, output) << testing::PrintToString(words);
        EXPECT_EQ(result.status, status) << testing::PrintToString(words);
    }
    EXPECT_EQ(joe.Read("mine\\plan.txt"), "mine\n");

    std::filesystem::last_write_time(OnHost(ftp.Path("docs\\mod\\plan.txt.ORV.lk")),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(7));
    EXPECT_EQ(joe.In("mine", {"checkout", "-f", "plan.txt"}), "plan.txt: checked out 1.0\n");
    EXPECT_EQ(joe.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
    EXPECT_TRUE(files::IsFile(ftp.Path("docs\\mod\\plan.txt.ORV")));
}

/// A saved password that the server no longer takes is said in one line, with the way to give the right one.
TEST_F(FtpInit, ASavedPasswordThatTheServerNoLongerTakesIsSaidOnceWithTheWayToGiveTheRightOne) {
    Join(ann);
    ann.Write("mine\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine", {"add", "plan.txt"}), "plan.txt: added as 1.0\n");
    ftp.ChangePassword("new secret");

    const std::string refused =
        Concat("orvane: the FTP server ", ftp.Host(),
               " refused the login of writer with the password saved for the project; give the right one to 'orvane "
               "init --repository ",
               Address("writer"), " --project Contracts --password-stdin ", sandbox.HostPath("ann/mine"),
               "', or on the General page of the project's properties (vhprop)\n");
    for (const Shell::Words& words : {Shell::Words{"status"}, Shell::Words{"lock", "plan.txt"},
                                      Shell::Words{"log", "plan.txt"}, Shell::Words{"add", "plan.txt"}}) {
        const ProcessResult result = ann.RunIn("mine", words);
        EXPECT_EQ(result.errors, refused) << testing::PrintToString(words);
        EXPECT_EQ(result.output, "") << testing::PrintToString(words);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(words);
    }
    ftp.ChangePassword(FtpServer::Password);
    EXPECT_EQ(ann.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
}

/// A new password given to init of a project joined already is tried, and once the server takes it, saved in place of
/// the old one, scrambled as before; one that the server refuses changes nothing.
TEST_F(FtpInit, ANewPasswordGivenToInitOfAJoinedProjectIsTriedAndSaved) {
    const Shell::Words join{"init", "--repository", Address("writer"), "--project", "Contracts", "--password-stdin",
                            "mine"};
    Join(ann);
    ann.Write("mine\\plan.txt", "one\n");
    EXPECT_EQ(ann.In("mine", {"add", "plan.txt"}), "plan.txt: added as 1.0\n");
    ftp.ChangePassword("new secret");

    const ProcessResult wrong = ann.Run(join, "not it\n");
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(wrong.errors, Concat("orvane: the FTP server ", ftp.Host(),
                                   " refused the login of writer with that password; check the user name and the "
                                   "password, and try again\n"));
    EXPECT_EQ(wrong.status, 1);

    const ProcessResult given = ann.Run(join, "new secret\n");
    EXPECT_EQ(given.errors, "");
    EXPECT_EQ(given.output,
              Concat("The new password of writer at ", ftp.Host(), " is saved for the project Contracts\n",
                     sandbox.HostPath("ann/mine"), " is your work folder of the project Contracts\n"));
    EXPECT_EQ(given.status, 0);
    EXPECT_EQ(ann.In("mine", {"lock", "plan.txt"}), "plan.txt: locked 1.0\n");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("homes/ann"))) {
        if (!entry.is_regular_file()) continue;
        EXPECT_THAT(Content(FromHostPath(entry.path().string())), Not(HasSubstr("new secret"))) << entry.path();
    }

    // The same password again is no news; another account's login replaces the one that was saved.
    const std::string joined = sandbox.HostPath("ann/mine") + " is your work folder of the project Contracts\n";
    EXPECT_EQ(ann.Run(join, "new secret\n").output, joined);
    const ProcessResult keeper =
        ann.Run({"init", "--repository", Address("keeper"), "--project", "Contracts", "--password-stdin", "mine"},
                "new secret\n");
    EXPECT_EQ(keeper.output, Concat("The login of keeper at ", ftp.Host(),
                                    " is saved for the project Contracts, in place of that of writer\n", joined));
    EXPECT_EQ(keeper.errors, "");
    EXPECT_EQ(ann.In("mine", {"status"}), "Locked\t1.0\tplan.txt\n");
    EXPECT_GT(ftp.Count("USER keeper"), 0);
}

// Each refusal names the folder, the server and the account, and what to ask for, in one line.
TEST_F(FtpInit, WhatTheFolderTrialFindsIsSaid) {
    const std::string ask = "; ask the server's administrator for the right to ";
    const std::pair<std::string, std::string> cases[] = {
        {Address("reader", "other/docs"),
         Concat("the folder /other/docs on the FTP server ", ftp.Host(), " is not there, and reader may not make it",
                ask, "make it, or give a folder that is there")},
        {Address("reader", "docs/mod"), Concat("reader may not write to the folder /docs/mod on the FTP server ",
                                               ftp.Host(), ask, "write, read and delete files there")},
        {Address("keeper", "docs/mod"), Concat("keeper may not delete files in the folder /docs/mod on the FTP server ",
                                               ftp.Host(), ask, "delete files there")},
    };
    files::CreateDirectory(ftp.Path("docs\\mod"));
    for (const auto& [address, reason] : cases) {
        const ProcessResult result =
            ann.Run({"init", "--repository", address, "--project", "Contracts", "--password-stdin"}, Secret());
        EXPECT_EQ(result.errors, Concat("orvane: ", reason, "\n")) << address;
        EXPECT_EQ(result.output, "") << address;
        EXPECT_EQ(result.status, 1) << address;
    }
    const ProcessResult refused =
        ann.Run({"init", "--repository", Address("writer"), "--project", "Contracts", "--password-stdin"}, "wrong\n");
    EXPECT_EQ(refused.errors, Concat("orvane: the FTP server ", ftp.Host(),
                                     " refused the login of writer with that password; check the user name and the "
                                     "password, and try again\n"));
    EXPECT_EQ(refused.output, "");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(ann.Run({"status"}).status, 1);
}

}  // namespace
}  // namespace orvane::test
