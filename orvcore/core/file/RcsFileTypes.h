#pragma once

#include <string>
#include <string_view>

#include "orvcore/setup/ExtensionData.h"
#include "orvcore/util/CStrMap.h"

namespace orvane {

/// The values that members of `RCSFile` take and give, by the names `RCSFile::FolderAndFile` and so on.
struct RcsFileTypes {
    /// A path as its folder and its last component.
    struct FolderAndFile {
        std::string folder;
        std::string name;
    };

    struct WorkNameParts {
        std::string folder;
        std::string base;
        std::string extension;
    };

    struct FilterFolderPrm {
        std::string_view folder;  ///< Ends in a backslash.
        bool includeSubFolders = false;
    };

    struct SymbolicNames {
        CStrMap<std::string> revisionOfName;
        CStrMap<std::string> nameOfRevision;  ///< One of them, where a revision has several.
    };

    /// Whether a document may be edited; the third answer asks for it to be checked out first.
    enum class EditAnswer { No, Yes, AfterCheckOut };

    /// Two files for the difference tool, with their titles. `remove` says which of them are copies for the tool to
    /// delete.
    struct Comparison {
        std::string_view file1{}, file2{};
        std::string_view title1{}, title2{};
        ExtensionData::RemoveCode remove{};
        bool swap = false;
        bool merge = false;
        bool wait = false;
    };

    /// The heads of a branch and of its parent line, by revision number.
    struct BranchChange {
        std::string branchHead;
        std::string parentHead;
    };

    /// The branch point and the anchor of a revision's line: 1.5 and 1.5.2.0 for 1.5.2.3.
    struct BranchSplit {
        std::string branchPoint;
        std::string anchor;
    };
};

}  // namespace orvane
