// What a user of other command-line programs takes for granted.

#include <filesystem>
#include <fstream>

#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using Habits = TwoTerminals;

TEST_F(Habits, MistypedWordsAreNamedForWhatTheyAre) {
    const ProcessResult version = ann.Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_THAT(version.output, testing::MatchesRegex("orvane [0-9]+\\.[0-9]+\\.[0-9]+\n"));

    // A wrong command line ends with status 2 and one line on the error output. A command of two
    // words is named by both, and an option given as --admin=yes is named without its value.
    const std::pair<Shell::Words, std::string> cases[] = {
        {{"frobnicate", "a.txt"}, "orvane: 'frobnicate' is not an orvane command; see 'orvane --help'\n"},
        {{"user", "remove", "joe"}, "orvane: 'user remove' is not an orvane command; see 'orvane --help'\n"},
        {{"add", "--frob"}, "orvane: add: unknown option --frob; see 'orvane add --help'\n"},
        {{"checkin", "-q", "-m", "x", "a.txt"}, "orvane: checkin: unknown option -q; see 'orvane checkin --help'\n"},
        {{"user", "add", "--admin=yes", "joe"},
         "orvane: user add: unknown option --admin; see 'orvane user add --help'\n"},
    };
    for (const auto& [words, message] : cases) {
        const ProcessResult result = ann.Run(words);
        EXPECT_EQ(result.status, 2) << testing::PrintToString(words);
        EXPECT_EQ(result.errors, message);
    }
}

TEST_F(Habits, ADashedNameAfterTheEndOfOptionsIsAFile) {
    Start();
    ann.Write("--", "dashes\n");
    // The first "--" ends the options, so the second one can only be a file name.
    EXPECT_EQ(ann.Do({"add", "--", "--"}), "--: added as 1.0\n");
    EXPECT_EQ(ann.Do({"status", "--", "--"}), "Archived\t1.0\t--\n");
}

TEST_F(Habits, DiffTellsByItsStatusWhetherThereAreDifferences) {
    Start();
    Share("plan.txt", "one\n");
    // The statuses are those of the stock diff: 0 for no differences, 1 for some, 2 for trouble
    // such as an unknown file or revision. Writing an HTML report does not change them.
    EXPECT_EQ(ann.Run({"diff", "plan.txt"}).status, 0);
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "one\ntwo\n");
    const ProcessResult differ = ann.Run({"diff", "plan.txt"});
    EXPECT_EQ(differ.status, 1);
    EXPECT_EQ(differ.output, "1a2\n> two\n");
    EXPECT_EQ(ann.Run({"diff", "--html", "report.html", "plan.txt"}).status, 1);
    EXPECT_EQ(ann.Run({"diff", "typo.txt"}).status, 2);
    EXPECT_EQ(ann.Run({"diff", "-r", "9.9", "plan.txt"}).status, 2);
}

TEST_F(Habits, ANameThatCannotBeStoredIsRefusedAsSuch) {
    Start();
    const std::pair<std::string, std::string> cases[] = {
        {"a\\b.txt", "orvane: a\\b.txt: a name with a backslash cannot be stored; a backslash separates folders\n"},
        {"line\nbreak.txt",
         "orvane: line\\x0abreak.txt: a name with a line break or another control character cannot be stored\n"},
    };
    for (const auto& [name, message] : cases) {
        // The name is appended after HostPath has done its work, so that its backslash stays a
        // character of the name instead of separating folders.
        std::ofstream(sandbox.HostPath("ann/") + name) << "text\n";
        const ProcessResult result = ann.Run({"add", name});
        EXPECT_EQ(result.status, 1);
        // The line break is shown as \x0a, which keeps the message on one line.
        EXPECT_EQ(result.errors, message);
    }
}

// Whatever the reason, each name that a walk has to leave out is told once, and the exit status says so.
TEST_F(Habits, AFolderWalkNamesEachNameThatItCannotStoreOnceAndFails) {
    Start();
    ann.Write("plan.txt", "plan\n");
    files::CreateDirectory(ann.Path("sub"));
    for (const char* name : {"a\\b.txt", "sub/tab\t.txt", "sub/c\\d"})
        std::ofstream(sandbox.HostPath("ann/") + name) << "x\n";
    const std::string leftOut =
        "orvane: a\\b.txt: a name with a backslash cannot be stored; a backslash separates folders\n"
        "orvane: sub/tab\\x09.txt: a name with a line break or another control character cannot be stored\n"
        "orvane: sub/c\\d: a name with a backslash cannot be stored; a backslash separates folders\n";
    // The order matters: add creates the archive that status and checkout then report on. Each
    // walk still handles plan.txt before it ends with status 1.
    const std::pair<Shell::Words, std::string> walks[] = {
        {{"add", "."}, "plan.txt: added as 1.0\n"},
        {{"status"}, "Archived\t1.0\tplan.txt\n"},
        {{"checkout", "."}, "plan.txt: checked out 1.0\n"},
    };
    for (const auto& [words, output] : walks) {
        // The file is deleted so that checkout has something to fetch and print.
        if (words.front() == "checkout") {
            ASSERT_TRUE(files::ForceDelete(ann.Path("plan.txt")));
        }
        const ProcessResult result = ann.Run(words);
        EXPECT_EQ(result.status, 1) << words.front();
        EXPECT_EQ(result.output, output) << words.front();
        EXPECT_EQ(result.errors, leftOut) << words.front();
    }
}

TEST_F(Habits, ADashAsOutputIsStandardOutput) {
    Start();
    // The length of 8 is given because the text holds a zero byte. A line end, a control character
    // and 3000 bytes of 0xff would reveal any conversion on the way to standard output.
    const std::string logo = std::string("PNG\0\r\n\x1a\n", 8) + std::string(3000, '\xff');
    ann.Write("logo.png", logo);
    Share("plan.txt", "rent 900\n");
    ann.Do({"add", "logo.png"});
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "rent 950\n");
    ann.Do({"checkin", "-m", "raise", "plan.txt"});

    const std::pair<Shell::Words, std::string> cases[] = {
        {{"checkout", "-r", "1.0", "-o", "-", "plan.txt"}, "rent 900\n"},
        {{"checkout", "-o", "-", "plan.txt"}, "rent 950\n"},
        {{"checkout", "-o", "-", "logo.png"}, logo},
    };
    for (const auto& [words, output] : cases) {
        const ProcessResult result = joe.Run(words);
        EXPECT_EQ(result.status, 0);
        // The comparison happens inside EXPECT_TRUE so that a failure prints the command instead
        // of thousands of raw bytes.
        EXPECT_TRUE(result.output == output) << testing::PrintToString(words);
        EXPECT_EQ(result.errors, "");
    }
    const ProcessResult missing = joe.Run({"checkout", "-r", "1.9", "-o", "-", "plan.txt"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(missing.errors,
              "orvane: plan.txt: has no revision 1.9; 'orvane log plan.txt' lists the revisions it has\n");
    // The dash must not be taken for a file name, and Joe's own copy stays at 1.0 although newer
    // text was printed.
    EXPECT_FALSE(files::Exists(joe.Path("-")));
    EXPECT_EQ(joe.Read("plan.txt"), "rent 900\n");
}

TEST_F(Habits, CheckInWithoutAMessageOpensTheEditorOnATerminal) {
    Start();
    Share("plan.txt", "one\n");
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "two\n");
    const std::string editor = sandbox.HostPath("editor");
    // The script writes a message only if the text it is given lists plan.txt in a comment line.
    // The message in the log below therefore proves both that the editor ran and that it was shown
    // which file is being checked in.
    Put(sandbox.Path("editor"),
        "#!/bin/sh\ngrep -q '#   plan.txt' \"$1\" && printf 'Written in the editor\\n' >\"$1\"\n");
    ASSERT_TRUE(RunProgram({"chmod", {"+x", editor}}).Succeeded());

    const ProcessResult typed = ann.AtKeyboard({}, {"checkin", "plan.txt"}, {{"VISUAL", {}}, {"EDITOR", editor}});
    EXPECT_THAT(typed.output, EndsWith("plan.txt: checked in as 1.1\r\n\nexit 0\n"));
    EXPECT_THAT(ann.Do({"log", "plan.txt"}), HasSubstr("Written in the editor"));

    // An editor that leaves the message empty checks nothing in; without a terminal nobody is asked.
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "three\n");
    // The program "true" succeeds without touching the file, so the message stays empty and the
    // document remains locked and edited for the next check-in.
    const ProcessResult empty = ann.AtKeyboard({}, {"checkin", "plan.txt"}, {{"VISUAL", "true"}});
    EXPECT_THAT(empty.output, HasSubstr("the log message is empty; nothing was checked in"));
    EXPECT_THAT(empty.output, EndsWith("exit 1\n"));
    EXPECT_EQ(ann.Do({"checkin", "plan.txt"}), "plan.txt: checked in as 1.2\n");
}

TEST_F(Habits, CtrlCAtAQuestionEndsTheCommandAndNamesWhatWasNotReached) {
    Start();
    ann.Write("sub\\a.txt", "a\n");
    ann.Write("b.txt", "b\n");
    ann.Do({"add", "sub/a.txt", "b.txt"});
    // A file stands where the folder has to be made.
    joe.Write("sub", "");
    // The question comes up at sub/a.txt, the first name given, and \x03 is what Ctrl-C sends. The
    // names after it are listed as not reached, and 130 is 128 plus the number of the interrupt
    // signal, 2.
    const ProcessResult result = joe.AtKeyboard({"--expect", "Would you like to continue?", "--send", "\\x03"},
                                                {"checkout", "sub/a.txt", "b.txt"});
    EXPECT_THAT(result.output, HasSubstr("orvane: interrupted; not reached: b.txt\r\n"));
    EXPECT_THAT(result.output, EndsWith("exit 130\n"));
    EXPECT_FALSE(files::Exists(joe.Path("b.txt")));
}

TEST_F(Habits, CtrlCInAFolderWalkNamesTheFilesAndFoldersNotReached) {
    Start();
    ann.Write("b.txt", "b\n");
    ann.Do({"add", "b.txt"});
    for (const char* name : {"d.txt", "a\\x.txt", "a\\y.txt", "c\\z.txt", "c\\e\\w.txt"}) ann.Write(name, "new\n");
    // A file stands where the archives of the folder "a" have to go, so adding them asks whether to go on.
    std::string archives;
    // The folder of the archives is found through the archive of b.txt, so the test does not
    // depend on how the repository names it.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("repository"))) {
        if (entry.path().filename() == "b.txt,v") archives = entry.path().parent_path();
    }
    ASSERT_FALSE(archives.empty());
    std::ofstream(archives + "/a") << "";
    const ProcessResult result =
        ann.AtKeyboard({"--expect", "Would you like to continue?", "--send", "\\x03"}, {"add", "."});
    // Files come before subfolders, and nothing has been added when the question appears, so even
    // b.txt and d.txt are listed. The folder "a" had been read and its files are named one by one;
    // "c" had not, so it is summed up, with "c/e" included.
    EXPECT_THAT(result.output,
                HasSubstr("orvane: interrupted; not reached: b.txt, d.txt, a/x.txt, a/y.txt, all in c/\r\n"));
    EXPECT_THAT(result.output, EndsWith("exit 130\n"));
    // The question is asked once: the user has already said to stop.
    EXPECT_EQ(result.output.find("Would you like"), result.output.rfind("Would you like"));
    // Status confirms that the list was true: d.txt, which comes before the folder "a", was not
    // added either.
    EXPECT_EQ(ann.Do({"status", "d.txt", "c/z.txt"}), "Not In Archive\t\td.txt\nNot In Archive\t\tc/z.txt\n");
}

// A pipe closed by the program that reads, as `| head -1` closes it, ends the command as the shell expects, and is no
// interruption by the user: nothing more is said.
TEST_F(Habits, APipeClosedByItsReaderEndsTheCommandWithoutAWord) {
    Start();
    // So many long names fill the output's buffer, whose first write then meets a closed pipe, long before the end.
    for (int number = 0; number < 200; ++number) {
        // Each path has 5 + 3 + 100 + 4 = 112 characters, so 200 of them give more than 22,000
        // bytes of output.
        ann.Write(Concat("many\\", std::to_string(100 + number), std::string(100, 'x'), ".txt"), "new\n");
    }
    // Opening the pipe for reading and writing on 3 lets the second opening, for output, go ahead
    // without waiting for a reader. Closing 3 then leaves the pipe with no reader. The error text
    // and the status go to files, because standard output is the broken pipe.
    ann.RunInShell(R"(mkfifo ../pipe; exec 3<>../pipe >../pipe 3<&-; "$0" status 2>../errors; echo $? >../status)");
    EXPECT_EQ(Content(sandbox.Path("errors")), "");
    // 141 is 128 plus 13, the number of the signal for a broken pipe.
    EXPECT_EQ(Content(sandbox.Path("status")), "141\n");
}

TEST_F(Habits, ATerminateRequestIsNeverHeldBack) {
    // The command is waiting for a password when signal 15 arrives. It must end at once with 143,
    // which is 128 plus 15, without asking anything further.
    const ProcessResult result =
        ann.AtKeyboard({"--expect", "Password", "--signal", "15"},
                       {"init", "--repository", "ftp://writer@127.0.0.1:9/x", "--project", "F"});
    EXPECT_THAT(result.output, EndsWith("exit 143\n"));
}

}  // namespace
}  // namespace orvane::test
