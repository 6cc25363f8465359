#include <algorithm>
#include <array>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectFiles.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/SafeFileName.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/Cvs.h"
#include "programs/orvane/LeftRepositories.h"
#include "programs/orvane/RemoteRepository.h"
#include "programs/orvane/Terminal.h"
#include "programs/orvane/Verb.h"
#include "programs/orvane/Workspace.h"

namespace orvane::cli {
namespace {

constexpr std::string_view DefaultRepository = "C:\\RCS";
/// What the repository keeps in its own folder beside the projects' folders: setup files, project definitions,
/// their backups and the folder of what was set aside.
constexpr std::string_view RecycledFolder = "Recycled";
constexpr std::array<std::string_view, 4> RepositoryFileExtensions{"stp", "cpb", "bak", "vhq"};

WorkingMode ModeNamed(std::string_view name) {
    if (name == "single") return WorkingMode::SingleOwner;
    return name == "concurrent" ? WorkingMode::ConcurrentChanges : WorkingMode::ExclusiveLocks;
}

/// Without `announce` nothing is said: a workstation's own list of projects on servers is no news to the user.
bool CreateRepository(const std::string& root, bool announce) {
    RCSSetup& setup = RCSSetup::NewSetup();
    setup.repositoryRoot = root;
    setup.environment = SetupEnvironment::MultiUser;
    if (!setup.SaveMaster() || !RCSSetup::ReloadSetup())
        return Fail("cannot create a repository in " + DisplayPath(root));
    if (announce) Print("Created the repository " + DisplayPath(root));
    return true;
}

bool JoinRepository(const std::string& root) {
    RCSSetup::SetSetupFileName(root);
    const RCSSetup* setup = RCSSetup::LoadSetup(true, true);
    if (!setup) return false;
    setup->SaveWS();
    Print("Joined the repository " + DisplayPath(root));
    return true;
}

/// Makes `root` this workstation's repository. After a failure the workstation keeps the one it had.
bool UseRepository(const std::string& root, bool announce = true) {
    const std::string previous = GetFolderOfPath(RCSSetup::GetSetupFileName());
    if (RCSSetup::SetupLoaded() && IsSamePath(root, previous)) return true;
    // What the work folders named in the user's registry were of is known while the setup of one is loaded.
    const std::vector<std::string> projectsLeft =
        RCSSetup::SetupLoaded() ? ProjectData::GetProjectNames() : std::vector<std::string>();

    RCSSetup::FreeSetup();
    if (HoldsRepository(root) ? JoinRepository(root) : CreateRepository(root, announce)) {
        if (previous.empty() || IsSamePath(root, previous)) return true;
        // The work folders of the repository left stay as they are, and are no longer work folders here.
        if (const std::vector<std::string> left = LeaveRepository(previous, projectsLeft); !left.empty()) {
            Print(Concat("This workstation left the repository ", DisplayPath(previous), "; these are no longer work ",
                         "folders here: ", Join(left, ", "), ". 'orvane init --repository ", DisplayPath(previous),
                         " --project NAME' in one of them goes back"));
        }
        return true;
    }
    if (previous.empty()) {
        RCSSetup::DeleteSetupFileName();
    } else {
        RCSSetup::SetSetupFileName(previous);
    }
    return false;
}

/// Whether a new project may keep its archives in `folder`: nothing is there yet, not even in another case, and it
/// neither lies in nor holds the archives of another project.
bool IsFreeArchiveFolder(std::string_view folder) {
    if (files::Exists(folder)) return false;
    const auto overlaps = [&](const auto& entry) {
        const std::string root = entry.second->RepositoryRoot();
        return PathStartsWith(folder, root) || PathStartsWith(root, folder);
    };
    return std::ranges::none_of(SetupContext::Get().Projects(), overlaps);
}

/// A folder of the repository named after the project. The characters that no folder name may hold become "_", and
/// a name that the repository uses for itself, or that another project's folder has in some case, takes a number.
std::string FreeArchiveFolder(std::string_view repository, std::string_view project) {
    std::string name = SafeFileName(project);
    std::ranges::replace(name, '?', '_');
    // A stored root of one letter reads as a drive (`\Z` as Z:), which would make every folder there a work folder of
    // the project; so a name of one character gets a number, as the repository's own names do.
    const auto isRepositorysOwn = [](std::string_view candidate) {
        return candidate.size() == 1 || EqualsNoCase(candidate, RecycledFolder) ||
               std::ranges::any_of(RepositoryFileExtensions, [&](std::string_view extension) {
                   return EqualsNoCase(GetFileExtension(candidate), extension);
               });
    };
    std::string folder = JoinPath(repository, name);
    for (int number = 0; isRepositorysOwn(GetNameOfPath(folder)) || !IsFreeArchiveFolder(folder); ++number) {
        folder = JoinPath(repository, Concat(name, "_", std::to_string(number)));
    }
    return folder;
}

class Init : public Verb {
public:
    void Describe(Syntax& syntax) override {
        syntax.Option("--repository", "WHERE", repository_,
                      "The repository to create or join: a folder (by default the present one, or one in the Orvane "
                      "home); a CVS root such as :pserver:user@host:/path, :ext:user@host:/path or :local:/path; "
                      "ftp://user@host[:port]/folder; or http(s)://host/path of an Internet repository");
        syntax.Option("--project", "NAME", project_, "The project to create or join; by default the folder's name");
        syntax.Option("--module", "NAME", module_,
                      "The CVS module, or the project on an Internet server; by default the project's name");
        syntax.Flag("--password-stdin", passwordStdin_,
                    "Read the server's password as one line from standard input instead of asking on the terminal");
        syntax.Choice("--mode", {"single", "exclusive", "concurrent"}, mode_,
                      "How a new project is shared; by default with exclusive locks");
        syntax.Operand("FOLDER", folder_, "Your work folder; by default the current one", Syntax::Presence::Optional);
        syntax.Footer(
            "A repository that does not exist yet is created, and so is a project; otherwise they are joined. Another\n"
            "workstation joins a project with the same command and --project. Joining a repository in a folder takes\n"
            "an admission first, by its administrator: 'orvane user add NAME'.\n\n"
            "Examples:\n"
            "  orvane init --repository /srv/docs --project Contracts\n"
            "  orvane init --repository :pserver:ann@cvs.example.org:/cvs --module contracts --project Contracts\n"
            "  orvane init --repository :local:/srv/cvs --project Contracts\n"
            "  orvane init --repository ftp://ann@ftp.example.org/contracts --project Contracts --password-stdin "
            "<password\n\n"
            "The password of a server is asked on the terminal, or read with --password-stdin; it is never given as\n"
            "an argument. Without a terminal and without --password-stdin, a login that must be asked for fails.\n\n"
            "A CVS or FTP server that takes the connection and then says nothing is given up after the server\n"
            "time-out: 300 seconds, unless this workstation's file of system parameters sets another. That is\n"
            "  $ORVANE_HOME/drive_c/Application Data/Varnholt/Orvane/SysParam.stp\n"
            "and to wait 600 seconds it reads (in a file that is there already, add the middle line in <XML>):\n"
            "  <?xml version=\"1.0\"?>\n"
            "  <XML>\n"
            "    <orvaneSrvTo value=\"600\" />\n"
            "  </XML>\n\n"
            "Exit status: 0 when all went well, 1 after a failure, 2 for wrong usage.");
    }

    std::string_view Misuse() const override {
        if (NamesServer(repository_)) return {};
        if (!module_.empty()) return "--module goes with a CVS root or an Internet repository";
        if (passwordStdin_) return "--password-stdin goes with a repository on a server";
        return {};
    }

    bool NeedsRepository() const override { return false; }

    bool Run(Workspace&) override {
        std::string folder = Resolve(folder_);
        if (project_.empty()) project_ = GetNameOfPath(folder);
        if (NamesServer(repository_)) return UseServer(folder);
        if (!UseRepository(RepositoryRoot()) || !IsFreeFolder(folder)) return false;
        if (!(ProjectData::ProjectExists(project_) ? JoinProject(folder)
                                                   : MayDefineAnew(project_) && IsNewName() && CreateProject(folder))) {
            return false;
        }
        Rejoined(project_);
        Print(Concat(DisplayPath(folder), " is your work folder of the project ", project_));
        return true;
    }

private:
    static std::string PresentRepository() {
        const std::string present = GetFolderOfPath(RCSSetup::GetSetupFileName());
        return present.empty() ? std::string(DefaultRepository) : present;
    }

    /// A folder is the work folder of one project; an init of the project it has is a join again, which is harmless.
    /// A folder inside another project's work folder holds that project's files: a project below it, whose archives
    /// lie at the same place inside that project's, can have it; another cannot, nor can it have a folder that holds
    /// another project's work folder: each would take the other's files for its own.
    bool IsFreeFolder(const std::string& folder, bool onServer = false, bool mayHoldOthers = false) const {
        const ProjectData::WorkRootMatch match = ProjectData::LookupByWorkRoot(folder);
        const ProjectData& owner = match.project;
        const ProjectData& joined = ProjectData::GetProject(project_);
        if (match.length >= 0 && !owner.IsNull() && !EqualsNoCase(owner.ProjectName(), project_)) {
            const std::string root = owner.WorkstationWorkRoot();
            if (IsSamePath(root, folder)) {
                return Fail(Concat(DisplayPath(folder), " is your work folder of the project ", owner.ProjectName(),
                                   " already; give the project ", project_, " a folder of its own"));
            }
            // A new project there becomes one below the other, where the archives of both are in this repository.
            const bool becomesPart =
                joined.IsNull() && !onServer && owner.prm.IsRawRcsRepository() && owner.IsCentralRepProject();
            if (becomesPart) return true;
            if (joined.IsNull() || !owner.IsSubProject(joined)) {
                return Fail(Concat(DisplayPath(folder), " lies in ", DisplayPath(root),
                                   ", your work folder of the project ", owner.ProjectName(),
                                   ", whose files it holds; give the project ", project_, " a folder outside it"));
            }
            const std::string place = Concat(root, joined.RepositoryRoot().substr(owner.RepositoryRoot().size()));
            if (!IsSamePath(TrimRight(place, "\\"), TrimRight(folder, "\\"))) {
                return Fail(Concat("the project ", project_, " lies in the project ", owner.ProjectName(),
                                   ", whose work folder here is ", DisplayPath(root), "; so its own work folder is ",
                                   DisplayPath(place)));
            }
            return true;
        }
        if (mayHoldOthers) return true;
        for (const std::string& name : ProjectData::GetProjectNames()) {
            if (EqualsNoCase(name, project_)) continue;
            const ProjectData& other = ProjectData::GetProject(name, false, false);
            if (other.IsNull() || (!joined.IsNull() && joined.IsSubProject(other))) continue;
            const std::string root = other.WorkstationWorkRoot();
            const std::string inside = Concat(TrimRight(folder, "\\"), "\\");
            if (root.size() <= inside.size() || !IsSamePath(root.substr(0, inside.size()), inside)) continue;
            return Fail(Concat(DisplayPath(folder), " holds ", DisplayPath(root), ", your work folder of the project ",
                               name, "; give the project ", project_, " a folder that holds none"));
        }
        return true;
    }

    /// A name that differs from a project's only in case names that project, which is joined by its own name.
    bool IsNewName() const {
        for (const std::string& name : ProjectData::GetProjectNames()) {
            if (name == project_ || !EqualsNoCase(name, project_)) continue;
            return Fail(Concat("the project ", name, " exists already, and its name differs from ", project_,
                               " only in case; give the new project another name, or join ", name, " with 'orvane init",
                               JoinOptions(), " --project ", name, "'"));
        }
        return true;
    }

    /// The options of an init that joins a project of the repository given, as they were typed.
    std::string JoinOptions() const {
        if (repository_.empty()) return {};
        return Concat(" --repository ", Contains(repository_, " ") ? Concat("'", repository_, "'") : repository_);
    }

    std::string RepositoryRoot() const { return repository_.empty() ? PresentRepository() : Resolve(repository_); }

    /// The workstation keeps its list of projects in its own repository; the project's files are on the server.
    bool UseServer(std::string& folder) {
        const std::optional<RemoteRepository> remote = ParseRemoteRepository(repository_);
        InitLogins logins;
        // A CVS project's work folder is the module's, inside the folder given, beside other modules' folders.
        if (!remote || !logins.ReadPassword(passwordStdin_) || !UseRepository(PresentRepository(), false) ||
            !RenewLogin(*remote, logins) ||
            !IsFreeFolder(folder, true, remote->kind == RepositoryImplementation::Cvs)) {
            return false;
        }
        if (!(ProjectData::ProjectExists(project_)
                  ? JoinServerProject(*remote, folder)
                  : MayDefineAnew(project_) && IsNewName() && CreateServerProject(*remote, logins, folder))) {
            return false;
        }
        Rejoined(project_);
        Print(Concat(DisplayPath(folder), " is your work folder of the project ", project_));
        return true;
    }

    /// A project that this workstation has joined already stays in its own repository, whatever was typed.
    bool JoinServerProject(const RemoteRepository& remote, std::string& folder) const {
        const ProjectData& project = ProjectData::GetProject(project_);
        if (project.prm.IsRawRcsRepository()) {
            return Fail(Concat("the project ", project_, " exists already, in the folder ",
                               DisplayPath(project.RepositoryRoot())));
        }
        if (!LeadsTo(project.prm, remote)) {
            return Fail(Concat("the project ", project_, " of this workstation is in another repository, ",
                               RepositoryAddress(project.prm), ", not in ", repository_));
        }
        return JoinProject(folder);
    }

    /// A password given for a project that this workstation has joined already is the one to use from now on. It is
    /// tried before the project is first used, which logs in with the login that the project keeps; once the server
    /// takes it, it is kept as the project sheet keeps it: with the FTP project's definition, or for the CVS server.
    bool RenewLogin(const RemoteRepository& remote, InitLogins& logins) const {
        if (!logins.WasGiven() || !ProjectData::ProjectExists(project_)) return true;
        ProjectData& project = ProjectData::GetProject(project_, false, false);
        if (!LeadsTo(project.prm, remote)) return true;
        if (project.prm.IsCvsRepository()) return !project.prm.cvs.LoginRequired() || RenewCvsLogin(remote, logins);
        if (!project.prm.IsFtpRepository()) return true;
        const std::string before = project.prm.remote.User;
        const std::optional<bool> renewed = RenewFtpLogin(remote, logins, project.prm);
        if (!renewed) return false;
        if (!*renewed) return true;
        const ProjectData& used = ProjectData::GetProject(project_);
        ProjectPrm prm = used.prm;
        // Its data files, which the project's definition must not be written without, come with the new login.
        if (!used.ProjectIsOnline() ||
            !ProjectData::AddAltProject(project_, used.RepositoryRoot(), used.WorkRoot(false), used.GetAdmin(), &prm,
                                        {ProjectData::SaveOptions::Definition}, false) ||
            !RCSSetup::ReloadSetup()) {
            return Fail(Concat("the new password of ", remote.user, " at ", remote.host,
                               " could not be saved for the project ", project_));
        }
        SayRenewed(remote, before);
        return true;
    }

    bool RenewCvsLogin(const RemoteRepository& remote, InitLogins& logins) const {
        CvsUtils& connection = ProjectData::GetProject(project_, false, false).prm.cvs;
        const std::string before = connection.CvsUserName();
        const std::optional<bool> renewed = cli::RenewCvsLogin(remote, logins, connection);
        if (!renewed) return false;
        if (*renewed) SayRenewed(remote, before);
        return true;
    }

    void SayRenewed(const RemoteRepository& remote, const std::string& before) const {
        const std::string user = remote.user.empty() ? before : remote.user;
        Print(before == user
                  ? Concat("The new password of ", user, " at ", remote.host, " is saved for the project ", project_)
                  : Concat("The login of ", user, " at ", remote.host, " is saved for the project ", project_,
                           ", in place of that of ", before));
    }

    /// Also when the server has the project already: then this workstation takes its settings from there.
    bool CreateServerProject(const RemoteRepository& remote, InitLogins& logins, std::string& folder) const {
        ProjectPrm prm;
        std::string admin;
        std::string proposedRoot;
        SetupContext::Get().GetPrjPrm(project_, folder, prm, admin, proposedRoot);
        SetMode(prm);
        if (remote.kind == RepositoryImplementation::Cvs &&
            !IsNoTwinOfModuleFolder(folder, module_.empty() ? project_ : module_)) {
            return false;
        }
        if (!ConnectRemote(remote, module_.empty() ? project_ : module_, logins, prm)) return false;
        if (prm.IsCvsRepository()) folder = ToBackslashes(prm.cvs.AdjustWorkRoot(folder));
        // Another project of this workstation that keeps its archives there is that project.
        if (const std::optional<std::string> owner = ProjectData::GetProjectByRoot(SharedByAllUsers(ListedRoot(prm)))) {
            const bool cvs = prm.IsCvsRepository();
            return Fail(Concat(cvs ? Concat("the module ", module_.empty() ? project_ : module_, " of ") : "",
                               repository_, " holds the project ", *owner, " already; give the new project ",
                               cvs ? "a module of its own with --module" : "a folder of its own", ", or join ", *owner,
                               " with 'orvane init", JoinOptions(), " --project ", *owner, "'"));
        }
        if (!CreateOnServer(prm, folder)) return false;
        if (!ProjectData::AddAltProject(project_, ListedRoot(prm), folder, admin, &prm, ProjectData::SaveAllOptions,
                                        true) ||
            !RCSSetup::ReloadSetup()) {
            return Fail("cannot create the project " + project_);
        }
        return EnsureCheckedOut(folder);
    }

    /// CVS checks a module out into a folder named as the module is, within `folder` or beside it where it names the
    /// module already. A folder there whose name differs from that only in case would be taken for it, and the module
    /// would go into a second folder beside it: that is refused, before anything is made.
    static bool IsNoTwinOfModuleFolder(const std::string& folder, std::string_view module) {
        const std::string workRoot = Concat(CvsUtils::GetPathHead(folder, module), "\\", ToBackslashes(module));
        if (!files::Exists(workRoot) || files::ExistsAsSpelled(workRoot)) return true;
        const std::string twin = DisplayPath(workRoot);
        const std::string name = GetNameOfPath(workRoot);
        return Fail(Concat("the module ", module, " is checked out into a folder named ", name,
                           ", which would stand beside ", twin, ", whose name differs from it only in case; rename ",
                           twin, " to ", name, ", or run this init in another folder"));
    }

    void SetMode(ProjectPrm& prm) const {
        prm.workingMode = ModeNamed(mode_);
        prm.unixWorkFiles = true;
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::WorkingMode);
        prm.SetPrmLocallyChanged(ProjectPrm::Fields::UnixWorkFiles);
    }

    /// The work folder of a CVS project is named after its module, so `folder` may become one below it.
    bool JoinProject(std::string& folder) const {
        ProjectData& project = ProjectData::GetProject(project_);
        if (!project.MayRead()) return false;
        if (!mode_.empty() && project.prm.workingMode != ModeNamed(mode_)) {
            return Fail(Concat("the project ", project_, " exists already, with another mode"));
        }
        if (project.prm.IsCvsRepository() && !IsNoTwinOfModuleFolder(folder, project.prm.cvs.GetModule())) return false;
        if (project.prm.IsCvsRepository()) folder = ToBackslashes(project.prm.cvs.AdjustWorkRoot(folder));
        return RCSSetup::SetLocalWorkDir(project_, {}, folder) && EnsureCheckedOut(folder);
    }

    /// The project's archives go to a folder of the repository named after it, never to one named after the work
    /// folder of the user who happens to create it. A work folder inside another project's keeps its archives at the
    /// same place inside that project's, as a project below it.
    bool CreateProject(const std::string& folder) const {
        ProjectPrm prm;
        std::string admin;
        std::string proposedRoot;
        SetupContext::Get().GetPrjPrm(project_, folder, prm, admin, proposedRoot);
        SetMode(prm);
        if (!ProjectData::ValidWorkRoot(project_, folder, false, true, false)) return false;

        std::string shownAlready;
        if (!ProjectData::AddSubProject(project_, ArchiveRootFor(folder), admin, &prm, ProjectData::SaveAllOptions,
                                        false, false, shownAlready)) {
            return Fail("cannot create the project " + project_);
        }
        return RCSSetup::SetLocalWorkDir(project_, {}, folder);
    }

    std::string ArchiveRootFor(const std::string& folder) const {
        std::size_t workRootLength = 0;
        const ProjectData& outer = SetupContext::Get().GetPrjData(folder, false, &workRootLength);
        if (!outer.IsNull() && outer.prm.IsRawRcsRepository() && outer.IsCentralRepProject()) {
            return outer.RepositoryRoot() + folder.substr(workRootLength);
        }
        return FreeArchiveFolder(ProjectData::RepositoryBase(), project_);
    }

    std::string repository_;
    std::string project_;
    std::string module_;
    bool passwordStdin_ = false;
    std::string mode_;
    std::string folder_ = ".";
};

}  // namespace

std::unique_ptr<Verb> MakeInit() {
    return std::make_unique<Init>();
}

}  // namespace orvane::cli
