/*
 * Opens a database, looks up items and walks projects, turning an AutomationError into a null, a
 * false or a callback. SSWalkProject lists one project and hands its children to Visit, which
 * calls SSWalkProject again for a sub-project, so the walk goes depth first.
 */
#include "orvcore/remote/sourcesafe/SsDatabase.h"

#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

void Tell(const SpecCallback& callback, std::string_view itemPath) {
    if (callback) callback(itemPath);
}

void Visit(const IVSSDatabase& database, const IVSSItem& child, const SSWalk& walk) {
    const std::string itemPath = child.Spec();
    if (child.GetType() != IVSSItem::Type::Project) return Tell(walk.onFile, itemPath);
    if (!walk.recurse || (walk.exclusions && walk.exclusions->contains(itemPath))) return;

    Tell(walk.onProject, itemPath);
    SSWalk below = walk;
    // Without this, the set would be applied to deeper projects too.
    below.exclusions = nullptr;
    if (!SSWalkProject(database, itemPath, below)) Tell(walk.onUnreadable, itemPath);
}

}  // namespace

std::string SSIniFile(std::string_view folder) {
    return Concat(folder, "\\srcsafe.ini");
}

std::shared_ptr<IVSSDatabase> SSOpenDatabase(std::string_view iniPath, std::string_view user,
                                             std::string_view password) {
    try {
        std::shared_ptr<IVSSDatabase> database = CreateObject<IVSSDatabase>(SourceSafeProgramId);
        if (database) database->Open(iniPath, user, password);
        return database;
    } catch (const AutomationError& error) {
        TraceEvent("SSOpenDatabase", error.what());
        return nullptr;
    }
}

std::shared_ptr<IVSSDatabase> SSOpenDatabase(const RemoteFolderParams& remote) {
    return SSOpenDatabase(SSIniFile(remote.Host), remote.User, remote.Password);
}

std::unique_ptr<IVSSItem> SSFindItem(const IVSSDatabase& database, std::string_view itemPath) {
    try {
        return database.VSSItem(itemPath);
    } catch (const AutomationError&) {
        return nullptr;
    }
}

void ShowComError(const AutomationError& error) {
    ShowInformation(error.what());
}

bool SSWalkProject(const IVSSDatabase& database, std::string_view itemPath, const SSWalk& walk) {
    std::unique_ptr<IVSSItem> project;
    int count = 0;
    try {
        project = database.VSSItem(itemPath);
        // Counted inside the first try, so a project that cannot be listed returns false, while a
        // child that fails later does not end the walk.
        count = project->Count();
    } catch (const AutomationError&) {
        return false;
    }
    for (int index = 1; index <= count; ++index) {
        try {
            Visit(database, *project->Item(index), walk);
        } catch (const AutomationError&) {
            // A failing child is reported under its parent's path and the loop goes on, so two
            // such children report that path twice.
            Tell(walk.onUnreadable, itemPath);
        }
    }
    return true;
}

}  // namespace orvane
