// What the user is told when a stored file is damaged or a change cannot be made: which file, in host paths, and why.

#include <filesystem>

#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "tests/programs/TwoTerminals.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class Messages : public TwoTerminals {
protected:
    /// The host path of the archive of a file of ann's.
    std::string ArchiveOf(const std::string& name) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("repository"))) {
            if (entry.path().filename() == name + ",v") return entry.path().string();
        }
        ADD_FAILURE() << "no archive of " << name;
        return {};
    }

    /// Overwrites a file of the repository or a home with `bytes`, even a read-only one.
    static void Damage(const std::string& hostPath, std::string_view bytes) {
        std::filesystem::permissions(hostPath, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
        Put(FromHostPath(hostPath), bytes);
    }
};

TEST_F(Messages, AnArchiveThatCannotBeReadFailsEveryVerbThatNeedsItAndIsNamed) {
    Start();
    ann.Write("notes.txt", "kept\n");
    ann.Write("plan.txt", "one\n");
    ann.Do({"add", "notes.txt", "plan.txt"});
    const std::string archive = ArchiveOf("plan.txt");
    Damage(archive, Content(FromHostPath(archive)).substr(0, 100));

    const ProcessResult status = ann.Run({"status"});
    EXPECT_EQ(status.status, 1);
    EXPECT_THAT(status.output, HasSubstr("Archived\t1.0\tnotes.txt"));
    EXPECT_THAT(status.output, HasSubstr("Unknown\t\tplan.txt"));
    EXPECT_THAT(status.errors, HasSubstr("plan.txt: its archive " + archive + " cannot be read: "));
    for (const char* verb : {"lock", "log", "checkout", "status"}) {
        EXPECT_THAT(ann.Refused({verb, "plan.txt"}), HasSubstr("its archive " + archive + " cannot be read: ")) << verb;
    }
    EXPECT_EQ(ann.Do({"status", "notes.txt"}), "Archived\t1.0\tnotes.txt\n");
}

}  // namespace
}  // namespace orvane::test
