#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/File.h"

namespace orvane {

/// The folder beside a binary document's archive that holds the content of its revisions.
///
/// It changes in step with the archive although no file system can change both at once. New files wait in a staging
/// folder that is named after their revision, and the check-in of that revision into the archive is the one moment at
/// which they come to count. Whoever opens the folder next puts in place what counts, and may drop what does not.
///
/// The object keeps other threads and processes out of the folder for as long as it lives, or its process does.
class SideFolder {
public:
    static std::string PathOf(std::string_view archive);
    /// Removes what killed writers left among staged revisions' files, as `RemoveScratchOfEndedProcessesIn` does, for
    /// a look at the document that does not open its folder. A live writer's files stay.
    static void RemoveScratchOfEndedProcesses(std::string_view archive);

    /// Waits for the folder to be free. `create` makes it if it is missing.
    SideFolder(std::string_view archive, bool create);

    const std::string& Path() const { return path_; }

    /// Where to read the file `name` from.
    std::string Locate(std::string_view name) const;

    /// The revision for which files are staged; empty when there are none.
    std::string StagedRevision() const;
    /// Drops what is staged, and begins anew for `revision`. False, too, while an earlier change is half done.
    bool BeginStaging(std::string_view revision);
    /// Where to write the file that is to become `name`.
    std::string Staged(std::string_view name) const;

    /// For files whose revision is in the archive. Those that cannot be moved now are still found by `Locate`.
    void InstallStaged(std::string_view revision);
    /// For files whose revision is not.
    bool DropStaged();

    /// Whether every change that has been decided is also complete, so that another may begin.
    bool IsSettled() const { return !uninstalled_ && !replacementPending_; }

    /// Whether `other` is a side folder with the same files.
    bool HoldsSameAs(std::string_view other) const;
    /// Removes the folder unless it holds content.
    void RemoveIfEmpty();

    /// Puts `newArchive` and its side folder in the place of this one's archive and of this folder, which becomes a
    /// backup whose name must be free. One rename decides: after a failure or a crash the pair is the old or the new.
    bool ReplaceWith(std::string_view newArchive);
    static std::string BackupPathOf(std::string_view archive);

private:
    bool ReplacementIsDecided() const;
    bool FinishReplacement() const;

    std::string archive_;
    std::string path_;
    std::optional<File> lock_;
    std::string staging_;
    bool uninstalled_ = false;
    bool replacementPending_ = false;
};

}  // namespace orvane
