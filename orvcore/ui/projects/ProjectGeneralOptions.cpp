// The General page's way into the options dialog of each kind of repository.

#include "orvcore/ui/projects/ProjectGeneral.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Seam.h"
#include "platform/Strings.h"

namespace orvane {

void ProjectGeneral::OnOptions() {
    switch (kind_) {
    case RepositoryKind::Cvs: return AskCvsOptions();
    case RepositoryKind::Ftp: return AskFtpOptions();
    case RepositoryKind::Internet: return AskInternetOptions();
    case RepositoryKind::SourceSafe: return AskSourceSafeOptions();
    default: return;
    }
}

void ProjectGeneral::AskCvsOptions() {
    if (!CvsAddOnIsReady()) return;
    const std::string checkOutFolder = prm_.cvs.GetPathHead(fields_.workRoot);
    if (repository_) PointAtRecord(prm_.cvs, repository_->Root);

    CvsOptionFields options{.displayText = fields_.repositoryRoot,
                            .serverDefinitionsEnabled = isNew_ && !optionsConfigured_,
                            .serverFieldsFixed = repository_.has_value()};
    // The dialog changes the connection as the user goes along, even when it is cancelled in the end.
    const CvsUtils before = prm_.cvs;
    optionsConfigured_ = Installed<ConnectionDialogs>().EditCvs(prm_.cvs, options);
    if (!optionsConfigured_) {
        prm_.cvs = before;
        return;
    }
    fields_.repositoryRoot = options.displayText;
    fields_.workRoot = prm_.cvs.AdjustWorkRoot(checkOutFolder);
}

void ProjectGeneral::AskFtpOptions() {
    RemoteFolderParams& remote = prm_.remote;
    FtpOptionFields options{.host = repository_ ? repository_->Root : remote.Host,
                            .user = repository_ ? repository_->User : remote.User,
                            .password = repository_ ? repository_->Password : remote.Password,
                            .remoteFolder = remote.Module,
                            .rememberPassword = true,
                            .readOnly = repository_.has_value()};
    if (!Installed<ConnectionDialogs>().EditFtp(options)) return;

    optionsConfigured_ = true;
    remote.Host = options.host;
    remote.Module = options.remoteFolder;
    remote.User = options.user;
    remote.Password = options.rememberPassword ? options.password : "";
    prm_.ConnectionChanged();
    fields_.repositoryRoot = Concat(options.host, ":", options.remoteFolder);
}

void ProjectGeneral::AskInternetOptions() {
    RemoteFolderParams& remote = prm_.remote;
    InternetOptionFields options{.serverUrl = repository_ ? repository_->Root : remote.Host,
                                 .project = remote.Module,
                                 .user = repository_ ? repository_->User : remote.User,
                                 .password = repository_ ? repository_->Password : remote.Password,
                                 .urlFixed = repository_.has_value()};
    if (!Installed<ConnectionDialogs>().EditInternet(options)) return;

    optionsConfigured_ = true;
    remote.Host = options.serverUrl;
    remote.Module = options.project;
    remote.User = options.user;
    remote.Password = options.password;
    fields_.repositoryRoot = Concat(options.serverUrl, "/", options.project);
}

void ProjectGeneral::AskSourceSafeOptions() {
    AskImportOptions();
    const RepData database{.RepType = static_cast<int>(RepositoryImplementation::SourceSafe)};
    fields_.repositoryRoot = database.FixRepositoryRoot(import_.databasePath) + ToBackslashes(import_.project);

    prm_.WorkFileMethod = WorkFileHandling::Removed;
    prm_.RemoveAllGroups();
    for (const std::string_view group : {UserGroup::Admin, UserGroup::All}) {
        prm_.AddGroup(group, {UserGroup::GroupPermissions::Read}, {});
    }
    prm_.inheritPermissions = false;
}

void ProjectGeneral::AskImportOptions() {
    RemoteFolderParams& remote = prm_.remote;
    if (!isNew_) {
        import_ = {
            .databasePath = remote.Host, .user = remote.User, .password = remote.Password, .project = remote.Module};
    } else if (repository_ && kind_ == RepositoryKind::SourceSafe) {
        import_ = {.databasePath = repository_->Root,
                   .user = repository_->User,
                   .password = repository_->Password,
                   .project = import_.project,
                   .databaseFieldsLocked = true};
    }
    if (Installed<ConnectionDialogs>().EditSourceSafe(import_)) importConfigured_ = true;

    optionsConfigured_ = true;
    remote.Host = import_.databasePath;
    remote.Module = import_.project;
    remote.User = import_.user;
    remote.Password = import_.password;
}

}  // namespace orvane
