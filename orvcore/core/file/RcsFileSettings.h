#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace orvane {

/// What every `RCSFile` of the process shares. `RCSFile::Initialize` sets it from the registry.
struct RcsFileSettings {
    static constexpr std::string_view EmptyDescrMark = "<>";  ///< The log message when none is given.
    static constexpr std::string_view SoftDeleteState = "dead";

    static inline std::string TempPath;  ///< Ends in a backslash.
    static inline int BranchStep = 1;
    static inline int MaxSingleBranchNum = 100;
    static inline bool adjustNamesCase = true;
    static inline bool saveBranchMergeInfo = true;
    static inline bool useImprovedCheckTimeLocal = true;  ///< Work-file times may come from a two-second listing.

    /// Set whenever a file's checked-out revision changes. The host clears it when it has saved its records.
    static inline std::atomic<bool> saveInfoToDisk = false;
};

}  // namespace orvane
