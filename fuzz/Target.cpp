/*
 * Gives the targets one lasting repository, scratch files and ways to reload the library on
 * altered data. A snapshot of the repository's folder is taken at the first load with replaced
 * bytes. Each such load stops the library, undoes earlier changes, writes the new bytes and starts
 * the library again, in that order. The scratch paths are fixed, so one input's files give way to
 * the next one's.
 */
#include "fuzz/Target.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "orvcore/app/OrvcoreApp.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane::fuzz {
namespace {

namespace fs = std::filesystem;

std::string HostContent(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A folder tree as it was: every file's bytes, time and permissions. It puts back only what an input changed, on the
/// host directly, so that undoing an input costs little beside loading it.
class Pristine {
public:
    explicit Pristine(fs::path root) : root_(std::move(root)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
            if (entry.is_directory()) {
                folders_.insert(entry.path());
            } else {
                files_[entry.path()] = {HostContent(entry.path()), entry.last_write_time(),
                                        entry.status().permissions()};
            }
        }
    }

    // Strays go first, because a file may now stand where a folder belongs, or a folder where a
    // file does, and either would block what follows.
    void Restore() const {
        RemoveStrays();
        for (const fs::path& folder : folders_) fs::create_directories(folder);
        for (const auto& [path, file] : files_) {
            std::error_code missing;
            // The cheap test comes first: content is read only when the time still matches.
            if (fs::last_write_time(path, missing) == file.time && !missing && HostContent(path) == file.bytes)
                continue;
            // The file is made anew instead of overwritten, so permissions that an input left on
            // it cannot hinder the write. The time is set after the writing, which would change
            // it.
            fs::remove(path);
            std::ofstream(path, std::ios::binary) << file.bytes;
            fs::last_write_time(path, file.time);
            fs::permissions(path, file.permissions);
        }
    }

private:
    struct File {
        std::string bytes;
        fs::file_time_type time;
        fs::perms permissions;
    };

    void RemoveStrays() const {
        // Collected first and removed after the walk, since deleting entries under a running
        // iterator gives it no defined result.
        std::vector<fs::path> strays;
        for (auto entry = fs::recursive_directory_iterator(root_); entry != fs::recursive_directory_iterator();
             ++entry) {
            const bool folder = entry->is_directory();
            if (folder ? folders_.contains(entry->path()) : files_.contains(entry->path())) continue;
            strays.push_back(entry->path());
            // The folder is removed with all it holds, so its entries need no listing of their
            // own.
            if (folder) entry.disable_recursion_pending();
        }
        for (const fs::path& stray : strays) fs::remove_all(stray);
    }

    fs::path root_;
    std::set<fs::path> folders_;
    std::map<fs::path, File> files_;
};

const Pristine& PristineRepository() {
    // The state at the first call is what later restores return to, so that call must come before
    // the first replaced file.
    static const Pristine* const pristine = [] {
        const std::optional<std::string> root = ToHostPath(Repository().Root());
        if (!root) throw std::runtime_error("the repository has no place on the host");
        return new Pristine(*root);
    }();
    return *pristine;
}

/// A plain stop keeps the projects for the files that a host may still hold, and this host holds none.
void Stop() {
    SetupContext::Get().DeleteSetup();
    COrvcoreApp::ExitInstance();
}

void Start() {
    RCSSetup::SetLastServerState(true);
    COrvcoreApp::InitInstance();
}

}  // namespace

test::TestRepository& Repository() {
    // Never destroyed: stopping the library at exit would come after the end of its own statics.
    static auto* const repository = new test::TestRepository;
    return *repository;
}

// The same name gives the same path, so files that are needed together must have different names.
std::string InFile(std::string_view name, std::string_view bytes) {
    std::string path = Concat(GetSystemTempFolder(), name);
    test::Put(path, bytes);
    return path;
}

// A later call empties the folder that an earlier one returned, so finish with its files before
// asking again.
std::string Workbench() {
    std::string path = GetSystemTempFolder() + "bench";
    if (files::Exists(path)) {
        files::DirectoryCleanup(path);
    } else {
        files::CreateDirectory(path);
    }
    return path;
}

// Both views point into the input. Without a separator the second is empty; a further separator
// stays in the second half.
std::pair<std::string_view, std::string_view> Halves(std::string_view bytes) {
    const std::size_t at = bytes.find(Between);
    if (at == std::string_view::npos) return {bytes, {}};
    return {bytes.substr(0, at), bytes.substr(at + Between.size())};
}

void Restart() {
    Stop();
    Start();
}

void LoadWith(std::string_view path, std::string_view bytes) {
    // Fetched before the library stops and before the file is replaced, so the first snapshot does
    // not contain the input.
    const Pristine& pristine = PristineRepository();
    Stop();
    pristine.Restore();
    test::Put(path, bytes);
    Start();
    if (RCSSetup::SetupLoaded()) ProjectData::GetProject(test::TestRepository::ProjectName);
}

void LoadWithOneOf(const std::vector<std::string>& paths, std::string_view input) {
    if (input.empty()) return;
    // The cast keeps bytes above 127 from turning into negative numbers. With two paths, a first
    // byte of 5 picks paths[1], as 5 % 2 is 1. The list must not be empty.
    LoadWith(paths[static_cast<unsigned char>(input[0]) % paths.size()], input.substr(1));
}

// The number has to fit in one byte and lie below the count of paths to come back as the same
// index.
std::string Choosing(std::size_t path, std::string_view bytes) {
    return Concat(std::string(1, static_cast<char>(path)), bytes);
}

}  // namespace orvane::fuzz
