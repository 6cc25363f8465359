/*
 * Drives `orvane` as three users would and checks the outcome with stock command-line tools. A
 * desk turns a user's words into a run in that user's work folder and hands back the text that was
 * written. The fixture reads the revision out of that text on a check-in, keeps the bytes under
 * it, and later compares them with what `orvane` and `co` give back. Paths are Windows ones until
 * `OnHost` turns them into paths for the host's tools and streams. The last part makes the office
 * documents once, under a file lock, and serves them from memory.
 */
#include "tests/stories/ThreeWorkstations.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "tests/support/OfficeDocuments.h"
#include "tests/support/RunOrvane.h"

namespace orvane::test {
namespace {

// Drops the exit status, so a tool that fails shows only in what it printed.
std::string Output(const std::string& program, std::vector<std::string> arguments) {
    return RunProgram({.program = program, .arguments = std::move(arguments)}).output;
}

}  // namespace

std::string Desk::operator()(Words words) const {
    return RunOrvane(repository_, user_, Path(), std::move(words));
}

std::string Desk::Do(Words words) const {
    // Passes a copy of the words, because the failure message still has to print them.
    const std::string said = (*this)(words);
    EXPECT_FALSE(said.ends_with("FAILED")) << user_ << ": " << testing::PrintToString(words) << "\n" << said;
    return said;
}

std::string Desk::Refused(Words words) const {
    std::string said = (*this)(words);
    EXPECT_TRUE(said.ends_with("FAILED")) << user_ << ": " << testing::PrintToString(words) << "\n" << said;
    // Cut only when it is there, so that after an unexpected success the caller still gets the
    // whole text.
    if (said.ends_with("FAILED")) said.resize(said.size() - std::string_view("FAILED").size());
    return said;
}

Said Desk::Apart(Words words) const {
    return RunOrvaneApart(repository_, user_, Path(), std::move(words));
}

// Runs nothing itself. Home, login name and computer name derive from the user, which makes desks
// on one machine act as separate workstations.
Command Desk::At(Words words) const {
    return {
        .program = ORVANE_BIN_DIR "/orvane",
        .arguments = std::move(words),
        .folder = Path(),
        .environment = {{"ORVANE_HOME", repository_.Home(user_)}, {"LOGNAME", user_}, {"COMPUTERNAME", user_ + "-pc"}}};
}

std::string Desk::Path(std::string_view name) const {
    return JoinPath(repository_.Path(Concat("homes\\", user_, "\\drive_c\\Work\\Docs")), ToBackslashes(name));
}

std::string Desk::Read(std::string_view name) const {
    return Content(Path(name));
}

void Desk::Write(std::string_view name, std::string_view bytes) const {
    // As an editor saves it: under this name byte for byte, beside a file of a name alike if there is one.
    const std::size_t slash = name.find_last_of("/\\");
    // For "sub/plan.txt" the folder is "sub" and the file "plan.txt". Without a slash the folder
    // is the work folder itself, and `slash + 1` wraps round to 0, so the whole name is the
    // file's.
    const std::string folder = Path(slash == std::string_view::npos ? std::string_view() : name.substr(0, slash));
    files::CreateDirectory(folder);
    // Only the folder goes through `OnHost`; the last part is appended just as it was given.
    const std::filesystem::path path = std::filesystem::path(OnHost(folder)) / name.substr(slash + 1);
    // A read-only file could not be opened for writing, and a new one starts out writable.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << bytes;
    // The stream above is a temporary, closed at the end of its statement, so the size on disk is
    // final here.
    EXPECT_TRUE(std::filesystem::file_size(path) == bytes.size()) << path;
}

bool Desk::Has(std::string_view name) const {
    return files::Exists(Path(name));
}

bool Desk::IsReadOnly(std::string_view name) const {
    return files::IsReadOnly(Path(name));
}

// The order matters: the repository must exist before Ann can add users, and a user is added
// before joining. A failed assertion leaves only this function, not the test that called it.
void ThreeWorkstations::Start(std::string_view mode) {
    const std::string root = OnHost(repository.Root());
    ASSERT_THAT(ann.Do({"init", "--repository", root, "--project", "Docs", "--mode", std::string(mode)}),
                testing::HasSubstr("is your work folder of the project Docs"));
    for (const Desk* newcomer : {&joe, &kim}) {
        ASSERT_EQ(ann.Do({"user", "add", newcomer->User()}), "Added the user " + newcomer->User() + "\n");
        ASSERT_THAT(newcomer->Do({"init", "--repository", root, "--project", "Docs"}),
                    testing::HasSubstr("Joined the repository"));
    }
}

std::string ThreeWorkstations::Archive(std::string_view name) const {
    return OnHost(JoinPath(ProjectArchives(), ToBackslashes(name) + ",v"));
}

std::string ThreeWorkstations::StockCo(std::string_view name, std::string_view revision) const {
    // `-p` prints the revision instead of writing a work file, and `-ko` leaves keyword strings as
    // they are stored, so the bytes can be compared.
    const ProcessResult result =
        RunProgram({.program = "co", .arguments = {"-q", "-p" + std::string(revision), "-ko", Archive(name)}});
    return result.Succeeded() ? result.output : "<none>";
}

std::string ThreeWorkstations::StockRlog(std::string_view name) const {
    return Output("rlog", {Archive(name)});
}

std::vector<std::string> ThreeWorkstations::StockRevisions(std::string_view name) const {
    std::vector<std::string> revisions;
    std::istringstream log(StockRlog(name));
    for (std::string line; std::getline(log, line);) {
        // "revision " has 9 characters. In "revision 1.2\tlocked by: joe;" the tab is at 12, which
        // leaves 3 characters, "1.2"; with no tab the count is huge and the rest of the line is
        // taken.
        if (line.starts_with("revision ")) revisions.push_back(line.substr(9, line.find('\t') - 9));
    }
    return revisions;
}

std::string ThreeWorkstations::StockLocker(std::string_view name) const {
    std::istringstream log(StockRlog(name));
    bool inLocks = false;
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("locks:")) {
            inLocks = true;
        } else if (inLocks && line.starts_with("\t")) {
            // In "\tjoe: 1.1" the colon is at 4, so 3 characters after the tab give "joe". Only
            // the first lock is reported.
            return line.substr(1, line.find(':') - 1);
        } else if (inLocks) {
            // The first line without a tab ends the section; later sections, such as the symbolic
            // names, are indented likewise and would pass for locks.
            break;
        }
    }
    return {};
}

bool ThreeWorkstations::StockSame(std::string_view a, std::string_view b) {
    // `cmp` also fails when it cannot read a file, so false does not prove that both exist.
    return RunProgram({.program = "cmp", .arguments = {"-s", OnHost(a), OnHost(b)}}).Succeeded();
}

bool ThreeWorkstations::StockUnzips(std::string_view path) {
    return RunProgram({.program = "unzip", .arguments = {"-tq", OnHost(path)}}).Succeeded();
}

std::map<std::string, std::string> ThreeWorkstations::StockParts(std::string_view path) {
    std::map<std::string, std::string> parts;
    std::istringstream names(Output("unzip", {"-Z1", OnHost(path)}));
    for (std::string name; std::getline(names, name);) {
        std::string bytes = Output("unzip", {"-p", OnHost(path), name});
        std::erase(bytes, '\r');
        parts[name] = bytes;
    }
    return parts;
}

// The options go before the name. A check-in that does not report a revision stops at the
// assertion and is not noted.
void ThreeWorkstations::CheckIn(const Desk& desk, std::string_view name, std::string_view bytes, Desk::Words options) {
    desk.Write(name, bytes);
    Desk::Words words{"checkin", "-m", Concat(desk.User(), "'s edit")};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(std::string(name));
    const std::string said = desk.Do(words);
    const std::string prefix = Concat(name, ": checked in as ");
    ASSERT_TRUE(said.starts_with(prefix)) << said;
    // From "plan.txt: checked in as 1.2\n", 28 characters with a prefix of 24, this takes 28 - 24
    // - 1 = 3, "1.2", without the newline.
    Note(name, said.substr(prefix.size(), said.size() - prefix.size() - 1), bytes);
}

std::string ThreeWorkstations::Retrieved(const Desk& desk, std::string_view name, std::string_view revision) {
    // The counter gives each call a folder of its own, so a failed retrieval cannot be mistaken
    // for the file of an earlier one.
    const std::string out =
        repository.Path(Concat("retrieved\\", std::to_string(++retrievals_), "\\", GetNameOfPath(name)));
    CreateFolderOfFile(out);
    const std::string said = desk({"checkout", "-r", std::string(revision), "-o", OnHost(out), std::string(name)});
    // Success is silent; anything said comes back in angle brackets and so appears as a mismatch
    // in the caller's comparison.
    return said.empty() ? Content(out) : "<" + said + ">";
}

void ThreeWorkstations::ExpectEveryRevision(const Desk& desk, std::string_view name, bool stockText) {
    const auto& revisions = checkedIn_[std::string(name)];
    for (const auto& [revision, bytes] : revisions) {
        const std::string back = Retrieved(desk, name, revision);
        // Compares inside `EXPECT_TRUE` so that a failure prints sizes rather than the bytes of a
        // document.
        EXPECT_TRUE(back == bytes) << name << " " << revision << " at " << desk.User() << " comes back otherwise ("
                                   << back.size() << " bytes, not " << bytes.size() << ")";
        if (stockText) {
            EXPECT_TRUE(StockCo(name, revision) == bytes) << "co of " << name << " " << revision;
        }
    }
    if (stockText) {
        // Each noted revision was matched above, so equal counts mean that the archive has no
        // others. Revisions made without `CheckIn` must be noted first.
        EXPECT_EQ(StockRevisions(name).size(), revisions.size()) << StockRlog(name);
    }
}

std::string ThreeWorkstations::StatusOf(const Desk& desk, std::string_view name) {
    const std::string line = desk.Do({"status", std::string(name)});
    // "Updated\t1.1\tplan.txt\n" is cut at its last tab, which drops the name and the newline.
    const std::size_t tab = line.rfind('\t');
    return tab == std::string::npos ? line : line.substr(0, tab);
}

namespace {

/// Where the documents of this build are kept; a new layout of them takes a new name.
constexpr std::string_view DocumentsFolder = ORVANE_BIN_DIR "/../stories/office-2";

// One version for each rent, in this order. `Version` reads exactly three, and an existing folder
// is reused without a look at its contents, so other texts need a new folder name too.
constexpr std::array<std::string_view, 3> Rents = {"900", "950", "1000"};

void WriteHost(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

void MakeDocuments(const std::filesystem::path& folder) {
    std::vector<std::vector<std::string>> drafts;
    for (const std::string_view rent : Rents) {
        drafts.push_back({"Lease of the flat in Rue Müller 3", Concat("The rent is ", rent, " a month."),
                          "The lease runs for one year."});
    }
    // Made beside the final folder, under the process's own number, so that the rename below stays
    // within one file system.
    const std::filesystem::path scratch = folder.string() + ".making." + std::to_string(::getpid());
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    for (const char* kind : {"docx", "xlsx", "odt"}) {
        const std::vector<std::string> made = MadeByLibreOffice(kind, drafts);
        for (std::size_t version = 0; version < made.size(); ++version)
            WriteHost(scratch / Concat("v", std::to_string(version), ".", kind), made[version]);
    }
    // The final name appears only once the documents are written, so a run that is broken off
    // leaves no half-filled folder under it.
    std::filesystem::rename(scratch, folder);
}

std::string ReadHost(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The static map is filled once in each process, and the returned reference stays valid until the
// program ends. An extension or version outside the map makes `at` throw.
const std::string& OfficeDocuments::Version(std::string_view extension, int version) {
    static const std::map<std::string, std::string> documents = [] {
        const std::filesystem::path folder(DocumentsFolder);
        std::filesystem::create_directories(folder.parent_path());
        // Tests that run side by side wait here for the first one to make them.
        const int lock = ::open((folder.string() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        ::flock(lock, LOCK_EX);
        // Looked up with the lock held: a process that waited finds the folder made and skips the
        // work.
        if (!std::filesystem::exists(folder)) MakeDocuments(folder);
        ::flock(lock, LOCK_UN);
        ::close(lock);

        std::map<std::string, std::string> read;
        for (const char* kind : {"docx", "xlsx", "odt"}) {
            for (int v = 0; v < 3; ++v)
                read[Concat(kind, std::to_string(v))] = ReadHost(folder / Concat("v", std::to_string(v), ".", kind));
        }
        return read;
    }();
    const std::string& bytes = documents.at(Concat(extension, std::to_string(version)));
    // A file that could not be read gives empty bytes, which are caught here.
    EXPECT_GT(bytes.size(), 1000U) << "LibreOffice made no " << extension;
    return bytes;
}

}  // namespace orvane::test
