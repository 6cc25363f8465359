#include "orvcore/setup/SafeFile.h"

#include <algorithm>

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

std::time_t NextTime(std::string_view file, std::time_t laterThan) {
    return std::max({Now(), files::ModifiedTime(file) + 1, laterThan + 1});
}

bool WriteWhole(std::string_view file, std::string_view content, std::time_t time) {
    auto staged = StagedFile::For(file);
    return staged && staged->Content().Write(content) && staged->Commit(false, time);
}

}  // namespace

std::string BackupName(std::string_view file) {
    return ReplaceExtension(file, RCSSetup::FileBackupExt);
}

Replacement ReplaceKeepingBackup(std::string_view file, std::string_view content, std::time_t laterThan) {
    if (files::Read(file) == content) return Replacement::Unchanged;

    const std::string copy = Concat(file, ".bak");
    if (!CreateFolderOfFile(file) || !WriteWhole(copy, content, NextTime(file, laterThan))) {
        return Replacement::NotWritten;
    }
    constexpr auto evenReadOnly = files::Existing::ReplaceReadOnly;
    const bool backedUp = !files::Exists(file) || files::Copy(file, BackupName(file), evenReadOnly);
    if (backedUp && files::Move(copy, file, evenReadOnly)) return Replacement::Replaced;
    ForceDeleteFile(copy);
    return Replacement::NotReplaced;
}

bool RestoreFromBackup(std::string_view file, bool damaged) {
    const std::time_t damagedTime = damaged ? files::ModifiedTime(file) : 0;
    if (damaged) RCSSetup::MoveFileA(file, BackupTypes::Invalid);
    // Never over a file: it is either the damaged one that would not move, or one that another process just wrote.
    if (!files::Copy(BackupName(file), file, files::Existing::Keep)) return false;
    TouchLater(file, damagedTime);
    return true;
}

bool TouchLater(std::string_view file, std::time_t laterThan) {
    const std::time_t time = NextTime(file, laterThan);
    if (files::SetReadOnly(file, false) && files::SetModifiedTime(file, time)) return true;
    // Only its owner may choose a file's time, but anyone who may write the folder can become the owner.
    const auto content = files::Read(file);
    return content && WriteWhole(file, *content, time);
}

}  // namespace orvane
