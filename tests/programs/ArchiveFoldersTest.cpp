// Where `orvane init` keeps a new project's archives: in a folder of the repository named after the project, never in
// one named after the work folder of whoever made it.

#include <filesystem>

#include <gmock/gmock.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

class ArchiveFolders : public TwoTerminals {
protected:
    /// `init` of a new project in a folder of Ann's, and an added document there.
    void Create(const std::string& project, const std::string& folder) const {
        const std::string created = fs::exists(Repository()) ? "" : "Created the repository " + Repository() + "\n";
        EXPECT_EQ(ann.Do({"init", "--repository", Repository(), "--project", project, ToSlashes(folder)}),
                  Concat(created, sandbox.HostPath("ann/" + ToSlashes(folder)), " is your work folder of the project ",
                         project, "\n"));
        ann.Write(folder + "\\lease.txt", "rent 900\n");
        EXPECT_EQ(ann.In(folder, {"add", "lease.txt"}), "lease.txt: added as 1.0\n");
    }
    std::string Repository() const { return sandbox.HostPath("repository"); }
    /// The folders of the repository that hold archives, below it.
    std::vector<std::string> FoldersOfArchives() const {
        std::vector<std::string> folders;
        for (const auto& entry : fs::recursive_directory_iterator(Repository())) {
            if (entry.path().filename() == "lease.txt,v") {
                folders.push_back(fs::relative(entry.path().parent_path(), Repository()).string());
            }
        }
        std::ranges::sort(folders);
        return folders;
    }
    ProcessResult Stock(const std::string& program, const std::vector<std::string>& options) const {
        return RunProgram({.program = program, .arguments = options});
    }
};

TEST_F(ArchiveFolders, ANewProjectKeepsThemInAFolderNamedAfterItThatStockToolsRead) {
    Create("Contracts", "contracts");
    const std::string archive = Repository() + "/Contracts/lease.txt,v";
    EXPECT_THAT(FoldersOfArchives(), ElementsAre("Contracts"));
    EXPECT_THAT(Stock("rlog", {archive}).output, HasSubstr("RCS file: " + archive));
    EXPECT_EQ(Stock("co", {"-q", "-p1.0", archive}).output, "rent 900\n");
    // No folder of the repository is named after a drive or a user's home.
    for (const auto& entry : fs::directory_iterator(Repository())) {
        if (entry.is_directory()) {
            EXPECT_THAT(entry.path().filename().string(), testing::AnyOf("Contracts", "Recycled"));
        }
    }

    // Joe joins it as he would any other, in a folder of his own, and every path he is shown is under it.
    ann.Do({"user", "add", "joe"});
    joe.Do({"init", "--repository", Repository(), "--project", "Contracts", "leases"});
    EXPECT_EQ(joe.In("leases", {"checkout", "lease.txt"}), "lease.txt: checked out 1.0\n");
    EXPECT_EQ(ann.In("contracts", {"lock", "lease.txt"}), "lease.txt: locked 1.0\n");
    EXPECT_THAT(Stock("rlog", {archive}).output, HasSubstr("\tann: 1.0"));
    fs::permissions(archive, fs::perms::owner_write, fs::perm_options::add);
    fs::resize_file(archive, 60);
    const ProcessResult status = joe.RunIn("leases", {"status", "lease.txt"});
    EXPECT_EQ(status.status, 1);
    EXPECT_THAT(status.errors, HasSubstr("lease.txt: its archive " + archive + " cannot be read"));
}

TEST_F(ArchiveFolders, ANameThatNoFolderCanCarryOrThatIsTakenInAnyCaseGetsAFolderOfItsOwn) {
    // In creation order: the project, its work folder, and the folder of the repository that it gets.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"Leases: 2026/27 *draft*", "a", "Leases_ 2026_27 _draft_"},
        {"leases_ 2026_27 _DRAFT_", "b", "leases_ 2026_27 _DRAFT__0"},  // the same folder, but for case
        {"Recycled", "c", "Recycled_0"},                                // the repository's own folder
        {"ORVANE.bak", "d", "ORVANE.bak_0"},                            // a name of the repository's own files
        {"..", "e", "__"},
        {"Z", "f", "Z_0"},  // a drive's name
        {"7", "g", "7_0"},
        {"Annex", "a\\annex", "Leases_ 2026_27 _draft_/annex"},  // below another project's work folder
    };
    std::vector<std::string> expected;
    for (const auto& [project, folder, archives] : cases) {
        Create(project, folder);
        expected.push_back(archives);
    }
    std::ranges::sort(expected);
    EXPECT_EQ(FoldersOfArchives(), expected);
    EXPECT_EQ(ann.In("a\\annex", {"status"}), "Archived\t1.0\tlease.txt\n");
    EXPECT_EQ(ann.In("b", {"status"}), "Archived\t1.0\tlease.txt\n");
}

TEST_F(ArchiveFolders, AProjectNamedAsADriveHoldsNoFolderButItsOwn) {
    Create("Z", "z");
    ann.Do({"user", "add", "joe"});
    // Joe makes a project of his own, beside Z, and a folder of his that is no work folder stays none.
    joe.Do({"init", "--repository", Repository(), "--project", "Docs", "docs"});
    joe.Write("elsewhere\\n.txt", "note\n");
    const ProcessResult outside = joe.RunIn("elsewhere", {"status"});
    EXPECT_EQ(outside.status, 1);
    EXPECT_EQ(outside.output, "");
    EXPECT_EQ(outside.errors, "orvane: .: not in a work folder of any project; see 'orvane init'\n");
    joe.Write("docs\\j.txt", "joe\n");
    EXPECT_EQ(joe.In("docs", {"add", "j.txt"}), "j.txt: added as 1.0\n");
    EXPECT_TRUE(fs::exists(Repository() + "/Docs/j.txt,v"));
    EXPECT_EQ(ann.In("z", {"status"}), "Archived\t1.0\tlease.txt\n");
}

}  // namespace
}  // namespace orvane::test
