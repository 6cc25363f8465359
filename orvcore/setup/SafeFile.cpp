#include "orvcore/setup/SafeFile.h"

#include <algorithm>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Access.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

std::time_t NextTime(std::string_view file, std::time_t laterThan) {
    return std::max({Now(), files::ModifiedTime(file) + 1, laterThan + 1});
}

/// The result is writable, and open to the same people as `model`.
bool WriteWhole(std::string_view file, std::string_view content, std::time_t time, std::string_view model) {
    auto staged = StagedFile::For(file);
    if (!staged) return false;
    ShareLike(staged->Content(), model);
    return staged->Content().Write(content) && staged->Commit(false, time);
}

bool CopyWhole(std::string_view from, std::string_view to, std::time_t time) {
    const auto content = files::Read(from);
    return content && WriteWhole(to, *content, time, from);
}

}  // namespace

std::string BackupName(std::string_view file) {
    return ReplaceExtension(file, RCSSetup::FileBackupExt);
}

Replacement ReplaceKeepingBackup(std::string_view file, std::string_view content, std::time_t laterThan) {
    if (files::Read(file) == content) return Replacement::Unchanged;

    const std::string copy = Concat(file, ".bak");
    if (!CreateFolderOfFile(file) || !WriteWhole(copy, content, NextTime(file, laterThan), file)) {
        return Replacement::NotWritten;
    }
    const std::string backup = BackupName(file);
    const bool existed = files::Exists(file);
    const bool backedUp = !existed || CopyWhole(file, backup, files::ModifiedTime(file));
    if (backedUp && files::Move(copy, file, files::Existing::ReplaceReadOnly)) {
        // A first save is its own backup, so that a file that is damaged later can always come back.
        if (!existed && !files::Exists(backup)) CopyWhole(file, backup, files::ModifiedTime(file));
        return Replacement::Replaced;
    }
    ForceDeleteFile(copy);
    return Replacement::NotReplaced;
}

bool RestoreFromBackup(std::string_view file, bool damaged) {
    const std::time_t damagedTime = damaged ? files::ModifiedTime(file) : 0;
    if (damaged) RCSSetup::MoveFileA(file, BackupTypes::Invalid);
    // Never over a file: it is either the damaged one that would not move, or one that another process just wrote.
    const std::string backup = BackupName(file);
    return !files::Exists(file) && CopyWhole(backup, file, NextTime(backup, damagedTime));
}

bool TouchLater(std::string_view file, std::time_t laterThan) {
    const std::time_t time = NextTime(file, laterThan);
    if (files::SetReadOnly(file, false) && files::SetModifiedTime(file, time)) return true;
    // Only its owner may change a file's mode, but anyone who may write the folder can become the owner.
    return CopyWhole(file, file, time);
}

}  // namespace orvane
