// Every stored file of a repository, a project and a work folder, damaged in each of four ways, then every verb of
// `orvane`. No command may die by a signal, report success on damaged data or grant more than before, and nothing
// else may be lost.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/faults/Sweep.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TestRepository.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;
using Right = UserGroup::GroupPermissions;
using testing::HasSubstr;

// Serves as a marker: it stands only in Ann's working copy when the snapshot is taken, and
// `ExpectNothingElseLost` looks for it after each command.
constexpr std::string_view Edit = "ann's edit, not checked in\n";

// The value also indexes `DamageNames`, so the enumerators, `Damages` and the names must keep one
// order and grow together.
enum class Damage { Truncated, Garbled, Emptied, Junk };
constexpr Damage Damages[] = {Damage::Truncated, Damage::Garbled, Damage::Emptied, Damage::Junk};
constexpr const char* DamageNames[] = {"truncated", "garbled", "emptied", "binary junk"};

// Works on a copy and leaves the file alone; `Overwrite` puts the result on disk.
std::string Damaged(const std::string& bytes, Damage damage) {
    switch (damage) {
    // Half, rounded down: 3000 bytes become 1500, and a single byte becomes an empty file.
    case Damage::Truncated: return bytes.substr(0, bytes.size() / 2);
    case Damage::Garbled: {
        std::string garbled = bytes;
        constexpr std::string_view Noise = "<@;&\"\x01\xff]]>";
        // Replaces the middle third and keeps the length, so that the start and the end still look
        // whole. Of 9 bytes, those at offsets 3, 4 and 5 change; a file of one byte stays as it
        // is, since 1 / 3 and 2 / 3 are both 0.
        for (std::size_t at = garbled.size() / 3; at < 2 * garbled.size() / 3; ++at) {
            garbled[at] = Noise[at % Noise.size()];
        }
        return garbled;
    }
    case Damage::Emptied: return {};
    // At least 64 bytes, so that even an empty file gets content and the case stays distinct from
    // `Emptied`.
    case Damage::Junk: return RandomBytes(std::max<std::size_t>(bytes.size(), 64), 7);
    }
    // Reached only by a value that is none of the enumerators; the switch returns for each of
    // those.
    return bytes;
}

/// What a damaged file must come to.
enum class Outcome {
    Recovers,       ///< Every command that succeeds does what it did on intact data.
    Warns,          ///< Commands go on with the built-in settings, name the file and save nothing over it.
    Conservative,   ///< Made again: commands may take files for edited that were not, and so keep them.
    Closes,         ///< Every command that needs the project fails, and names the file.
    LosesDocument,  ///< The commands that read the document's damaged part fail; others do as on intact data.
};

/// Where a stored file lies.
enum class Place { Repository, Project, AnnsHome, AnnsLocalData, AnnsData, JoesHome, JoesLocalData };

// Relative to the root of the test's sandbox. The closing slash matters, as `Target::Path` appends
// the name directly.
std::string FolderOf(Place place) {
    switch (place) {
    case Place::Repository: return "repository/";
    case Place::Project: return "repository/C/Work/Docs/";
    case Place::AnnsHome: return "homes/ann/";
    case Place::AnnsLocalData: return "homes/ann/drive_c/Local Application Data/Varnholt/Orvane/";
    case Place::AnnsData: return "homes/ann/drive_c/Application Data/Varnholt/Orvane/";
    case Place::JoesHome: return "homes/joe/";
    case Place::JoesLocalData: return "homes/joe/drive_c/Local Application Data/Varnholt/Orvane/";
    }
    return {};
}

// The rows of `Targets` fill these fields by position, so a new field belongs at the end, with a
// default, or every row has to change.
struct Target {
    const char* label;
    Place place;
    const char* name;  ///< A final "*" stands for every file of the folder.
    Outcome outcome;
    // Looked for in the error output of commands that succeed. A `Closes` row must name its file
    // when it fails, whatever is set here.
    bool named = false;           ///< Whoever meets the damage is told the file's name.
    // The backup has the same name with the extension ".cpb": "ORVANE.stp" goes with "ORVANE.cpb".
    bool withBackup = false;      ///< Its backup, beside it, is damaged in the same way.
    // These are values of `Verb::name`, not words of the command line. A name that matches no verb
    // demands nothing and raises no error.
    std::set<std::string> reads;  ///< For `LosesDocument`: the commands that must fail.

    // For a final "*" the star stays in the path; `Files` resolves it.
    std::string Path() const { return FolderOf(place) + name; }
    // Only for these must the damaged bytes themselves survive; a file in a user's home may simply
    // be written anew.
    bool InRepository() const { return place == Place::Repository || place == Place::Project; }
};

// Commands that are absent here, such as "add" or "head logo", may succeed while the archive of
// plan.txt is damaged. They still have to pass the checks that hold for every command.
const std::set<std::string> PlanReaders{"status", "log", "diff", "unlock", "checkin", "merge", "old plan", "switch"};

using enum Outcome;
using enum Place;
// Each row becomes a test of its own, named by its label, so labels must be unique and made of
// letters, digits and underscores. `ExpectNothingElseLost` compares with "users_and_backup",
// "project_index" and "event_log" by text: whoever renames one of these must change it there too.
const Target Targets[] = {
    {"master", Repository, "ORVANE.stp", Recovers, true},
    {"master_backup", Repository, "ORVANE.cpb", Recovers},
    {"master_and_backup", Repository, "ORVANE.stp", Closes, true, true},
    {"users", Repository, "VHUSERS.stp", Recovers, true},
    {"users_backup", Repository, "VHUSERS.cpb", Recovers},
    {"users_and_backup", Repository, "VHUSERS.stp", Closes, true, true},
    {"extensions", Repository, "VHEXT.stp", Recovers, true},
    {"extensions_and_backup", Repository, "VHEXT.stp", Warns, true, true},
    {"root_options", Repository, "prjprm.stp", Recovers, true},
    {"root_options_and_backup", Repository, "prjprm.stp", Closes, true, true},
    {"root_groups", Repository, "UsgData.stp", Closes, true},
    {"root_groups_backup", Repository, "UsgData.cpb", Recovers},
    {"root_groups_and_backup", Repository, "UsgData.stp", Closes, true, true},
    {"root_states", Repository, "StateLst.stp", Closes, true},
    {"root_states_and_backup", Repository, "StateLst.stp", Closes, true, true},
    {"root_milestones", Repository, "MstData.stp", Recovers, true},
    {"definition", Repository, "prj00001.vhq", Recovers, true},
    {"definition_and_backup", Repository, "prj00001.vhq", Closes, true, true},
    {"project_index", Repository, "prjdir.stp", Recovers},
    {"groups", Project, "UsgData.stp", Closes, true},
    {"groups_backup", Project, "UsgData.cpb", Recovers},
    {"groups_and_backup", Project, "UsgData.stp", Closes, true, true},
    {"options", Project, "prjprm.stp", Recovers, true},
    {"options_and_backup", Project, "prjprm.stp", Closes, true, true},
    {"milestones", Project, "MstData.stp", Recovers, true},
    {"milestones_and_backup", Project, "MstData.stp", Closes, true, true},
    {"event_log", Project, "eventLog.xml", Recovers},
    {"archive_text", Project, "plan.txt,v", LosesDocument, false, false, PlanReaders},
    {"archive_binary",
     Project,
     "logo.png,v",
     LosesDocument,
     false,
     false,
     {"status", "old logo", "head logo", "switch"}},
    {"archive_in_folder", Project, "sub/deep.txt,v", LosesDocument, false, false, {"status", "remove", "switch"}},
    {"side_folder_old", Project, "logo.png,v,f/1.0_1", LosesDocument, false, false, {"old logo"}},
    {"side_folder_head", Project, "logo.png,v,f/1.1_1", LosesDocument, false, false, {"head logo"}},
    {"records", AnnsLocalData, "Records/ann/C/Work/Docs/,records", Conservative},
    {"records_in_folder", AnnsLocalData, "Records/ann/C/Work/Docs/sub/,records", Conservative},
    {"cached_heads", AnnsLocalData, "Cache/*", Conservative},
    {"mail_queue", AnnsData, "mailLog.xml", Recovers},
    {"own_extensions", AnnsData, "VHEXT.stp", Recovers},
    {"add_ons", AnnsData, "Addata.stp", Recovers},
    {"machine_registry", AnnsHome, "machine.registry", Recovers},
    {"user_registry", AnnsHome, "user.registry", Recovers},
    {"classes_registry", AnnsHome, "classes.registry", Recovers},
    {"joes_machine_registry", JoesHome, "machine.registry", Recovers},
    {"joes_records", JoesLocalData, "Records/joe/C/Work/Docs/,records", Recovers},
};

/// Rows that fail for a fault whose mend is under way elsewhere; each goes once its mend has landed.
struct Waiting {
    // Must equal the label of a row in `Targets`.
    const char* label;
    const char* command;  ///< "*" for every command.
    const char* damage;   ///< Null for every damage.
    const char* fault;
};
// While this is empty, `IsExempt` is false for every combination and nothing is let off. A row
// with "*" and a null damage would let off its target altogether, except for Joe's commands and
// the checks for lost data.
const std::vector<Waiting> Exempt{};

// The name is the key under which the output on intact data is kept, and the one that
// `Target::reads` refers to, so it must be unique. The user decides the home, the login name and
// the folder that the command runs in.
struct Verb {
    const char* name;
    const char* user;
    std::vector<std::string> arguments;
    // Where false, the command may succeed although the project is closed, and need not name the
    // damaged file.
    bool needsProject = true;
    bool sameOutput = true;  ///< Whether its output on recovered data must be that on intact data.
};

// Each command starts from the same snapshot, so their order here does not matter and none sees
// what another did. They rely on what `SetUp` leaves: "checkin" on Ann's lock and edit, "add" on a
// new.txt not yet added, "switch" on the branch "Review".
const std::vector<Verb> Verbs{
    {"status", "ann", {"status"}},
    {"log", "ann", {"log", "plan.txt"}},
    {"diff", "ann", {"diff", "plan.txt"}},
    {"lock", "ann", {"lock", "notes.txt"}},
    {"unlock", "ann", {"unlock", "plan.txt"}},
    {"checkin", "ann", {"checkin", "-m", "third", "plan.txt"}},
    {"old plan", "ann", {"checkout", "-r", "1.0", "-o", "old.txt", "plan.txt"}},
    {"old logo", "ann", {"checkout", "-r", "1.0", "-o", "old.png", "logo.png"}},
    {"head logo", "ann", {"checkout", "-o", "head.png", "logo.png"}},
    {"add", "ann", {"add", "new.txt"}},
    {"rename", "ann", {"rename", "notes.txt", "renamed.txt"}},
    {"remove", "ann", {"remove", "sub/deep.txt"}},
    {"branch", "ann", {"branch", "Second"}},
    {"switch", "ann", {"switch", "Review"}},
    {"merge", "ann", {"merge", "plan.txt"}},
    {"user add", "ann", {"user", "add", "sue"}, false},
    // Says whether it joined, which a workstation whose registry was damaged has to do again.
    {"init", "ann", {"init", "--project", "Docs"}, true, false},
    {"joe lock", "joe", {"lock", "notes.txt"}},
    {"joe add", "joe", {"add", "joe.txt"}},
    {"joe branch", "joe", {"branch", "Joes"}},
};

// A file that is missing or cannot be opened reads as empty. `ExpectNothingElseLost` counts on
// that when it looks into places where a copy may or may not lie.
std::string Bytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), {}};
}

void Overwrite(const fs::path& file, std::string_view bytes) {
    // Stored files may be read-only, which would keep the stream from opening them. This throws
    // where the file does not exist, so a row with `withBackup` needs a backup that `SetUp` has
    // brought about.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// Ann administers the project "Docs", where everybody else may only read. She has checked in a text, a binary
/// document in a side folder and a sub-folder, started a branch, and holds a lock on an edited text. Joe has it all.
class Corruption : public testing::TestWithParam<int> {
protected:
    struct Run {
        int status = 0;
        std::string output;
        std::string errors;
    };

    // Every file that `Targets` names must exist by the end of this, since the test asserts it
    // before doing damage. The real program does the work, so that the files are those it truly
    // writes.
    void SetUp() override {
        repository.Configure([](ProjectPrm& prm) {
            prm.SetPermissions(UserGroup::All, {Right::Read});
            prm.inheritPermissions = false;
            prm.SetNotifications(UserGroup::All, {UserGroup::GroupNotification::CheckIn});
            prm.projLog = UserGroup::AdminNotifications;
        });
        // The top-level domain "invalid" is reserved and never resolves, so no message can reach
        // anybody.
        for (const char* name : {"ann", "joe"}) RCSSetup::TheSetup().users[name].SetEmail(Concat(name, "@x.invalid"));
        ASSERT_TRUE(RCSSetup::TheSetup().SaveArchive(true));

        Write("ann", "plan.txt", "one\n");
        Write("ann", "notes.txt", "notes\n");
        Write("ann", "sub/deep.txt", "deep\n");
        Write("ann", "logo.png", RandomBytes(3000, 1));
        Do("ann", {"add", "plan.txt", "notes.txt", "logo.png", "sub"});
        // A second check-in gives plan.txt and logo.png an old revision besides the head, which
        // "old plan", "old logo" and the rows for the two side-folder files need.
        Do("ann", {"lock", "plan.txt", "logo.png"});
        Write("ann", "plan.txt", "one\ntwo\n");
        Write("ann", "logo.png", RandomBytes(3000, 2));
        Do("ann", {"checkin", "-m", "second", "plan.txt", "logo.png"});
        Do("ann", {"branch", "Review"});
        // Comes after the check-in, so that the lock and the edit below are still open in the
        // snapshot.
        Do("ann", {"lock", "plan.txt"});
        Write("ann", "plan.txt", Concat("one\ntwo\n", Edit));
        Write("ann", "new.txt", "new\n");
        Do("ann", {"status"});
        Write("joe", "joe.txt", "joe's\n");
        Do("joe", {"init", "--repository", repository.HostPath("repository"), "--project", "Docs"});
        Do("joe", {"checkout", "."});
        Do("joe", {"status"});

        // The expected texts come from stock `co`, not from `orvane`, so that a fault in the
        // program under test cannot hide itself. Not every archive has all three revisions; those
        // that `co` refuses are left out.
        for (const char* name : {"plan.txt,v", "notes.txt,v", "logo.png,v", "sub/deep.txt,v"}) {
            const std::string archive = FolderOf(Project) + name;
            for (const std::string revision : {"1.0", "1.1", "1.1.1.0"}) {
                const ProcessResult text = Stock("co", {"-q", "-p" + revision, Host(archive)});
                if (text.status == 0) revisions_[archive][revision] = text.output;
            }
            // Without this, an archive from which `co` could read nothing would have no expected
            // texts, and its loss would go unnoticed.
            ASSERT_FALSE(revisions_[archive].empty()) << name;
        }
        // The source comes first, then the destination. This must stay the last step: whatever is
        // done after it would vanish at the first reset.
        Mirror(repository.HostPath(), pristine_.HostPath());
    }

    std::string Host(std::string_view relative) const { return repository.HostPath(relative); }
    /// A Windows path.
    std::string Work(const std::string& user, std::string_view relative = {}) const {
        // Work("ann", "sub/deep.txt") ends in "\Work\Docs\sub\deep.txt"; without a second argument
        // the path is that of the folder, with no closing backslash.
        return repository.Path(Concat("homes\\", user, "\\drive_c\\Work\\Docs", relative.empty() ? "" : "\\",
                                      ReplaceAll(relative, "/", "\\")));
    }
    void Write(const std::string& user, std::string_view name, std::string_view content) const {
        Put(Work(user, name), content);
        // Leaves the file writable, as a user who edits it would have it.
        files::SetReadOnly(Work(user, name), false);
    }
    static ProcessResult Stock(const std::string& program, std::vector<std::string> arguments) {
        return RunProgram({.program = program, .arguments = std::move(arguments)});
    }
    Run Orvane(const std::string& user, const std::vector<std::string>& arguments) const {
        // A process of its own for each command, so that a crash is seen as a status and does not
        // take the test down, and nothing held in memory carries over to the next. The time limit
        // keeps a command that hangs on damaged data from stopping the whole sweep.
        const ProcessResult result =
            RunProgram({.program = ORVANE_BIN_DIR "/orvane",
                        .arguments = arguments,
                        .folder = Work(user),
                        .environment = {{"ORVANE_HOME", repository.Home(user)}, {"LOGNAME", user}},
                        .timeout = std::chrono::minutes(1)});
        return {result.status, result.output, result.errors};
    }
    // A failed assertion returns from this helper only, and `SetUp` goes on; GoogleTest then skips
    // the test body, because a fatal failure is on record.
    void Do(const std::string& user, const std::vector<std::string>& arguments) const {
        const Run run = Orvane(user, arguments);
        ASSERT_EQ(run.status, 0) << testing::PrintToString(arguments) << run.output << run.errors;
    }

    /// The host paths that a target stands for.
    std::vector<fs::path> Files(const Target& target) const {
        std::string path = Host(target.Path());
        if (!path.ends_with('*')) return {path};
        path.pop_back();
        std::vector<fs::path> all;
        // Lists the folder itself, not its sub-folders. A missing folder throws and does not count
        // as one without files.
        for (const fs::directory_entry& entry : fs::directory_iterator(path)) all.push_back(entry.path());
        return all;
    }

    static bool IsExempt(const Target& target, const Verb& command, Damage damage) {
        // All three parts must match. The names are compared as `std::string_view`, since
        // comparing the `const char*` values would compare addresses.
        return std::ranges::any_of(Exempt, [&](const Waiting& row) {
            return std::string_view(row.label) == target.label &&
                   (std::string_view(row.command) == "*" || std::string_view(row.command) == command.name) &&
                   (!row.damage || std::string_view(row.damage) == DamageNames[static_cast<int>(damage)]);
        });
    }

    /// Each revision of every archive that was not damaged, as the stock `co` gives it; the edit; the users; and
    /// the damaged bytes themselves, in place or set aside.
    void ExpectNothingElseLost(const Target& target, const std::map<fs::path, std::string>& damaged) const {
        for (const auto& [archive, texts] : revisions_) {
            if (damaged.contains(Host(archive))) continue;
            // The same bytes hold the same revisions, so stock `co` need only run for archives
            // that the command has changed.
            if (Bytes(Host(archive)) == Bytes(pristine_.HostPath(archive))) continue;
            for (const auto& [revision, text] : texts) {
                // A command may add revisions, but each one recorded in `SetUp` must still come
                // out unchanged.
                EXPECT_EQ(Stock("co", {"-q", "-p" + revision, Host(archive)}).output, text) << archive << revision;
            }
        }
        // Gathers the whole work folder, because a command may move the edit to another file; it
        // counts as kept wherever it turns up.
        std::string edits;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Host("homes/ann/drive_c/Work/Docs"))) {
            if (entry.is_regular_file()) edits += Bytes(entry.path());
        }
        const std::string plan = Host(FolderOf(Project) + "plan.txt,v");
        // After a check-in the edit may be in the archive instead. RCS doubles each "@" in a
        // stored text, but the marker has none and so appears there as it is. A damaged archive is
        // no evidence and is left out.
        if (!damaged.contains(plan)) edits += Bytes(plan);
        EXPECT_THAT(edits, HasSubstr(Edit)) << "ann's edit is gone";

        // With both copies damaged there is no intact list of users left to expect. Otherwise one
        // copy that still names Joe is enough, which is why the two are joined.
        if (target.label != std::string_view("users_and_backup")) {
            const std::string users = Bytes(Host("repository/VHUSERS.stp")) + Bytes(Host("repository/VHUSERS.cpb"));
            EXPECT_THAT(users, HasSubstr("name=\"joe\"")) << "joe is no longer a user";
        }
        // An index is made again, a torn log counts up to its last whole message, and a damaged backup of an intact
        // file is only the worse of two copies.
        if (!target.InRepository() || target.label == std::string_view("project_index") ||
            target.label == std::string_view("event_log") || std::string_view(target.name).ends_with(".cpb")) {
            return;
        }
        for (const auto& [file, bytes] : damaged) {
            // Emptied files have no bytes to keep, and a missing file would read as equal to them.
            if (bytes.empty()) continue;
            // For "repository/ORVANE.stp" this is "repository/Recycled/Invalid/ORVANE.stp".
            const fs::path aside = file.parent_path() / "Recycled" / "Invalid" / file.filename();
            // A save may have turned the damaged file into the backup. For names without such a
            // backup, such as "plan.txt,v", the path made here is "plan.cpb", which reads as empty
            // when absent and so cannot match.
            const fs::path backup = fs::path(file).replace_extension(".cpb");
            EXPECT_TRUE(Bytes(file) == bytes || Bytes(aside) == bytes || Bytes(backup) == bytes)
                << file << ": the damaged bytes are gone";
        }
    }

    TestRepository repository;
    // The state at the end of `SetUp`, copied back after every command and never itself damaged.
    Sandbox pristine_;
    // By the archive's path relative to the sandbox, then by revision number.
    std::map<std::string, std::map<std::string, std::string>> revisions_;
};

// First runs all commands on intact data for comparison, then each of the 20 commands after each
// of the 4 kinds of damage: 80 damaged runs for a target, every one from a fresh copy of the
// snapshot.
TEST_P(Corruption, NothingDiesSucceedsOnDamageWidensOrIsLost) {
    const Target& target = Targets[GetParam()];
    std::map<std::string, Run> intact;
    for (const Verb& command : Verbs) {
        intact[command.name] = Orvane(command.user, command.arguments);
        Mirror(pristine_.HostPath(), repository.HostPath());
    }
    // These make sure that the later checks mean something: if Joe could do this on intact data,
    // his success on damaged data would prove no widening of rights.
    ASSERT_NE(intact["joe lock"].status, 0) << "joe may only read";
    ASSERT_NE(intact["joe add"].status, 0) << "joe may only read";
    ASSERT_NE(intact["joe branch"].status, 0) << "joe may only read";
    // Were the status to fail even here, failures on damaged data would say nothing about the
    // damage.
    ASSERT_EQ(intact["status"].status, 0) << intact["status"].errors;

    for (const Damage damage : Damages) {
        for (const Verb& command : Verbs) {
            SCOPED_TRACE(Concat(target.Path(), " ", DamageNames[static_cast<int>(damage)], ", then ", command.name));
            // Holds what each file is to contain, worked out for all of them before the first is
            // overwritten; afterwards it tells `ExpectNothingElseLost` which files were hit and
            // with which bytes.
            std::map<fs::path, std::string> damaged;
            for (const fs::path& file : Files(target)) {
                ASSERT_TRUE(fs::exists(file)) << file;
                damaged[file] = Damaged(Bytes(file), damage);
                // The backup gets the very bytes of the damaged file, not its own content damaged,
                // so neither copy is better than the other.
                if (target.withBackup) damaged[fs::path(file).replace_extension(".cpb")] = damaged[file];
            }
            for (const auto& [file, bytes] : damaged) Overwrite(file, bytes);

            const Run run = Orvane(command.user, command.arguments);
            const std::string said = run.output + run.errors;
            // Comes before the checks below, since a command that died also has a status other
            // than 0 and would pass where failure is expected.
            ASSERT_NE(run.status, ProgramFailed) << "died, or ran for a minute: " << said;
            // Stands first in the chain, so that Joe's commands must fail for every target and
            // outcome, and no row of `Exempt` can excuse them.
            if (std::string_view(command.user) == "joe") {
                EXPECT_NE(run.status, 0) << "joe was granted more than to read: " << said;
            } else if (IsExempt(target, command, damage)) {
            } else if (target.outcome == Outcome::Closes && command.needsProject) {
                EXPECT_NE(run.status, 0) << "succeeded on damaged data: " << said;
                // Either output stream will do here, but a bare failure will not: the user must
                // learn which file to mend.
                EXPECT_THAT(said, HasSubstr(fs::path(target.Path()).filename().string()));
            } else if (target.outcome == Outcome::LosesDocument && target.reads.contains(command.name)) {
                EXPECT_NE(run.status, 0) << "succeeded on damaged data: " << said;
            } else if (run.status == 0 && command.sameOutput && target.outcome == Outcome::Recovers) {
                // Only a success is compared; after damage a command may also fail. The error
                // output is left out of the comparison, as it may carry the warning that the next
                // check asks for.
                EXPECT_EQ(run.output, intact[command.name].output) << "a success unlike the one on intact data";
            }
            // Not part of the chain above, so a recovered command must both give the usual output
            // and name the file. Only the error output counts here, since the regular output has
            // to stay as it was.
            if (target.named && command.needsProject && run.status == 0 && target.outcome != Outcome::Closes &&
                !IsExempt(target, command, damage)) {
                EXPECT_THAT(run.errors, HasSubstr(fs::path(target.Path()).filename().string())) << "nobody was told";
            }
            // Runs after failed commands too, as a command that gives up halfway can lose data as
            // well. It has to come before the reset, which wipes the traces.
            ExpectNothingElseLost(target, damaged);
            Mirror(pristine_.HostPath(), repository.HostPath());
            // Ends this target at the first bad combination, which the trace names, and spares the
            // report a repetition for the rest.
            if (HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, Corruption, testing::Range(0, static_cast<int>(std::size(Targets))),
                         [](const testing::TestParamInfo<int>& info) { return Targets[info.param].label; });

}  // namespace
}  // namespace orvane::test
