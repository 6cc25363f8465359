// The note that a rename leaves in the old archive, as the stock `rlog` shows it, and as workstations that reach the
// repository by other paths follow it: the note of this build, and those that earlier builds wrote.

#include <filesystem>
#include <optional>

#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

/// The same folder at a second path, for as long as it lives. Needs root.
class SecondPath {
public:
    SecondPath(const std::string& folder, std::string at) : at_(std::move(at)) {
        std::filesystem::create_directories(at_);
        const ProcessResult mounted = RunProgram({.program = "mount", .arguments = {"--bind", folder, at_}});
        EXPECT_EQ(mounted.status, 0) << "a second path needs root: " << mounted.errors;
    }
    ~SecondPath() { RunProgram({.program = "umount", .arguments = {"-l", at_}}); }
    SecondPath(const SecondPath&) = delete;
    SecondPath& operator=(const SecondPath&) = delete;

private:
    std::string at_;
};

/// Ann reaches the repository at one path, Joe at another: the same folder, mounted twice.
class RenameNotes : public TwoTerminals {
protected:
    void SetUp() override {
        ann.Do({"init", "--repository", sandbox.HostPath("repository"), "--project", "Docs", "--mode", "exclusive"});
        ann.Do({"user", "add", "joe"});
        mounted_.emplace(sandbox.HostPath("repository"), sandbox.HostPath("mounted"));
        ASSERT_EQ(joe.Do({"init", "--repository", sandbox.HostPath("mounted"), "--project", "Docs"}),
                  Concat("Joined the repository ", sandbox.HostPath("mounted"), "\n", sandbox.HostPath("joe"),
                         " is your work folder of the project Docs\n"));
    }

    std::string Archive(const std::string& name) const { return sandbox.HostPath("repository/Docs/" + name + ",v"); }
    /// The log message of the revision that ended the archive, as the stock `rlog` gives it.
    std::string StockNote(const std::string& name) const {
        const std::string log = RunProgram({.program = "rlog", .arguments = {"-r1.1", Archive(name)}}).output;
        const std::size_t date = log.find("\ndate: ");
        const std::size_t start = date == std::string::npos ? date : log.find('\n', date + 1);
        if (start == std::string::npos) return "<no revision 1.1>";
        return log.substr(start + 1, log.find('\n', start + 1) - start - 1);
    }
    /// Writes over the note as an earlier build wrote it: the new archive by the Windows path at which `repository`
    /// reached it.
    void NoteAsEarlierBuilds(const std::string& name, const std::string& repository, const std::string& newName) const {
        const std::string note = Concat("Outdated (renamed to '", repository, "\\Docs\\", newName, ",v').");
        const ProcessResult changed =
            RunProgram({.program = "rcs", .arguments = {"-q", "-m1.1:" + note, Archive(name)}});
        ASSERT_EQ(changed.status, 0) << changed.errors;
        ASSERT_EQ(StockNote(name), note);
    }

    std::optional<SecondPath> mounted_;
};

TEST_F(RenameNotes, NameTheNewDocumentAsSeenFromTheOldOnesFolderAndAreFollowedFromAnyPath) {
    for (const char* name : {"a.txt", "c.txt", "sub/s.txt"}) ann.Write(name, Concat(name, "\n"));
    ann.Do({"add", "."});
    joe.Do({"checkout", "."});
    EXPECT_EQ(ann.Do({"rename", "a.txt", "b.txt"}), "a.txt: renamed to b.txt\n");
    EXPECT_EQ(ann.Do({"rename", "c.txt", "sub/d.txt"}), "c.txt: renamed to sub/d.txt\n");
    EXPECT_EQ(ann.Do({"rename", "sub/s.txt", "t.txt"}), "sub/s.txt: renamed to t.txt\n");

    EXPECT_EQ(StockNote("a.txt"), "Outdated (renamed to 'b.txt').");
    EXPECT_EQ(StockNote("c.txt"), "Outdated (renamed to 'sub/d.txt').");
    EXPECT_EQ(StockNote("sub/s.txt"), "Outdated (renamed to '../t.txt').");

    EXPECT_EQ(joe.Do({"status"}), "Deleted; renamed to b.txt\t1.1\ta.txt\n"
                                  "New\t1.0\tb.txt\n"
                                  "Deleted; renamed to sub/d.txt\t1.1\tc.txt\n"
                                  "New\t1.0\tt.txt\n"
                                  "New\t1.0\tsub/d.txt\n"
                                  "Deleted; renamed to t.txt\t1.1\tsub/s.txt\n");
    EXPECT_THAT(joe.In("sub", {"log", "s.txt"}), testing::HasSubstr("\n    Outdated (renamed to '../t.txt').\n"));
    EXPECT_EQ(joe.Do({"checkout", "."}), "a.txt: renamed to b.txt; the copy here went with it\n"
                                         "b.txt: checked out 1.0\n"
                                         "c.txt: renamed to sub/d.txt; the copy here went with it\n"
                                         "t.txt: checked out 1.0\n"
                                         "sub/d.txt: checked out 1.0\n"
                                         "sub/s.txt: renamed to t.txt; the copy here went with it\n");
    EXPECT_EQ(joe.Read("sub/d.txt"), "c.txt\n");
}

TEST_F(RenameNotes, OfEarlierBuildsAreFollowedFromAnyPathAndToldInTheNewWords) {
    for (const char* name : {"a.txt", "sub/s.txt"}) ann.Write(name, Concat(name, "\n"));
    ann.Do({"add", "."});
    joe.Do({"checkout", "."});
    ann.Do({"rename", "a.txt", "b.txt"});
    ann.Do({"rename", "sub/s.txt", "sub/t.txt"});
    // One by Ann at her path, one by a workstation that reached the repository where nothing is now.
    NoteAsEarlierBuilds("a.txt", sandbox.Path("repository"), "b.txt");
    NoteAsEarlierBuilds("sub/s.txt", "Z:\\srv\\moved away\\repository", "sub\\t.txt");

    const std::string status = "Deleted; renamed to b.txt\t1.1\ta.txt\n"
                               "New\t1.0\tb.txt\n"
                               "Deleted; renamed to sub/t.txt\t1.1\tsub/s.txt\n"
                               "New\t1.0\tsub/t.txt\n";
    EXPECT_EQ(joe.Do({"status"}), status);
    EXPECT_EQ(joe.Refused({"lock", "sub/s.txt"}),
              "orvane: sub/s.txt: renamed to sub/t.txt; 'orvane checkout sub/t.txt' brings it\n");
    EXPECT_THAT(joe.Do({"log", "a.txt"}), testing::StartsWith("1.1\t"));
    EXPECT_THAT(joe.Do({"log", "a.txt"}), testing::HasSubstr("\n    Outdated (renamed to 'b.txt').\n"));
    EXPECT_THAT(joe.In("sub", {"log", "s.txt"}), testing::HasSubstr("\n    Outdated (renamed to 't.txt').\n"));
    EXPECT_EQ(joe.Do({"checkout", "."}), "a.txt: renamed to b.txt; the copy here went with it\n"
                                         "b.txt: checked out 1.0\n"
                                         "sub/s.txt: renamed to sub/t.txt; the copy here went with it\n"
                                         "sub/t.txt: checked out 1.0\n");
    ann.Do({"checkout", "."});
    EXPECT_EQ(ann.Do({"status"}), "Archived\t1.0\tb.txt\nArchived\t1.0\tsub/t.txt\n");
}

}  // namespace
}  // namespace orvane::test
