#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Claim.h"
#include "platform/File.h"

// The frequent writes, done without the stock program and the way it does them: a new archive, a new revision at the
// tip of the trunk or of an existing branch. Each declines, having changed nothing, what it does not take on: an
// archive that it could not write again byte for byte, keywords to expand, a new branch, an option it does not know.
// The stock program then does the work, as it does every rarer write.
namespace orvane::rcs {

/// A check-in as the runner has worked it out.
struct CheckInPlan {
    std::string archive;
    std::string suffix;
    /// Whose mode, without write, a new archive takes.
    std::string work;
    std::string user;
    /// The revision's bytes, exactly as they are to be stored.
    std::string text;
    /// The line, or the revision, that the check-in is meant for.
    std::string target;
    bool keepLock = false;
    /// Even when the text is the same as its predecessor's.
    bool force = false;
    /// As `StockDate` writes it.
    std::string date;
    /// What else the caller gave: "-q", "-m", "-N", "-s", "-w", "-z", "-t-" and "-M".
    std::vector<std::string> options;
};

/// The largest text, and archive, that the writer takes on: it holds both in memory, several times over.
inline constexpr std::uint64_t LargestText = 8 * 1024 * 1024;

/// Stores the revision and gives its date, or declines. Before the new archive replaces the old one it is read back,
/// and the new revision and its predecessor must come out of it as they went in. Throws `CommandError` when the
/// archive is damaged, is in use for longer than a writer waits, or cannot be written; the old one is then left as it
/// was.
std::optional<std::time_t> CheckInWithoutStock(const CheckInPlan& plan);

/// "rcs -i": an archive without revisions, binary or not, with the mode of `work` without write where it exists. False
/// when it declines.
bool CreateWithoutStock(const std::string& archive, const std::string& suffix, const std::string& work,
                        const std::vector<std::string>& options);

/// New archives written ahead of the check-ins that make them, so that their syncs do not wait one after another.
/// While a batch is open, "stage" works out the archive that the same "ci" would make; `MakeDurable` has helper
/// threads write all of those at once, each beside its archive without a name where the file system allows, and sync
/// them; and the check-in that follows waits for its own and takes it through the lock file, where its text and
/// everything else are still what was staged, instead of writing and syncing an archive itself. An archive gets its
/// name only once it is on disk. Whatever the batch holds when it ends is deleted; a kill leaves no archive, and
/// scratch files only where the file system cannot make a file without a name, so that an add again does the work
/// again.
class NewArchives {
public:
    /// The batch that "stage" and "ci" use, until it ends. One at a time.
    NewArchives();
    ~NewArchives();
    NewArchives(const NewArchives&) = delete;
    NewArchives& operator=(const NewArchives&) = delete;

    static NewArchives* Open();

    /// Begins to write and sync all that was staged since the last call, at once. Each check-in waits for its own
    /// archive. What was staged before the call before this one and is still here is dropped: its check-ins have come
    /// and gone.
    void MakeDurable();

    /// Works out the archive that `plan` would make, to be written ahead, unless the writer would decline it.
    void Stage(const CheckInPlan& plan);
    /// Puts the synced archive that was staged for `plan` in its place, and gives its date. Empty, having changed
    /// nothing, when there is none, the archive exists already, or `plan` would now write other bytes.
    std::optional<std::time_t> Commit(const CheckInPlan& plan);

private:
    struct Staged {
        std::string content;
        std::time_t date = 0;
        /// Whose mode the archive takes.
        std::string work;
        /// Made by a helper thread of the syncs, and then the main thread's once it has waited for them.
        std::optional<StagedFile> file;
        /// In the order of staging, which is that of the check-ins to come.
        std::size_t number = 0;
        /// The syncs that take it, once they have begun, and its place among their files.
        std::shared_ptr<Syncs> syncs;
        std::size_t place = 0;
        /// Of the calls of `MakeDurable`, the one that began its sync.
        std::size_t round = 0;

        /// Whether it was written and reached the disk. It may go only after this, once its syncs have begun.
        bool Synced() const { return syncs && syncs->Wait(place) && file; }
    };

    /// Drops the staged archives for which `condition` holds, each once its sync is over.
    void Drop(const std::function<bool(const Staged&)>& condition);

    std::unordered_map<std::string, Staged> staged_;
    std::size_t stagings_ = 0;
    std::size_t rounds_ = 0;
    /// The claims of the new archives' names and lock files, two a document, take the files of those before.
    Claim::Reuse claimFiles_;
};

}  // namespace orvane::rcs
