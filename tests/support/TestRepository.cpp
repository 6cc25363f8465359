/*
 * Builds a repository in a sandbox and runs the library on it as one user at a time. A user is an
 * environment: SitDownAt sets the home and logon name, and ActAs stops the library, changes the
 * environment and starts the library again. Defining a project goes through Define, which saves
 * and reloads the setup. Both paths raise one process-wide counter, by which holders of loaded
 * objects can tell that these are out of date.
 */
#include "tests/support/TestRepository.h"

#include <cstdio>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orvcore/app/OrvcoreApp.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Seam.h"

namespace orvane::test {
namespace {

// Shared by all repositories of the process and never set back, so a remembered value shows
// whether a load has happened since.
int loads = 0;

/// Skips the pauses of a change to the set of projects, without moving the clock that the test sees.
class NoWaiting : public Clock {
public:
    std::chrono::milliseconds Time() override { return outer_.Time(); }
    void Wait(std::chrono::milliseconds) override {}

private:
    // Must stay declared before installation_: members are initialised in this order, so this is
    // the clock that was in place before. The other way round, Time could end up calling itself.
    Clock& outer_ = Installed<Clock>();
    Installation<Clock> installation_{*this};
};

void Apply(const TestRepository::Edit& edit, ProjectPrm& prm) {
    if (!edit) return;
    // The copy is what tells which options the edit touched. Setting an option to the value it
    // already has leaves no difference, so it is not marked as the project's own.
    const ProjectOptions before = prm;
    edit(prm);
    for (const ProjectOption& option : AllProjectOptions()) {
        if (option.get(prm) != option.get(before)) prm.SetPrmLocallyChanged(option.field);
    }
}

/// An empty `repositoryRoot` makes a central project of the work root, one inside the central repository a central
/// project of that folder.
ProjectData& Define(const std::string& name, const std::string& repositoryRoot, const std::string& workRoot,
                    const TestRepository::Edit& edit) {
    const NoWaiting noWaiting;
    ProjectPrm prm;
    std::string admin;
    std::string proposedRoot;
    SetupContext::Get().GetPrjPrm(name, workRoot, prm, admin, proposedRoot);
    Apply(edit, prm);

    constexpr SaveOptionsMask all = ProjectData::SaveAllOptions;
    std::string error;
    // AddProject passes an empty root and takes the first case, with the work root as the folder.
    // Root("Other") lies in the central repository and takes the second. A folder elsewhere takes
    // the third, the only one that gets both roots.
    const bool defined = repositoryRoot.empty()
                             ? ProjectData::AddSubProject(name, workRoot, admin, &prm, all, true, false, error)
                         : RCSSetup::TheSetup().IsWithinRepository(repositoryRoot)
                             ? ProjectData::AddSubProject(name, repositoryRoot, admin, &prm, all, false, false, error)
                             : ProjectData::AddAltProject(name, repositoryRoot, workRoot, admin, &prm, all, true);
    // The reload is skipped when the definition failed, but the counter rises regardless. The
    // project is looked up only afterwards, since a reload ends earlier references.
    EXPECT_TRUE(defined && RCSSetup::ReloadSetup()) << "cannot define the project " << name << ": " << error;
    ++loads;
    return ProjectData::GetProject(name);
}

}  // namespace

TestRepository::TestRepository(const Options& options) : desktopData_("XDG_DATA_HOME", HostPath("desktop")) {
    // The environment has to name the first user's home before the setup is made. An empty user
    // list throws here.
    SitDownAt(options.users.at(0));
    RCSSetup& setup = RCSSetup::NewSetup();
    setup.repositoryRoot = Root();
    setup.environment = options.environment;
    const bool created = setup.SaveMaster();
    for (const std::string& user : options.users) {
        setup.users[user].SetUserName(user);
        setup.users[user].SetEmail(user + "@example.invalid");
    }
    // Throws instead of noting a failed expectation, because no test can go on without a
    // repository.
    if (!created || !setup.SaveArchive(true)) throw std::runtime_error("cannot create a repository in " + Root());

    Restart();
    if (options.withProject) AddProject(ProjectName, WorkRoot);
}

TestRepository::~TestRepository() {
    // This body runs before members and base are destroyed, so the library stops while its home
    // and folder still exist.
    COrvcoreApp::ExitInstance();
}

void TestRepository::SitDownAt(const std::string& user) {
    user_ = user;
    // emplace destroys the old value first, which restores the outer variable, and the new one
    // then remembers that. However often users change, the original environment comes back at the
    // end.
    home_.emplace("ORVANE_HOME", Home(user_));
    logonName_.emplace("LOGNAME", user_);
}

void TestRepository::ActAs(const std::string& user) {
    // Comes before the change of environment, so that the library shuts down in the home it was
    // started with.
    COrvcoreApp::ExitInstance();
    SitDownAt(user);
    if (RCSSetup::GetSetupFileName().empty()) RCSSetup::SetSetupFileName(Root());
    RCSSetup::SetLastServerState(true);
    COrvcoreApp::InitInstance();
    ++loads;
    if (ProjectData::ProjectExists(ProjectName)) files::CreateDirectory(WorkRoot);
}

int TestRepository::Loads() {
    return loads;
}

void TestRepository::Restart() {
    ActAs(user_);
}

void TestRepository::InAnotherProcess(const std::string& user, const std::function<void()>& act) {
    const auto failures = [] {
        return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    };
    // Otherwise the child would inherit unwritten output and print it a second time. The child
    // flushes for itself too, as _exit does not. _exit also runs no destructors, so the child
    // leaves the parent's sandbox in place.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int before = failures();
        EXPECT_NO_THROW(ActAs(user); act());
        std::fflush(nullptr);
        ::_exit(failures() == before ? 0 : 1);
    }
    // Stays -1 if waitpid fails, which then counts as a failure, as does a child killed by a
    // signal.
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(status, 0) << "the process of " << user << " failed";
}

std::string TestRepository::Root(std::string_view relative) const {
    return JoinPath(Path("repository"), relative);
}

std::string TestRepository::Work(std::string_view relative) {
    return JoinPath(WorkRoot, relative);
}

std::string TestRepository::Archive(std::string_view relative) const {
    return Root() + ProjectData::AbsoluteToRepository(Work(relative));
}

ProjectData& TestRepository::Project(std::string_view name) {
    return ProjectData::GetProject(name, true, true);
}

ProjectData& TestRepository::AddProject(std::string_view name, std::string_view workRoot, const Edit& edit) {
    return AddAltProject(name, {}, workRoot, edit);
}

ProjectData& TestRepository::AddAltProject(std::string_view name, std::string_view repositoryRoot,
                                           std::string_view workRoot, const Edit& edit) {
    return Define(std::string(name), std::string(repositoryRoot), std::string(workRoot), edit);
}

ProjectData& TestRepository::Configure(const Edit& edit, std::string_view name) {
    const ProjectData& project = Project(name);
    // Such a project goes back with an empty root, so that Define takes the same case as when
    // AddProject made it.
    const bool byWorkRoot = project.IsCentralRepProject() && project.HasSharedWorkRoot();
    return AddAltProject(name, byWorkRoot ? "" : project.RepositoryRoot(), project.WorkRoot(false), edit);
}

}  // namespace orvane::test
