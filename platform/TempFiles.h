#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// `C:\Temp\`, with the final backslash; created when missing. It is private, like the whole Orvane home.
std::string GetSystemTempFolder();

/// Creates an empty file with an unused name, `prefix` + random letters + `suffix`, and returns its path; empty on
/// failure. The file is the caller's to delete. An empty `folder` means the temporary folder.
std::string GetTempFileName(std::string_view folder, std::string_view prefix, std::string_view suffix = ".tmp");

/// Creates an empty file under a name that the caller has made up, and fails if it is taken. Other spellings of such a
/// name cannot exist, so unlike `File::Mode::CreateNew` this takes no longer in a large folder than in a small one.
bool ClaimFileName(std::string_view path);

/// A path like those of `GetTempFileName` at which nothing exists, without creating anything.
std::string GetTempName(std::string_view folder, std::string_view prefix, std::string_view suffix = ".tmp");

/// The same for a file that its maker deletes. In the temporary folder its name carries this process, so that one that
/// a killed process leaves there goes with the rest of its scratch; a file handed on to a viewer or another program
/// takes `GetTempName`.
std::string GetScratchName(std::string_view folder, std::string_view prefix, std::string_view suffix = ".tmp");

/// What the name of a scratch carries to tell that it is this process's: its number and when it started, since numbers
/// are used again, and this machine and its run, since other machines may share the folder. A child that a fork made
/// is another process.
std::string ProcessMark();

/// Removes the scratch files and folders that processes which no longer run have left in the temporary folder, as a
/// killed one does, and in the folders that their journals name (see `NoteScratchIn`). Those of running processes
/// stay, whoever runs them, and so does what a tool that a killed process started still works in or holds open.
void RemoveScratchOfEndedProcesses();

/// Removes from `folder`, which other machines may share, the scratch files and folders whose names begin with a dot
/// and carry a process of this machine that no longer runs, as `ProcessMark` gives it, as a killed one leaves them.
/// Those of other machines stay, as their processes cannot be seen from here. A claim (see Claim.h) of this machine's
/// ended process goes too, with its record. Lists the folder, once a minute at most.
void RemoveScratchOfEndedProcessesIn(std::string_view folder);

/// The same for the names of `folder` that a listing made for other ends has found, without another listing. So what
/// a process left there goes even where no journal names the folder: a process of another user of this machine, of a
/// build before the journals, or of a run of the system that a power cut ended before its journal reached the disk.
void RemoveScratchOfEndedProcessesAmong(std::string_view folder, const std::vector<std::string>& names);

/// For a process that runs long: once a minute, what `RemoveScratchOfEndedProcesses` does at the start of each.
void RemoveScratchOfEndedProcessesNowAndThen();

/// Notes, in this process's journal, that it may leave scratch, a claim or its record in `hostFolder`; to be called
/// before it makes any there. Nothing is noted for the temporary folder, which has a sweep of its own.
void NoteScratchIn(std::string_view hostFolder);

/// `GetTempName` of a scratch that carries this process, in `folder`, noted first.
std::string MarkedScratchName(std::string_view folder, std::string_view prefix);

/// Whether a name that carries a process, as `ProcessMark` gives it, carries one that no longer runs.
bool IsScratchOfEndedProcess(std::string_view name);

/// Owns a scratch file or folder, and removes it with all it holds. A file or folder in the temporary folder carries
/// the process that made it in its name, so that the next process can tell when it has been left behind.
class Scratch {
public:
    /// A new empty file, or a new private folder, with an unused name. `Path()` is empty when that failed.
    static Scratch NewFile(std::string_view prefix, std::string_view suffix = ".tmp", std::string_view folder = {});
    static Scratch NewFolder(std::string_view prefix, std::string_view folder = {});

    Scratch() = default;
    /// Takes over whatever is, or will be, at `path`.
    explicit Scratch(std::string path) : path_(std::move(path)) {}
    Scratch(Scratch&& other) noexcept : path_(other.Release()) {}
    Scratch& operator=(Scratch&& other) noexcept;
    ~Scratch();

    explicit operator bool() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    /// The path of `name` inside this folder; empty when there is no folder.
    std::string operator/(std::string_view name) const;
    /// Keeps the file or folder, and returns its path.
    std::string Release();

private:
    std::string path_;
};

}  // namespace orvane
