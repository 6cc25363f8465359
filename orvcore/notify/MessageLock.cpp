#include "orvcore/notify/MessageLock.h"

#include <string>

#include "orvcore/util/PathUtils.h"
#include "platform/Access.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

/// A file of its own, because saving the messages renames theirs. It is open to everybody who works in the folder,
/// whatever the umask of the one who made it; failing that, reading is enough to lock a local file.
std::optional<File> OpenLockFile(std::string_view file) {
    const std::string path = ReplaceExtension(file, "lock");
    const bool isNew = !files::Exists(path);
    std::optional<File> opened = File::Open(path, File::Mode::Append);
    if (!opened) return File::Open(path, File::Mode::Read);
    if (isNew) ShareLike(*opened, GetFolderOfPath(path));
    return opened;
}

}  // namespace

MessageLock::MessageLock(Guard& guard, std::string_view file, Patience patience)
    : guard_(guard), lockFile_(OpenLockFile(file)), held_(Try()) {
    for (int pauses = 0; !held_ && pauses < static_cast<int>(patience); ++pauses) {
        Sleep(guard_.pause);
        held_ = Try();
    }
    if (held_) return;
    const TraceFunction trace(&guard == &eventLogLock ? "EmailBase::GetLogLock" : "EmailBase::GetMsgLock");
    TraceEvent("Failed", file);
}

MessageLock::~MessageLock() {
    lockFile_.reset();
    if (held_) guard_.held = false;
}

bool MessageLock::Try() {
    if (guard_.held.exchange(true)) return false;
    // Where no lock file can be had, whether the messages can be written is for the write to say.
    if (!lockFile_ || lockFile_->Lock(false)) return true;
    guard_.held = false;
    return false;
}

}  // namespace orvane
