#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

class ProjectData;

/// A named place where archives live, with the login that reaches it. The setup's table is keyed by `Root`.
struct RepData {
    static constexpr int NoType = -1;

    std::string Root;  ///< A folder, a CVS host, a SourceSafe database or a server.
    std::string Name;
    std::string User;
    std::string Password;
    std::string Port;
    int RepType = NoType;  ///< A value of `RepositoryImplementation`.
    int Protocol = 0;
    bool saveFlag = true;  ///< False for a record that `FindBestRep` made up, which is never written.

    /// The record with the longest root that holds the project. When there is none, one is made up and stays in the
    /// table until the setup is reloaded. Nothing only for a project of unknown kind.
    static std::optional<RepData> FindBestRep(const ProjectData& project);
    /// Ignores case.
    static std::optional<RepData> FindRepByName(std::string_view name);
    /// `root` as the repository roots of this kind's projects begin: a SourceSafe database reads `<root>\`.
    std::string FixRepositoryRoot(std::string_view root) const;

    // The commands of the project explorer. Each is false when the user cancels it or it fails.

    static bool HandleRepAdd();
    static bool HandleRepEdit(std::string_view name);
    /// Edits the project `name`, or without `edit` creates a project in the repository `name`.
    static bool HandlePrjRepAdd(std::string_view name, bool edit);
    /// On success `name` is the new name.
    static bool HandlePrjRename(std::string& name);
    static bool HandlePrjRemove(std::string_view name);
};

}  // namespace orvane
