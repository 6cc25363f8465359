#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/util/CStrMap.h"
#include "programs/orvane/RecordsFile.h"

namespace orvane::cli {

/// The saved records of the files of one work folder, in one file of the Orvane home (see docs/formats.md).
///
/// A record stays bytes until its file is asked for, and a command that asks for a few files reads no more than their
/// records, so it pays little for the files it does not name.
class FolderRecords {
public:
    explicit FolderRecords(std::string_view workFolder);
    /// Where the records of the work folder are kept.
    static std::string PathOf(std::string_view workFolder);

    /// Takes all the records as they were read a moment ago, in place of reading them when they are first asked for.
    void Take(records::Snapshot all);

    /// The file as it was last seen; null when it has no record, or one that is damaged or no longer fits the setup.
    std::unique_ptr<RCSFile> Restore(std::string_view work);
    void Keep(RCSFile& file);
    /// Whether the record of the work file was kept for a file of this very name, byte for byte, rather than for one
    /// whose name differs from it in letter case or Unicode normal form.
    bool WasKeptAs(std::string_view work);
    /// Lets go of the records that were read, to be read again if they are asked for later. Those that changed stay.
    void Release();

    /// Writes the records that have changed, among those that other processes have saved meanwhile.
    bool Save();

private:
    struct Latest {
        std::string_view record;
        /// Saved in an earlier run of the system, and not looked at since.
        bool doubted = false;
    };
    /// What has changed in this process, else what was saved; empty when there is none.
    std::optional<Latest> LatestOf(std::string_view name);
    /// What was saved.
    std::optional<records::Saved> SavedOf(std::string_view name);

    std::string path_;
    /// What the files of the folder share, as far as it has been worked out.
    RCSFile::FolderFacts facts_;
    /// The records looked up one by one, by name, while few have been asked for.
    std::optional<records::Index> index_;
    CStrMap<records::Snapshot> lookedUp_;
    std::size_t lookUpsLeft_;
    /// All the records, once many have been asked for.
    std::optional<records::Snapshot> all_;
    /// What `LatestOf` found last, which lives as long as what was read.
    std::optional<std::pair<std::string, std::optional<Latest>>> lastLookUp_;
    CStrMap<std::string> changed_;  ///< By file name in lower case.
    std::string scratch_;           ///< Room for `Restore` to read a record from, and for `Keep` to write one in.
};

/// Reads the records of work folders that a walk is about to reach, on a thread of its own, while the walk is at the
/// folders before: a walk asks for the record of every file of a folder, so each is read whole.
class RecordsAhead {
public:
    RecordsAhead();
    /// Stops reading, and lets go of what was read and not taken.
    ~RecordsAhead();
    RecordsAhead(const RecordsAhead&) = delete;
    RecordsAhead& operator=(const RecordsAhead&) = delete;

    /// To be read in this order, before all that were asked for earlier and not yet read.
    void Ask(const std::vector<std::string>& workFolders);
    /// The records of the folder as read ahead, waited for if under way; empty if not asked for, not yet begun or
    /// failed, and then the caller reads them itself.
    std::optional<records::Snapshot> Take(std::string_view workFolder);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace orvane::cli
