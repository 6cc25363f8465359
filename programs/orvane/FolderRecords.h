#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "orvcore/util/CStrMap.h"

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
    void Release() { records_.reset(); }

    /// Writes the records that have changed, among those that other processes have saved meanwhile.
    bool Save();

private:
    using Records = CStrMap<std::string>;  ///< By file name in lower case.
    using Names = std::set<std::string, std::less<>>;

    Records Load() const;
    /// What was read, with what has changed since.
    Records& Loaded();
    /// The records that were saved before the system last started and that nobody has looked at since, which it
    /// takes off `records`.
    static Names TakeDoubted(Records& records);

    std::string path_;
    std::string archiveFolder_;  ///< Where the archives of the folder's files belong.
    std::optional<Records> records_;
    Records changed_;
    Names doubted_;  ///< Of those read.
};

}  // namespace orvane::cli
