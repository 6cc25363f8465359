/*
 * Releases the locks on the named files, another user's too where the project grants the right to
 * break locks. Each file goes through Release, which announces the unlocking only once it has
 * succeeded.
 */
#include "orvcore/projects/ProjectData.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

bool Release(const Document& document) {
    RCSFile& file = document.file;
    if (!document.IsAlive()) return false;
    if (file.LockState() == RCSLockState::NotLocked && document.TracksLocks()) return document.Tell("not locked");

    // Read before SetLock, since the last message names whose lock was broken; an empty name gives
    // plain "unlocked".
    const std::string other = file.GetLocker();
    // With the right to break locks, IsNotBlocked is not asked at all.
    if (!file.GetProjectData().HasPermission(Right::BreakLock) && !document.IsNotBlocked()) return false;
    if (!Succeeded(file.SetLock(false, true))) return document.CannotBe("unlocked");
    document.Announce(Event::UnLock);
    return document.Tell(other.empty() ? "unlocked" : "broke the lock of " + other);
}

class Unlock : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Operands("FILE", files_, "The files. Edits stay. Another user's lock takes the right to break locks");
    }

    bool Run(Workspace& workspace) override { return workspace.ForEachFile(files_, Release); }

private:
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<Verb> MakeUnlock() {
    return std::make_unique<Unlock>();
}

}  // namespace orvane::cli
