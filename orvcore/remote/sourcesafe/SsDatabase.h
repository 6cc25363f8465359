#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "orvcore/projects/RemoteFolderParams.h"
#include "orvcore/remote/sourcesafe/SourceSafe.h"
#include "orvcore/util/CStrMap.h"

// Reaching a SourceSafe database and the items in it. Nothing here throws.
namespace orvane {

/// The initialisation file of the database in `folder`.
std::string SSIniFile(std::string_view folder);

/// Null when there is no server or no such database, or the login is refused.
std::shared_ptr<IVSSDatabase> SSOpenDatabase(std::string_view iniPath, std::string_view user,
                                             std::string_view password);
std::shared_ptr<IVSSDatabase> SSOpenDatabase(const RemoteFolderParams& remote);

/// Null when there is no such item.
std::unique_ptr<IVSSItem> SSFindItem(const IVSSDatabase& database, std::string_view itemPath);

/// Shows the server's own description of a failure.
void ShowComError(const AutomationError& error);

using SpecCallback = std::function<void(std::string_view itemPath)>;

/// What a walk does. Each callback may be empty.
struct SSWalk {
    bool recurse = true;
    SpecCallback onFile{};
    SpecCallback onProject{};                  ///< Before the sub-project's own items.
    SpecCallback onUnreadable{};               ///< A project that could not be read, or not all of it.
    const CStrMap<int>* exclusions = nullptr;  ///< The exact paths of direct sub-projects to leave out.
};

/// Visits the items below a project. False when that project itself cannot be listed.
bool SSWalkProject(const IVSSDatabase& database, std::string_view itemPath, const SSWalk& walk);

}  // namespace orvane
