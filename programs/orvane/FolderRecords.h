#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvcore/util/CStrMap.h"
#include "platform/CArchive.h"

namespace orvane {
class RCSFile;
}

namespace orvane::cli {

/// The saved records of the files of one work folder, in one file of the Orvane home (see docs/formats.md).
///
/// A record stays bytes until its file is asked for, so a command pays little for the files it does not name.
class FolderRecords {
public:
    explicit FolderRecords(std::string_view workFolder);

    /// The file as it was last seen; null when it has no record, or one that is damaged or no longer fits the setup.
    std::unique_ptr<RCSFile> Restore(std::string_view work);
    void Keep(RCSFile& file);
    /// Lets go of the records that were read, to be read again if they are asked for later. Those that changed stay.
    void Release() { saved_.reset(); }

    /// Writes the records that have changed, among those that other processes have saved meanwhile.
    bool Save();

private:
    using Records = CStrMap<std::string>;  ///< By file name in lower case.
    using Names = std::set<std::string, std::less<>>;

    /// The file as it was read: its records, in the order of their names, point into its bytes, which are not copied.
    struct Saved {
        using Entry = std::pair<std::string_view, std::string_view>;
        CArchive bytes = CArchive::Storing();
        std::vector<Entry> records;

        const std::string_view* Find(std::string_view name) const;
        /// The records that were saved before the system last started and that nobody has looked at since, which it
        /// takes off `records`.
        Names TakeDoubted();
    };

    Saved Load() const;
    /// What was read.
    Saved& Loaded();
    /// The latest record: what has changed in this process, else what was read; null when there is none.
    std::optional<std::string_view> Latest(std::string_view name);

    std::string path_;
    std::string archiveFolder_;  ///< Where the archives of the folder's files belong.
    std::optional<Saved> saved_;
    Records changed_;
    Names doubted_;  ///< Of those read.
};

}  // namespace orvane::cli
