#pragma once

#include <cstddef>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/util/CStrMap.h"
#include "platform/Ascii.h"

namespace orvane {

class ProjectData;
class ProjectPrm;
class RCSSetup;

/// Owns all that is loaded from a repository: the setup, the root project, the projects, and a table of their roots
/// that tells which project a path belongs to.
///
/// A desktop program has one context. The web server has one for each web user, and a request thread binds itself to
/// it. A reload there fills a new context, so the one that another request is using lives until that thread binds
/// again.
class SetupContext {
public:
    /// The longest root that a path begins with, in any case and up to a separator.
    struct RootMatch {
        std::string counterpart;  ///< The work root for a repository root, and the reverse.
        std::size_t length = 0;   ///< How much of the path the root covers.
    };

    explicit SetupContext(std::string_view webUser = {});
    ~SetupContext();
    SetupContext(const SetupContext&) = delete;
    SetupContext& operator=(const SetupContext&) = delete;

    /// The calling thread's context.
    static SetupContext& Get();
    /// Binds the calling thread to the context of a web user, which is created on first use.
    static void SetUser(std::string_view name);
    /// Leaves the calling thread with an empty context, without taking anything from under another request. On the
    /// desktop the former projects live until `DeleteSetup`, out of date, for the files that a host still holds.
    static SetupContext& Renew();
    /// Moves the calling thread to the newest context of its web user, and keeps that user's other requests from
    /// binding, so that none sees a context half loaded. Projects have no lock of their own: a host that lets requests
    /// of one user overlap holds this while it works on them. On the desktop it locks nothing.
    [[nodiscard]] static std::unique_lock<std::recursive_mutex> LockUser();
    /// Drops the context of every web user.
    static void Cleanup();

    /// The web user whose context this is; empty on the desktop.
    const std::string& WebUser() const { return webUser_; }

    /// Null when none is loaded.
    RCSSetup* TheSetup() const { return setup_.get(); }
    RCSSetup& SetSetup(std::unique_ptr<RCSSetup> setup);
    /// Deletes the setup with its projects and tables, and makes a fresh root project. Nothing happens without a setup.
    void DeleteSetup();

    /// "< All Documents >", which holds the master parameters. It is there even without a setup.
    ProjectData& RootProject() const { return *rootProject_; }
    CStrMap<std::unique_ptr<ProjectData>>& Projects() { return projects_; }
    /// The definitions that stayed in place when the projects were loaded, since neither they nor their backups
    /// could be read. Whatever project they define is unavailable, and none may be defined anew over it.
    std::vector<std::string>& UnreadableDefinitions() { return unreadableDefinitions_; }

    /// Records and returns the time of the project index; 0 when there is none.
    std::time_t InitProjectsDirFileTime();
    std::time_t GetProjectsDirFileTime() const { return projectsDirFileTime_; }

    // Filling the tables.

    /// The first row of the table: the central repository, which belongs to no project.
    void SetRootProject(std::string_view repositoryRoot);
    /// Adds a row with the roots that the project has now.
    void SetProject(ProjectData& project);
    void SetWork2prjMap(ProjectData& project, std::string_view workFolder);
    /// Drops the project's rows and work folders. Call it before the project is destroyed.
    void ForgetProject(const ProjectData& project);

    // Lookups. Those that return a project give the null project when there is none.

    int GetProjectNum() const { return static_cast<int>(rows_.size()); }
    /// The project that owns a path in the repository, or else one in a work folder of this workstation.
    ProjectData& GetPrjData(std::string_view path, bool byRepository = true, std::size_t* matchLength = nullptr) const;
    /// The same by the work roots that the projects' definitions give.
    ProjectData& GetPrjDataByOrgWorkRoot(std::string_view path) const;
    std::optional<std::string> GetPrjName(std::string_view path, bool byRepository) const;
    /// The project whose work folder is exactly this one, in any case; null when there is none.
    ProjectData* GetPrjByWork(std::string_view workFolder) const;

    /// The work root for a path in a repository. It is empty where only the central repository itself matches.
    std::optional<RootMatch> GetWorkPath(std::string_view repositoryPath) const;
    bool ValidRcsPath(std::string_view path) const;
    /// Whether a repository folder can hold archives: `GetWorkPath` finds a work root for it, or it lies below the
    /// central repository.
    bool HoldsArchives(std::string_view repositoryFolder) const;
    /// The repository root for a path in a project's work folder.
    std::optional<RootMatch> StaticGetRcsPath(std::string_view workPath) const;
    /// The same; outside every project, the central repository with a length of 0.
    RootMatch GetRcsPath(std::string_view workPath) const;
    /// The work path of something inside a project's reference folder.
    std::optional<std::string> ShadowPathToWorkPath(std::string_view path) const;

    /// The parameters and administrator of the named project, or those proposed for a new one at `workPath`.
    /// `repPath` is set only for a new project below a local one that has a repository of its own.
    void GetPrjPrm(std::string_view name, std::string_view workPath, ProjectPrm& prm, std::string& admin,
                   std::string& repPath);

private:
    struct Row {
        ProjectData* project;
        std::string repRoot;
        std::string workRoot;
        std::string wsWorkRoot;
        std::string refRoot;
    };
    using Column = std::string Row::*;

    void RetireProjects();
    /// Of equal roots the earlier row wins, and `first` comes before all. An empty root matches nothing.
    const Row* FindBestPrefix(Column column, std::string_view path, const Row* first = nullptr) const;
    static ProjectData& OwnerOf(const Row* row, Column column, std::string_view path);

    std::string webUser_;
    std::unique_ptr<RCSSetup> setup_;
    std::unique_ptr<ProjectData> rootProject_;
    CStrMap<std::unique_ptr<ProjectData>> projects_;
    std::vector<std::unique_ptr<ProjectData>> retired_;
    std::vector<std::string> unreadableDefinitions_;
    std::time_t projectsDirFileTime_ = 0;
    std::map<std::string, ProjectData*, LessNoCase> work2prj_;  ///< By work folder.
    Row rootRow_{};
    std::vector<Row> rows_;
};

}  // namespace orvane
