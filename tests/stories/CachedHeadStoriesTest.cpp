// The copy of each head that a workstation keeps in its cache folder, cut short by a crash or a full disk with its time
// kept: it is found out before anything is decided from it, and made again.

#include <filesystem>

#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

/// How much of each copy is left.
enum class Cut { Emptied, Halved };

/// Cuts every copy in the cache folder of `desk`, as a crash or a full disk leaves it: the name, the time and the mode
/// stay.
void CutCachedCopies(const TestRepository& repository, const Desk& desk, Cut cut) {
    const fs::path cache =
        fs::path(repository.Home(desk.User())) / "drive_c/Local Application Data/Varnholt/Orvane/Cache";
    int copies = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(cache)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".map") continue;
        const fs::file_time_type time = entry.last_write_time();
        const fs::perms mode = entry.status().permissions();
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::resize_file(entry.path(), cut == Cut::Emptied ? 0 : entry.file_size() / 2);
        fs::permissions(entry.path(), mode);
        fs::last_write_time(entry.path(), time);
        ++copies;
    }
    ASSERT_GT(copies, 0) << "nothing in " << cache;
}

class CutCachedHead : public ThreeWorkstations, public testing::WithParamInterface<const char*> {};

TEST_P(CutCachedHead, IsMadeAgainBeforeAnEditOrItsAbsenceIsDecided) {
    Start(GetParam());
    const std::vector<std::string> untouched = {"lease.txt", "logo.png", "offer.docx"};
    ann.Write("lease.txt", "rent 900\n");
    ann.Write("logo.png", RandomBytes(3000, 1));
    ann.Write("offer.docx", OfficeDocuments::Version("docx", 0));
    ann.Write("notes.txt", "call the landlord\n");
    ann.Do({"add", "."});
    for (const std::string& name : untouched) Note(name, "1.0", ann.Read(name));
    Note("notes.txt", "1.0", "call the landlord\n");

    // Cut before the lock, which makes the next status compare each work file with its copy.
    CutCachedCopies(repository, ann, Cut::Emptied);
    for (const std::string& name : untouched) ann.Do({"lock", name});
    ann.Do({"lock", "notes.txt"});
    ann.Write("notes.txt", "");
    for (const std::string& name : untouched) EXPECT_EQ(StatusOf(ann, name), "Locked\t1.0") << name;
    EXPECT_EQ(StatusOf(ann, "notes.txt"), "Modified\t1.0");
    EXPECT_EQ(ann.Do({"checkin", "-m", "done", "notes.txt"}), "notes.txt: checked in as 1.1\n");
    Note("notes.txt", "1.1", "");
    for (const std::string& name : untouched) {
        EXPECT_EQ(ann.Do({"checkin", "-m", "none", name}), name + ": unchanged\n");
        EXPECT_EQ(StockRevisions(name), std::vector<std::string>{"1.0"}) << name;
    }

    // Cut under the lock, where the check-in is the first to look at the copy.
    for (const std::string& name : untouched) ann.Do({"lock", name});
    ann.Do({"lock", "notes.txt"});
    CutCachedCopies(repository, ann, Cut::Halved);
    ann.Write("notes.txt", "");
    EXPECT_EQ(ann.Do({"checkin", "-m", "none", "notes.txt"}), "notes.txt: unchanged\n");
    ann.Write("notes.txt", "call the landlord\n");
    EXPECT_EQ(ann.Do({"checkin", "-m", "back", "notes.txt"}), "notes.txt: checked in as 1.2\n");
    Note("notes.txt", "1.2", "call the landlord\n");
    for (const std::string& name : untouched) {
        EXPECT_EQ(ann.Do({"checkin", "-m", "none", name}), name + ": unchanged\n");
        EXPECT_EQ(StockRevisions(name), std::vector<std::string>{"1.0"}) << name;
        EXPECT_EQ(StockLocker(name), "") << name;
        EXPECT_EQ(StatusOf(ann, name), "Archived\t1.0") << name;
    }
    ExpectEveryRevision(kim, "notes.txt");
    ExpectEveryRevision(kim, "lease.txt");
    ExpectEveryRevision(kim, "logo.png", false);
}

INSTANTIATE_TEST_SUITE_P(Modes, CutCachedHead, testing::Values("exclusive", "single", "concurrent"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace orvane::test
