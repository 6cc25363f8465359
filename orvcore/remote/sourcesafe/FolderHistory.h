#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvcore/remote/sourcesafe/SourceSafe.h"

namespace orvane {

/// What a `FolderDatabase` knows of one file, but for the content of its versions.
struct FolderHistory {
    static constexpr std::string_view FileName = "history.xml";
    /// The number of an entry that only sets a label.
    static constexpr int LabelOnly = 0;

    std::vector<VssVersion> entries;  ///< Oldest first.
    std::string checkedOutBy;

    /// `folder` is the file's own in the database. Both throw `AutomationError`; a failed write changes nothing.
    static FolderHistory Read(std::string_view folder);
    void Write(std::string_view folder) const;

    /// 0 for a file without versions.
    int NewestNumber() const;
    /// Null when there is no such version.
    const VssVersion* Find(int number) const;
    /// As `IVSSItem::Versions` gives them.
    std::vector<VssVersion> NewestFirst() const;
};

}  // namespace orvane
