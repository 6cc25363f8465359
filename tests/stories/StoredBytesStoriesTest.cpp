// What a user gives is what is stored and handed back: odd line ends, keywords and log messages, and binary archives
// that stock tools made, which those tools go on reading.

#include <filesystem>

#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

class StoredBytes : public ThreeWorkstations, public testing::WithParamInterface<const char*> {
protected:
    /// Checks in a new revision of one of Ann's documents.
    void Edit(std::string_view name, std::string_view bytes) {
        ann.Do({"lock", std::string(name)});
        CheckIn(ann, name, bytes);
    }

    /// Runs a stock program in `folder`; its output, or "FAILED" and what it said.
    static std::string Stock(std::string_view folder, const std::string& program, std::vector<std::string> arguments) {
        const ProcessResult result = RunProgram({.program = program,
                                                 .arguments = std::move(arguments),
                                                 .folder = FromHostPath(folder),
                                                 .environment = {{"LOGNAME", "ann"}, {"RCSINIT", std::nullopt}}});
        return result.Succeeded() ? result.output : "FAILED " + result.errors;
    }
};

// A project keeps work files with LF, and stores LF: each CR LF loses its CR, in the work file and in every revision
// alike. CR CR LF and a CR before no LF are text of their own and stay, wherever they are.
TEST_P(StoredBytes, ACrBeforeACrLfAndALoneCrStayInTheWorkFileAndEveryRevision) {
    Start(GetParam());
    const std::string given = "a\r\r\nb\rc\r\nd\n\r";
    const std::string kept = "a\r\r\nb\rc\nd\n\r";
    ann.Write("c.txt", given);
    EXPECT_EQ(ann.Do({"add", "c.txt"}), "c.txt: added as 1.0\n");
    Note("c.txt", "1.0", kept);
    EXPECT_EQ(StockCo("c.txt", "1.0"), kept);
    EXPECT_EQ(ann.Read("c.txt"), kept);
    EXPECT_EQ(StatusOf(ann, "c.txt"), "Archived\t1.0");

    ann.Do({"lock", "c.txt"});
    ann.Write("c.txt", given + "e\r\n");
    EXPECT_EQ(ann.Do({"checkin", "-m", "more", "c.txt"}), "c.txt: checked in as 1.1\n");
    Note("c.txt", "1.1", kept + "e\n");
    EXPECT_EQ(ann.Read("c.txt"), kept + "e\n");
    EXPECT_EQ(StatusOf(ann, "c.txt"), "Archived\t1.1");
    Edit("c.txt", "\r\r\n" + kept + "f\r\r\n");

    joe.Do({"checkout", "c.txt"});
    EXPECT_EQ(joe.Read("c.txt"), "\r\r\n" + kept + "f\r\r\n");
    EXPECT_EQ(StatusOf(joe, "c.txt"), "Archived\t1.2");
    ExpectEveryRevision(kim, "c.txt");
}

// A merge keeps each line's end as the work file has it, though its first line ends CR CR LF.
TEST_P(StoredBytes, AMergeKeepsTheLineEndsOfAWorkFileThatBeginsWithCrCrLf) {
    Start(GetParam());
    const std::string given = "top\r\r\nmid\nx\nbottom\n";
    ann.Write("c.txt", given);
    ann.Do({"add", "c.txt"});
    joe.Do({"checkout", "c.txt"});
    Edit("c.txt", "ann line\n" + given);
    joe.Write("c.txt", given + "joe line\n");
    EXPECT_EQ(joe.Do({"merge", "c.txt"}), "c.txt: merged 1.1\n");
    EXPECT_EQ(joe.Read("c.txt"), "ann line\n" + given + "joe line\n");
}

// Stock tools keep a CR of a log message, and so does a check-in.
TEST_P(StoredBytes, ALogMessageIsStoredWithItsCrs) {
    Start(GetParam());
    ann.Write("plan.txt", "one\n");
    ann.Do({"add", "plan.txt"});
    ann.Do({"lock", "plan.txt"});
    ann.Write("plan.txt", "two\n");
    ann.Do({"checkin", "-m", "first\rsecond\r\nthird", "plan.txt"});
    EXPECT_THAT(StockRlog("plan.txt"), HasSubstr("\nfirst\rsecond\r\nthird\n-----"));
}

// An archive that stock `ci` or `cvs` made for a binary holds each revision whole. Orvane's check-ins keep it so, and
// the stock tools go on handing out every revision.
TEST_P(StoredBytes, ABinaryArchiveThatStockToolsMadeStaysReadableByThem) {
    Start(GetParam());
    const std::string first = "bin\0ary\r\n\xff"s;
    const std::string second = first + "more\0\n"s;
    const std::string third = "\r\n\0"s + second;
    ann.Write("made by ci.bin", first);
    ann.Write("made by cvs.bin", first);

    // Made by the stock programs, where this project keeps its archives.
    const std::string folder = std::filesystem::path(Archive("x")).parent_path();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(OnHost(ann.Path("made by ci.bin")), folder + "/made by ci.bin");
    ASSERT_EQ(Stock(folder, "rcs", {"-q", "-i", "-kb", "-t-", "made by ci.bin,v"}), "");
    ASSERT_EQ(Stock(folder, "ci", {"-q", "-u", "-mfirst", "made by ci.bin", "made by ci.bin,v"}), "");
    const std::string cvsRoot = OnHost(repository.Path("cvs"));
    const std::string cvsWork = OnHost(repository.Path("cvs-work"));
    std::filesystem::create_directories(cvsRoot + "/docs");
    std::filesystem::create_directories(cvsWork);
    ASSERT_EQ(Stock(cvsWork, "cvs", {"-Q", "-d", cvsRoot, "init"}), "");
    ASSERT_EQ(Stock(cvsWork, "cvs", {"-Q", "-d", cvsRoot, "checkout", "docs"}), "");
    std::filesystem::copy_file(OnHost(ann.Path("made by cvs.bin")), cvsWork + "/docs/made by cvs.bin");
    ASSERT_EQ(Stock(cvsWork + "/docs", "cvs", {"-Q", "-d", cvsRoot, "add", "-kb", "made by cvs.bin"}), "");
    ASSERT_EQ(Stock(cvsWork + "/docs", "cvs", {"-Q", "-d", cvsRoot, "commit", "-m", "first"}), "");
    std::filesystem::copy_file(cvsRoot + "/docs/made by cvs.bin,v", folder + "/made by cvs.bin,v");

    for (const std::string name : {"made by ci.bin", "made by cvs.bin"}) {
        SCOPED_TRACE(name);
        const std::string number = StockRevisions(name).front();
        Note(name, number, first);
        EXPECT_EQ(StatusOf(ann, name), "Archived\t" + number);
        Edit(name, second);
        Edit(name, third);
        EXPECT_FALSE(std::filesystem::exists(Archive(name) + ",f"));
        ExpectEveryRevision(joe, name);
        joe.Do({"checkout", name});
        EXPECT_EQ(joe.Read(name), third);
        EXPECT_EQ(StatusOf(joe, name), "Archived\t" + StockRevisions(name).front());
    }
    // And CVS hands out the head that Orvane checked in.
    std::filesystem::copy_file(folder + "/made by cvs.bin,v", cvsRoot + "/docs/made by cvs.bin,v",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(Stock(cvsWork, "cvs", {"-Q", "-d", cvsRoot, "checkout", "-p", "docs/made by cvs.bin"}) == third);
}

// A binary archive of Orvane's own keeps its content in its side folder. Without it, that is said, naming the folder:
// the status calls the archive unreadable, no lock is taken for edits that could not be checked in, and no revision
// is stored whole beside the descriptors of the others.
TEST_P(StoredBytes, ABinaryArchiveThatLostItsSideFolderIsNamedAndGetsNoWholeRevision) {
    Start(GetParam());
    ann.Write("p.png", RandomBytes(3000, 1));
    ann.Do({"add", "p.png"});
    Note("p.png", "1.0", RandomBytes(3000, 1));
    Edit("p.png", RandomBytes(3000, 2));
    const std::string folder = Archive("p.png") + ",f";
    ASSERT_TRUE(std::filesystem::exists(folder));
    std::filesystem::rename(folder, repository.HostPath("moved away"));

    const std::string gone = Concat("its head revision 1.1 cannot be read back whole: the folder '", folder,
                                    "' that keeps the content of the revisions is missing; put it back, from a backup "
                                    "if need be\n");
    EXPECT_EQ(joe.Apart({"status", "p.png"}), (Said{"Unknown\t1.1\tp.png\n", "orvane: p.png: " + gone, 1}));
    EXPECT_EQ(joe.Apart({"lock", "p.png"}), (Said{"", "orvane: p.png: cannot be locked: " + gone, 1}));
    EXPECT_EQ(StockLocker("p.png"), "");

    // A lock taken before it went cannot help it.
    std::filesystem::rename(repository.HostPath("moved away"), folder);
    ann.Do({"lock", "p.png"});
    std::filesystem::rename(folder, repository.HostPath("moved away"));
    const std::string missing = Concat("' keep their content in the folder '", folder, "', which is missing");
    ann.Write("p.png", RandomBytes(3000, 3));
    const Said refused = ann.Apart({"checkin", "-m", "three", "p.png"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_THAT(refused.err, HasSubstr(missing)) << refused;
    EXPECT_EQ(StockRevisions("p.png"), (std::vector<std::string>{"1.1", "1.0"}));
    const Said unread = joe.Apart({"checkout", "-r", "1.0", "-o", "old.png", "p.png"});
    EXPECT_EQ(unread.status, 1);
    EXPECT_THAT(unread.err, HasSubstr(missing)) << unread;

    // Put back, it serves again.
    std::filesystem::rename(repository.HostPath("moved away"), folder);
    EXPECT_EQ(ann.Do({"checkin", "-m", "three", "p.png"}), "p.png: checked in as 1.2\n");
    Note("p.png", "1.2", RandomBytes(3000, 3));
    ExpectEveryRevision(joe, "p.png", false);
}

// The values of keywords are Orvane's to write: a work file that differs from its revision only in them, as the last
// check-in or check-out wrote them, is untouched. A lock given back leaves its name in "$Locker$".
TEST_P(StoredBytes, KeywordValuesThatTheLockLeftBehindAreNoEdit) {
    Start(GetParam());
    ann.Write("k.txt", "Top $Locker$\n$Log$\nbody\n");
    ann.Do({"add", "k.txt"});
    ann.Do({"lock", "k.txt"});
    ann.Write("k.txt", ann.Read("k.txt") + "trunk\n");
    EXPECT_EQ(ann.Do({"checkin", "-l", "-m", "second", "k.txt"}), "k.txt: checked in as 1.1\n");
    EXPECT_THAT(ann.Read("k.txt"), HasSubstr("$Locker: ann $"));
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Locked\t1.1");
    EXPECT_EQ(ann.Do({"unlock", "k.txt"}), "k.txt: unlocked\n");
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Archived\t1.1");
    EXPECT_EQ(ann.Do({"checkin", "-m", "again", "k.txt"}), "k.txt: unchanged\n");
    EXPECT_EQ(ann.Do({"lock", "k.txt"}), "k.txt: locked 1.1\n");
    EXPECT_EQ(ann.Do({"unlock", "k.txt"}), "k.txt: unlocked\n");

    // On a branch the same, and the trunk's text comes back when the user goes back to it.
    ann.Do({"branch", "Draft"});
    ann.Do({"switch", "Draft"});
    ann.Do({"lock", "k.txt"});
    ann.Write("k.txt", ann.Read("k.txt") + "draft\n");
    EXPECT_THAT(ann.Do({"checkin", "-l", "-m", "draft", "k.txt"}), HasSubstr("k.txt: checked in as 1.1."));
    EXPECT_EQ(ann.Do({"unlock", "k.txt"}), "k.txt: unlocked\n");
    EXPECT_THAT(StatusOf(ann, "k.txt"), HasSubstr("Archived\t1.1."));
    EXPECT_EQ(ann.Do({"switch", "trunk"}), "on the trunk\n");
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Archived\t1.1");
    EXPECT_THAT(ann.Read("k.txt"), testing::Not(HasSubstr("draft")));
    EXPECT_EQ(ann.Do({"lock", "k.txt"}), "k.txt: locked 1.1\n");

    // An edit beside the keywords is still one.
    ann.Write("k.txt", ann.Read("k.txt") + "edit\n");
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Modified\t1.1");
}

// A new branch's first revision is made from its base as checked out, keywords expanded; a work file that holds that
// base holds the branch's text but for the values that the check-out would write.
TEST_P(StoredBytes, AnUntouchedLogKeywordIsNoEditOnANewBranch) {
    Start(GetParam());
    ann.Write("k.txt", "Top\n$Log$\nbody\n");
    ann.Do({"add", "k.txt"});
    Edit("k.txt", ann.Read("k.txt") + "more\n");
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Archived\t1.1");
    ann.Do({"branch", "Draft"});
    EXPECT_EQ(ann.Do({"switch", "Draft"}), "on branch Draft\n");
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Archived\t1.1.1.0");
    ann.Do({"lock", "k.txt"});
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Locked\t1.1.1.0");
    EXPECT_EQ(ann.Do({"checkin", "-m", "again", "k.txt"}), "k.txt: unchanged\n");
    EXPECT_EQ(StockRevisions("k.txt").size(), 3U) << StockRlog("k.txt");

    ann.Do({"lock", "k.txt"});
    ann.Write("k.txt", ann.Read("k.txt") + "draft\n");
    EXPECT_EQ(StatusOf(ann, "k.txt"), "Modified\t1.1.1.0");
}

INSTANTIATE_TEST_SUITE_P(Modes, StoredBytes, testing::Values("single", "exclusive", "concurrent"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvane::test
