#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// A real repository with the library started on it, for as long as it lives.
///
/// Every user has a workstation: an Orvane home, and so a registry and a drive `C:`, of their own. The same work path
/// therefore names another file for each user. The process is at one workstation at a time, the first user's to begin
/// with; that user administers the repository and its project.
///
///     TestRepository repository;                  // ann and joe, project "Docs" in C:\Work\Docs
///     Put(repository.Work("plan.txt"), "v1");
///     repository.ActAs("joe");
class TestRepository : public Sandbox {
public:
    static constexpr std::string_view ProjectName = "Docs";
    static constexpr std::string_view WorkRoot = "C:\\Work\\Docs";

    /// Changes parameters. An option that it changes becomes the project's own.
    using Edit = std::function<void(ProjectPrm&)>;

    struct Options {
        std::vector<std::string> users{"ann", "joe"};
        SetupEnvironment environment = SetupEnvironment::MultiUser;
        bool withProject = true;
    };

    TestRepository() : TestRepository(Options()) {}
    explicit TestRepository(const Options& options);
    ~TestRepository();

    /// Stops the library and starts it at the workstation of `user`, who need not be known to the repository.
    /// As after any reload, references to projects and files are no longer good.
    void ActAs(const std::string& user);
    /// The same at the present workstation: all that is known afterwards came from disk.
    void Restart();
    /// Runs `act` in a new process at the workstation of `user`, while this process keeps what it has loaded.
    /// Fails the test when an expectation in there fails.
    void InAnotherProcess(const std::string& user, const std::function<void()>& act);

    /// Grows whenever this class loads the setup, and so ends the projects that were loaded before.
    static int Loads();

    const std::string& User() const { return user_; }
    /// The host path of a user's Orvane home.
    std::string Home(const std::string& user) const { return HostPath("homes/" + user); }
    /// The central repository, or something in it.
    std::string Root(std::string_view relative = {}) const;
    /// A path below the project's work root, and the place in the repository that mirrors it (without RCS suffix).
    static std::string Work(std::string_view relative = {});
    std::string Archive(std::string_view relative = {}) const;

    /// Activated, and with what others have saved.
    static ProjectData& Project(std::string_view name = ProjectName);

    // Each of these saves, reloads the setup, and returns the project; or fails the test.

    /// A central project that inherits all that `edit` leaves alone. The current user administers it.
    static ProjectData& AddProject(std::string_view name, std::string_view workRoot, const Edit& edit = {});
    /// The same with a repository root of its own: a folder, or the address of a remote project.
    static ProjectData& AddAltProject(std::string_view name, std::string_view repositoryRoot, std::string_view workRoot,
                                      const Edit& edit = {});
    static ProjectData& Configure(const Edit& edit, std::string_view name = ProjectName);

private:
    void SitDownAt(const std::string& user);

    std::string user_;
    ScopedEnvironment desktopData_;
    std::optional<ScopedEnvironment> home_;
    std::optional<ScopedEnvironment> logonName_;
};

}  // namespace orvane::test
