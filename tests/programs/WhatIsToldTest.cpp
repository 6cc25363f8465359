// Each refusal names what happened and what to do, in the user's words and host paths.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"
#include "tests/support/OfficeDocuments.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

// Drives the built `orvane` program as separate users and compares what it prints, word for word,
// with the message wanted. The fixture is made anew for each test, so a test opens with `Start`,
// or `StartToMove` which calls it, to create the repository and admit Joe; `Share` then gives both
// users a file at 1.0. `Refused` and `Do` check the exit status themselves and hand back the text,
// while `Run` and `RunIn` return the whole result where a test also checks the other stream.
// Expected paths come from `HostPath`, because the messages name paths as the host does, whereas
// `Path` takes names with backslashes.
class WhatIsTold : public TwoTerminals {
protected:
    /// The repository of Ann's workstation and another that it moves to; her work folder of the project Docs, and the
    /// folder in it that she makes to be the work folder of a project of the other.
    struct Moving {
        // The tests unpack these by position with structured bindings, and all four are strings,
        // so a change of order would compile and swap the paths in the expected messages.
        std::string first, second, docs, other;
    };
    /// Starts with plan.txt shared in the first repository, and makes the other folder.
    Moving StartToMove() {
        Start();
        Share("plan.txt", "a\n");
        // The folder has to exist before a command can run in it. The second repository is a path
        // and nothing more at this point; the first `init` that names it creates it.
        files::CreateDirectory(ann.Path("elsewhere"));
        return {sandbox.HostPath("repository"), sandbox.HostPath("second"), sandbox.HostPath("ann"),
                sandbox.HostPath("ann/elsewhere")};
    }
    /// What a workstation that leaves `repository` says of its work folder `folder` of `project`.
    static std::string Left(std::string_view repository, std::string_view folder, std::string_view project) {
        // The text is one whole line with its newline, so callers can set it between the line on
        // the repository and the line on the new work folder. NAME stands literally in the
        // message; the project left is named in the brackets before it.
        return Concat("This workstation left the repository ", repository,
                      "; these are no longer work folders here: ", folder, " (project ", project,
                      "). 'orvane init --repository ", repository, " --project NAME' in one of them goes back\n");
    }
};

TEST_F(WhatIsTold, AUserAdmittedTwiceIsToldHowToJoin) {
    Start();
    const std::string repository = sandbox.HostPath("repository");
    // `Start` has admitted Joe already, so this is the second time he is added.
    EXPECT_EQ(ann.Refused({"user", "add", "joe"}),
              "orvane: joe is a user of the repository " + repository +
                  " already; they join a project there with 'orvane init --repository " + repository +
                  " --project NAME'\n");
}

TEST_F(WhatIsTold, ALogOnNameThatTheRepositoryDoesNotKnowIsToldHowItGetsIn) {
    Start();
    Share("plan.txt", "a\n");
    const std::string repository = sandbox.HostPath("repository");
    // Builds the whole message for a name, which occurs in it three times, so that Ann's wrong
    // log-on name and Kim's early join are held to the same wording.
    const auto unknown = [&](const std::string& name) {
        return Concat("orvane: the repository ", repository, " has no user ", name,
                      " (your log-on name, LOGNAME); an administrator of it admits ", name, " with 'orvane user add ",
                      name, "', or, if it knows you by another name, set LOGNAME to that name\n");
    };
    // The words go into a shell script unquoted, and the shell splits them into arguments; a file
    // name with a space would not work here.
    for (const char* words : {"status", "lock plan.txt", "checkin -m x plan.txt"}) {
        // `Shell` sets LOGNAME to the user's own name for every program it starts. An assignment
        // in front of the command inside the script overrides that for this one run, while
        // ORVANE_HOME stays Ann's.
        const ProcessResult result = ann.RunInShell(Concat("LOGNAME=ann3 \"$0\" ", words));
        EXPECT_EQ(result.output, "") << words;
        EXPECT_EQ(result.errors, unknown("ann3")) << words;
        EXPECT_EQ(result.status, 1) << words;
    }
    // A newcomer who joins before being admitted.
    const Shell kim{sandbox, "kim"};
    // Kim has a work folder, which the constructor of `Shell` made, but the repository has no such
    // user yet. `Run` is used since standard output must be seen to be empty too.
    const ProcessResult early = kim.Run({"init", "--repository", repository, "--project", "Docs"});
    EXPECT_EQ(early.output, "");
    EXPECT_EQ(early.errors, unknown("kim"));
    EXPECT_EQ(early.status, 1);
    ann.Do({"user", "add", "kim"});
    // The words are those that failed above, so the admission alone makes the difference; the
    // checkout then shows that she can really work in the project.
    kim.Do({"init", "--repository", repository, "--project", "Docs"});
    EXPECT_EQ(kim.Do({"checkout", "plan.txt"}), "plan.txt: checked out 1.0\n");
}

TEST_F(WhatIsTold, AFolderIsTheWorkFolderOfOneProject) {
    Start();
    const std::string folder = sandbox.HostPath("ann");
    // Ann names no repository and gets the one her workstation has. Joe names it below, and the
    // refusal reads the same apart from his folder.
    EXPECT_EQ(ann.Refused({"init", "--project", "Letters"}),
              "orvane: " + folder +
                  " is your work folder of the project Docs already; give the project Letters a "
                  "folder of its own\n");
    EXPECT_EQ(joe.Refused({"init", "--repository", sandbox.HostPath("repository"), "--project", "Letters"}),
              "orvane: " + sandbox.HostPath("joe") +
                  " is your work folder of the project Docs already; give the project Letters a folder of its own\n");
    // Joining the project again is no harm.
    EXPECT_EQ(ann.Do({"init", "--project", "Docs"}), folder + " is your work folder of the project Docs\n");
}

// A name that differs from a project's only in case is that project's, on this file system as on any other.
TEST_F(WhatIsTold, ANewProjectNamedAsOneThereIsButForCaseIsToldOfIt) {
    Start();
    files::CreateDirectory(ann.Path("letters"));
    // The folder lies inside Ann's work folder of Docs, where a new project may be made, as the
    // next test shows with Part. So the name is the one thing to refuse here.
    const ProcessResult result = ann.RunIn("letters", {"init", "--project", "docs"});
    EXPECT_EQ(result.errors, "orvane: the project Docs exists already, and its name differs from docs only in case; "
                             "give the new project another name, or join Docs with 'orvane init --project Docs'\n");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 1);
    const std::string repository = sandbox.HostPath("repository");
    // Joe stands in his work folder of Docs, where another project would be refused on account of
    // the folder; the clash of names is told first. As he gave `--repository`, the advice repeats
    // it, which Ann's does not.
    EXPECT_EQ(joe.Refused({"init", "--repository", repository, "--project", "DOCS"}),
              "orvane: the project Docs exists already, and its name differs from DOCS only in case; give the new "
              "project another name, or join Docs with 'orvane init --repository " +
                  repository + " --project Docs'\n");
}

/// A folder inside a work folder holds that project's files: a project below it may have it, and no other.
TEST_F(WhatIsTold, AFolderInsideAWorkFolderIsOnlyForAProjectBelowIt) {
    Start();
    const std::string docs = sandbox.HostPath("ann");
    const std::string far = sandbox.HostPath("far");
    // `far` lies beside Ann's work folder and the other two lie inside it, which is the difference
    // that decides the answers below.
    for (const std::string& folder : {far, docs + "/sub", docs + "/sub2"}) std::filesystem::create_directories(folder);
    // Far is given a work folder outside Docs first, so that it is a project with a place of its
    // own when it asks for a folder inside Docs.
    EXPECT_EQ(ann.Do({"init", "--project", "Far", far}), far + " is your work folder of the project Far\n");
    EXPECT_EQ(ann.Refused({"init", "--project", "Far", docs + "/sub"}),
              "orvane: " + docs + "/sub lies in " + docs +
                  ", your work folder of the project Docs, whose files it holds; give the project Far a folder "
                  "outside it\n");
    // A new project there lies below Docs, and keeps its archives where Docs keeps those of the folder.
    EXPECT_EQ(ann.Do({"init", "--project", "Part", docs + "/sub"}),
              docs + "/sub is your work folder of the project Part\n");
    ann.Write("sub\\s.txt", "s\n");
    EXPECT_EQ(ann.In("sub", {"add", "s.txt"}), "s.txt: added as 1.0\n");
    // Seen from the work folder of Docs, the file of the project below is listed with its folder,
    // as sub/s.txt. The last check of this test runs in `sub` and gets plain s.txt.
    EXPECT_EQ(ann.Do({"status"}), "Archived\t1.0\tsub/s.txt\n");
    // Where a project lies below another, its work folder follows from the outer one: Part belongs
    // at `sub` under Ann's folder of Docs, so `sub2` is refused although it is empty.
    EXPECT_EQ(ann.Refused({"init", "--project", "Part", docs + "/sub2"}),
              "orvane: the project Part lies in the project Docs, whose work folder here is " + docs +
                  "; so its own work folder is " + docs + "/sub\n");
    // The opposite case, a folder around a work folder. It holds the folder of Far as well, but
    // the message names the one of Docs.
    const std::string above = std::filesystem::path(docs).parent_path().string();
    EXPECT_EQ(ann.Refused({"init", "--project", "Outer", above}),
              "orvane: " + above + " holds " + docs +
                  ", your work folder of the project Docs; give the project Outer a folder that holds none\n");
    EXPECT_EQ(ann.In("sub", {"status"}), "Archived\t1.0\ts.txt\n");
}

// A workstation has one repository: one that makes or joins another says which it leaves, and a work folder of the
// one left says whose it was and how to go back.
TEST_F(WhatIsTold, AWorkstationThatLeavesItsRepositorySaysSoAndItsFoldersSayWhere) {
    const auto [first, second, docs, other] = StartToMove();
    // `init` without a folder argument takes the folder it runs in, so this must run in
    // `elsewhere`. The output is three lines in order: the repository created, the folder left
    // behind, the new work folder.
    const ProcessResult moved = ann.RunIn("elsewhere", {"init", "--repository", second, "--project", "X"});
    EXPECT_EQ(moved.output, Concat("Created the repository ", second, "\n", Left(first, docs, "Docs"), other,
                                   " is your work folder of the project X\n"));
    EXPECT_EQ(moved.errors, "");
    EXPECT_EQ(moved.status, 0);

    // `Refused` runs in the top of Ann's work folder, which still belongs to the first repository,
    // while the workstation now has the second.
    EXPECT_EQ(ann.Refused({"status"}),
              Concat("orvane: .: not in a work folder of any project of this repository; it lies in ", docs,
                     ", your work folder of the project Docs of the repository ", first,
                     ", which this workstation has left for ", second, "; 'orvane init --repository ", first,
                     " --project Docs' in ", docs, " takes it back there\n"));
    // The first repository exists, so it is joined and not created, and this time the folder of X
    // is the one left.
    EXPECT_EQ(ann.Do({"init", "--repository", first, "--project", "Docs"}),
              Concat("Joined the repository ", first, "\n", Left(second, other, "X"), docs,
                     " is your work folder of the project Docs\n"));
    EXPECT_EQ(ann.Do({"status", "plan.txt"}), "Archived\t1.0\tplan.txt\n");
}

// A build that kept no note of the repository that a work folder was of left it unnoted. Another leave credits it to
// the repository whose archives its files' records name, or, where none does, says that which one is not known.
TEST_F(WhatIsTold, AWorkFolderLeftUnderAnEarlierBuildIsCreditedToTheRepositoryItBelongsTo) {
    const auto [first, second, docs, other] = StartToMove();
    const std::string third = sandbox.HostPath("third");
    const std::string empty = sandbox.HostPath("ann/empty");
    files::CreateDirectory(ann.Path("empty"));
    ann.In("elsewhere", {"init", "--repository", second, "--project", "X"});
    ann.Write("elsewhere\\x.txt", "x\n");
    // Adding a file leaves a record in X that names its archive, and so its repository. E gets no
    // file and has nothing to tell where it belongs; the two different messages below rest on
    // this.
    EXPECT_EQ(ann.In("elsewhere", {"add", "x.txt"}), "x.txt: added as 1.0\n");
    ann.In("empty", {"init", "--project", "E"});
    // Going back to the first repository makes X and E folders that were left, which is the state
    // whose notes are then taken out.
    ann.Do({"init", "--repository", first, "--project", "Docs"});
    // As the earlier build left them: no note of the repository that X and E were of.
    const std::string hive = sandbox.Path("homes\\ann\\user.registry");
    std::string kept = Content(hive);
    for (std::size_t note = kept.find("\"WorkFolderOfRepository\""); note != std::string::npos;
         note = kept.find("\"WorkFolderOfRepository\"")) {
        // Cuts from the name up to and including the newline: with the name at 100 and the newline
        // at 150, that is 51 characters. On a last line without a newline the sum wraps round to a
        // huge count, and `erase` stops at the end of the text. Every pass removes one match, so
        // the loop ends.
        kept.erase(note, kept.find('\n', note) + 1 - note);
    }
    Put(hive, kept);

    files::CreateDirectory(ann.Path("third"));
    const ProcessResult moved = ann.RunIn("third", {"init", "--repository", third, "--project", "Y"});
    // Just the folder of Docs is told of as left, since X and E were left by an earlier move and
    // not by this one.
    EXPECT_EQ(moved.output, Concat("Created the repository ", third, "\n", Left(first, docs, "Docs"),
                                   sandbox.HostPath("ann/third"), " is your work folder of the project Y\n"));
    EXPECT_EQ(moved.errors, "");
    EXPECT_EQ(moved.status, 0);

    EXPECT_EQ(ann.RunIn("elsewhere", {"status"}).errors,
              Concat("orvane: .: not in a work folder of any project of this repository; it lies in ", other,
                     ", your work folder of the project X of the repository ", second,
                     ", which this workstation has left for ", third, "; 'orvane init --repository ", second,
                     " --project X' in ", other, " takes it back there\n"));
    // With no record to go by, the advice has WHERE in place of a path and does not guess at the
    // second repository.
    EXPECT_EQ(ann.RunIn("empty", {"status"}).errors,
              Concat("orvane: .: not in a work folder of any project of this repository; it lies in ", empty,
                     ", your work folder of the project E, which this repository does not have; if it is of a "
                     "repository that this workstation left, 'orvane init --repository WHERE --project E' in ",
                     empty, ", with WHERE the repository that holds the project E, takes it back there\n"));
    EXPECT_EQ(ann.In("elsewhere", {"init", "--repository", second, "--project", "X"}),
              Concat("Joined the repository ", second, "\n", Left(third, sandbox.HostPath("ann/third"), "Y"), other,
                     " is your work folder of the project X\n"));
    EXPECT_EQ(ann.In("elsewhere", {"status"}), "Archived\t1.0\tx.txt\n");
}

TEST_F(WhatIsTold, AMissingRightIsNamedAsTheSecurityPageNamesIt) {
    Start();
    Share("plan.txt", "a\n");
    ann.Do({"branch", "Draft"});
    // Each case pairs a command with the name of the right it needs. Ann makes the branch Draft
    // beforehand so that the merge names one that exists, and the missing right is the reason left
    // for refusing Joe.
    const std::pair<Shell::Words, std::string> cases[] = {
        {{"branch", "Second"}, "Create Branch"},
        {{"merge", "-b", "Draft", "plan.txt"}, "Merge Branch"},
    };
    for (const auto& [words, right] : cases) {
        EXPECT_EQ(joe.Refused(words), "orvane: joe lacks the right \"" + right +
                                          "\" in the project Docs; an administrator of the project can grant it on "
                                          "the Security page of its properties (vhprop)\n");
    }
}

TEST_F(WhatIsTold, ABranchWithNothingNewIsUpToDate) {
    Start();
    Share("plan.txt", "a\n");
    ann.Do({"branch", "Draft"});
    // Nothing was checked in on Draft since it was made. `Do` demands status 0 and silence on
    // standard error, so having nothing to merge counts as success.
    EXPECT_EQ(ann.Do({"merge", "-b", "Draft", "plan.txt"}),
              "plan.txt: up to date: it has every change of the branch 'Draft'\n");
}

TEST_F(WhatIsTold, ARepositoryThatHasGoneIsNamedWithTheWaysBack) {
    Start();
    Share("plan.txt", "a\n");
    const std::string repository = sandbox.HostPath("repository");
    // The repository is moved aside and not deleted, so that it can be put back at the end of the
    // test.
    std::filesystem::rename(repository, sandbox.HostPath("moved"));
    EXPECT_EQ(ann.Refused({"status"}),
              "orvane: the repository " + repository +
                  " of this workstation is not there (No such file or directory); if its disk or share is not "
                  "mounted, mount it; if it was moved, join it where it is now with 'orvane init --repository WHERE "
                  "--project NAME'\n");
    // The path now exists but is an empty folder, which has to be told apart from a path that is
    // not there: mounting a disk would be no help.
    std::filesystem::create_directory(repository);
    EXPECT_EQ(joe.Refused({"lock", "plan.txt"}),
              "orvane: the folder " + repository +
                  " of this workstation's repository holds no ORVANE.stp any more, so it holds no repository; if the "
                  "repository was moved, join it where it is now with 'orvane init --repository WHERE --project "
                  "NAME'\n");
    // `remove` throws on a folder that is not empty, so this also shows that the refused commands
    // wrote nothing into it.
    std::filesystem::remove(repository);
    std::filesystem::rename(sandbox.HostPath("moved"), repository);
    EXPECT_EQ(joe.Do({"status", "plan.txt"}), "Archived\t1.0\tplan.txt\n");
}

/// Joe's hive of his own settings, which names his work folders, cut short with its time kept (within a line or at its
/// end) or filled with junk.
TEST_F(WhatIsTold, ADamagedUserRegistryIsNamedKeptAsideAndToldHowToJoinAgain) {
    Start();
    Share("plan.txt", "a\n");
    const std::string registry = sandbox.HostPath("homes/joe/user.registry");
    // Reads in binary and character by character through the stream's buffer, so spaces, newlines
    // and junk bytes all come back as they are in the file.
    const auto bytesOf = [](const std::string& file) {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    };
    const std::string whole = bytesOf(registry);
    // The quoted name is 12 characters long, so 20 from its start keeps the name and 8 characters
    // after it, and the text stops in the middle of that line.
    const std::string cut = whole.substr(0, whole.find("\"WorkFolder\"") + 20);
    ASSERT_LT(cut.size(), whole.size());
    // The order matters: all cases damage the same file in one test, and the suffix counts up with
    // each copy kept. The last case stops just before the name, so what is left ends with a whole
    // line.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {cut, "it ends in the middle of a line", ".damaged"},
        {RandomBytes(whole.size(), 3), "it holds bytes that no registry file holds", ".damaged.2"},
        {whole.substr(0, whole.find("\"WorkFolder\"")), "it was cut short at the end of a line", ".damaged.3"},
    };
    // Ends just before the project's name, so that each message can add either Docs or NAME.
    const std::string join = "'orvane init --repository " + sandbox.HostPath("repository") + " --project ";
    std::vector<std::string> allKept;
    for (const auto& [bytes, why, suffix] : cases) {
        SCOPED_TRACE(why);
        const auto time = std::filesystem::last_write_time(registry);
        // The stream is a temporary and closes at the end of this statement. It has to be closed
        // before the time is set back, since a later flush would change the time again.
        std::ofstream(registry, std::ios::binary | std::ios::trunc) << bytes;
        std::filesystem::last_write_time(registry, time);

        // Where the bytes kept name the project whose work folder is lost, so does the advice.
        const std::string kept = registry + suffix;
        allKept.push_back(kept);
        const std::string named = suffix == ".damaged" ? "Docs" : "NAME";
        // One run prints two messages: first that the registry was damaged and where it is kept,
        // then the refusal of `status` itself. The next run has the refusal alone, with the kept
        // copies listed in it, among them those of earlier rounds.
        EXPECT_EQ(joe.Refused({"status"}),
                  "orvane: " + registry + " was damaged (" + why + "), and is kept as " + kept +
                      "; what could be read of it is in use. A work folder that this workstation no longer knows is "
                      "joined to its project again with " +
                      join + named + "' in that folder\n" +
                      "orvane: .: not in a work folder of any project; if it is a work folder that the damaged "
                      "registry named, " +
                      join + "Docs' in it joins its project again\n");
        // And it is told again, run after run, until the folder is joined.
        EXPECT_EQ(joe.Refused({"status"}),
                  "orvane: .: not in a work folder of any project; this workstation's registry " + registry +
                      " was found damaged and is kept as " + Join(allKept, ", ") +
                      ", and this workstation no longer knows the work folders that it named of the project Docs. If "
                      "this is one of them, " +
                      join + "Docs' in it joins its project again\n");
        EXPECT_EQ(joe.Do({"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs"}),
                  sandbox.HostPath("joe") + " is your work folder of the project Docs\n");
        // `Do` fails on any word on standard error, so this shows that joining ends the notices.
        // It also leaves a working registry for the next case to damage.
        EXPECT_EQ(joe.Do({"status"}), "Archived\t1.0\tplan.txt\n");
        EXPECT_EQ(bytesOf(kept), bytes) << "written over";
    }
}

TEST_F(WhatIsTold, UsageErrorsAreTheProgramsOwn) {
    // The hint at the end names the help of the verb where one was understood, and that of the
    // program otherwise. `branch` appears twice because one argument too many and several are
    // worded differently.
    const std::pair<Shell::Words, std::string> cases[] = {
        {{}, "orvane: a verb is needed; see 'orvane --help'\n"},
        {{"--frob"}, "orvane: unknown option --frob; see 'orvane --help'\n"},
        {{"user"}, "orvane: user: a verb is needed; see 'orvane user --help'\n"},
        {{"lock"}, "orvane: lock: FILE is required; see 'orvane lock --help'\n"},
        {{"init", "--mode", "shared"},
         "orvane: init: --mode takes one of single, exclusive, concurrent, not 'shared'; see 'orvane init --help'\n"},
        {{"branch", "a", "b"},
         "orvane: branch: this argument is one more than it takes: b; see 'orvane branch --help'\n"},
        {{"branch", "a", "b", "c"},
         "orvane: branch: these arguments are more than it takes: b c; see 'orvane branch --help'\n"},
        {{"checkout", "--revision"},
         "orvane: checkout: --revision needs a value after it, as in --revision REV; see 'orvane checkout --help'\n"},
    };
    for (const auto& [words, message] : cases) {
        // `Run` is used because a usage error has status 2, and `Refused` would insist on 1.
        const ProcessResult result = ann.Run(words);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(words);
        EXPECT_EQ(result.errors, message);
        EXPECT_EQ(result.output, "");
    }
}

TEST_F(WhatIsTold, ARevisionThatIsNotThereIsSaidToBeMissing) {
    Start();
    Share("plan.txt", "a\n");
    const std::string missing = "; 'orvane log plan.txt' lists the revisions it has\n";
    const std::string branch = "orvane: plan.txt: 1.1.1 names a branch, and plan.txt has no revision on it; give a "
                               "revision that 'orvane log plan.txt' lists, such as its head, 1.0\n";
    // A number, a name and a branch are each asked for where there is none. `checkout` and `diff`
    // must give the same words, though they are separate verbs.
    const std::pair<Shell::Words, std::string> cases[] = {
        {{"checkout", "-r", "9.9", "plan.txt"}, "orvane: plan.txt: has no revision 9.9" + missing},
        {{"checkout", "-r", "9.9", "-o", "-", "plan.txt"}, "orvane: plan.txt: has no revision 9.9" + missing},
        {{"checkout", "-r", "Final", "plan.txt"}, "orvane: plan.txt: has no revision named Final" + missing},
        {{"diff", "-r", "1.5", "plan.txt"}, "orvane: plan.txt: has no revision 1.5" + missing},
        // Three numbers name a branch, which stands for its newest revision, if it has one.
        {{"checkout", "-r", "1.1.1", "plan.txt"}, branch},
        {{"diff", "-r", "1.1.1", "plan.txt"}, branch},
    };
    for (const auto& [words, message] : cases) {
        const ProcessResult result = ann.Run(words);
        EXPECT_EQ(result.errors, message) << testing::PrintToString(words);
        EXPECT_EQ(result.output, "") << testing::PrintToString(words);
        // Only failure is asked for, since the table mixes verbs: a failed `diff` gives 2, where
        // other refusals give 1.
        EXPECT_NE(result.status, 0) << testing::PrintToString(words);
    }
    // None of the refused checkouts may have touched Ann's copy.
    EXPECT_EQ(ann.Read("plan.txt"), "a\n");
}

/// What git calls its main branch is the trunk here.
TEST_F(WhatIsTold, ABranchThatIsNotThereIsToldWithTheNamesThatAre) {
    Start();
    Share("plan.txt", "a\n");
    // With no branch made yet the message says there is only the trunk. Once Draft exists, the
    // second refusal lists it.
    EXPECT_EQ(ann.Refused({"switch", "main"}),
              "orvane: the project has no branch 'main'; it has only the trunk, the main line of its history "
              "('orvane switch trunk')\n");
    ann.Do({"branch", "Draft"});
    EXPECT_EQ(ann.Refused({"switch", "master"}),
              "orvane: the project has no branch 'master'; it has the trunk, the main line of its history ('orvane "
              "switch trunk'), and the branches Draft\n");
}

/// Where nobody can be asked whether to wait, the question is not put: that the archive is in use is the reason of
/// each verb's refusal, said once.
TEST_F(WhatIsTold, AnArchiveInUseIsTheReasonOfTheRefusalAndNoQuestion) {
    Start();
    Share("plan.txt", "a\n");
    const std::string archive = sandbox.HostPath("repository/Docs/plan.txt,v");
    // An empty file of this name beside the archive is enough to count as another program's lock.
    // It has just been made, so it is well short of the five minutes after which it would be taken
    // over.
    Put(sandbox.Path("repository\\Docs\\,plan.txt,"), "");
    // The times and the age differ from run to run, so this part is a pattern; `seconds?` allows
    // for both "1 second" and "2 seconds".
    const std::string inUse =
        Concat(archive, " is in use: its lock file ,plan.txt, was made by another program at "
                        "[0-9:]+, [0-9]+ seconds? ago, and is taken over at [0-9:]+, once it is five "
                        "minutes old\n");
    const std::pair<Shell::Words, std::string> cases[] = {
        {{"lock", "plan.txt"}, "orvane: plan.txt: cannot be locked: "},
        {{"remove", "plan.txt"}, "orvane: plan.txt: cannot be removed: "},
        {{"rename", "plan.txt", "lease.txt"}, "orvane: plan.txt: cannot be renamed to lease.txt: "},
    };
    for (const auto& [words, refusal] : cases) {
        const ProcessResult result = ann.Run(words);
        // `MatchesRegex` has to match the text from end to end, so a question before the reason,
        // or the reason given twice, would fail.
        EXPECT_THAT(result.errors, testing::MatchesRegex(refusal + inUse)) << testing::PrintToString(words);
        EXPECT_EQ(result.output, "") << testing::PrintToString(words);
        EXPECT_EQ(result.status, 1) << testing::PrintToString(words);
    }
}

TEST_F(WhatIsTold, AReportOfAFileWithoutOneSaysWhatToDoInstead) {
    Start();
    const std::vector<std::string> workbooks = MadeByLibreOffice("xlsx", {{"rent 900"}, {"rent 950"}});
    const std::vector<std::string> texts = MadeByLibreOffice("odt", {{"rent 900"}, {"rent 950"}});
    // Two differing drafts for each type. Those for png are just a few bytes, the second with more
    // at its end, while the others are real documents.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"png", {"\x89PNG\r\n\x1a\n", "\x89PNG\r\n\x1a\nmore"}},
        {"xlsx", workbooks},
        {"odt", texts},
    };
    for (const auto& [type, drafts] : cases) {
        const std::string name = "plan." + type;
        ann.Write(name, drafts[0]);
        ann.Do({"add", name});
        // The order counts: the first draft is archived, the lock lets Ann change the file, and
        // the second draft then gives the diff something to find. Without a difference there would
        // be no report to refuse.
        ann.Do({"lock", name});
        ann.Write(name, drafts[1]);
        EXPECT_EQ(ann.DiffFails({"diff", "--html", "report.html", name}),
                  "orvane: " + name + ": no report can show the differences of a ." + type +
                      " file; take the revisions out with 'orvane checkout -r REV -o OUT " + name +
                      "' and compare them in a program that opens them\n");
        // The refusal must leave no empty or half-written report behind.
        EXPECT_FALSE(files::Exists(ann.Path("report.html")));
    }
}

}  // namespace
}  // namespace orvane::test
