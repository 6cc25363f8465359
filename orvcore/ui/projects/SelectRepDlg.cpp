#include "orvcore/ui/projects/SelectRepDlg.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/ui/projects/ConnectionDialogs.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Seam.h"

namespace orvane {
namespace {

constexpr int Columns = 80;

void AskAlternateRoot(RepData& record) {
    CRepositoryRootDlg dialog;
    dialog.root = record.Root;
    if (dialog.DoModal()) record.Root = dialog.root;
}

void AskFtpServer(RepData& record) {
    FtpOptionFields options{.host = record.Root, .user = record.User, .password = record.Password, .testFolder = false};
    if (!Installed<ConnectionDialogs>().EditFtp(options)) return;
    record.Root = options.host;
    record.User = options.user;
    record.Password = options.password;
}

void AskSourceSafeDatabase(RepData& record) {
    SourceSafeOptionFields options{
        .databasePath = record.Root, .user = record.User, .password = record.Password, .projectMode = false};
    if (!Installed<ConnectionDialogs>().EditSourceSafe(options)) return;
    record.Root = options.databasePath;
    record.User = options.user;
    record.Password = options.password;
}

void AskInternetServer(RepData& record) {
    InternetOptionFields options{.serverUrl = record.Root, .projectRequired = false};
    if (Installed<ConnectionDialogs>().EditInternet(options)) record.Root = options.serverUrl;
}

}  // namespace

SelectRepDlg::SelectRepDlg(const RepData* record)
    : MDialog("Repository properties"),
      repository_(record ? *record : RepData()),
      kind_(KindOf(static_cast<RepositoryImplementation>(repository_.RepType), repository_.Root)) {
    if (record) initial_ = *record;
    Bind(name_, repository_.Name);
    FillRepositoryKindCombo(*kinds_, kind_);
    kinds_->setEnabled(!initial_);
    kinds_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(kinds_, &QComboBox::activated, this, &SelectRepDlg::OnKindChanged);
    OnKindChanged();
    SetBody(Form({{"Repository name:", name_}, {"Repository:", Row({kinds_, options_})}}), Columns);
}

void SelectRepDlg::OnKindChanged() {
    // A root or a login that was entered for one kind means nothing to another.
    if (GetSelectedKind(*kinds_) != kind_) repository_ = {.Name = repository_.Name};
    kind_ = GetSelectedKind(*kinds_);
    options_->setEnabled(kind_ != RepositoryKind::Central);
}

void SelectRepDlg::OnOptions() {
    switch (kind_) {
    case RepositoryKind::Alternate: return AskAlternateRoot(repository_);
    case RepositoryKind::Cvs: return AskCvsOptions();
    case RepositoryKind::Ftp: return AskFtpServer(repository_);
    case RepositoryKind::SourceSafe: return AskSourceSafeDatabase(repository_);
    case RepositoryKind::Internet: return AskInternetServer(repository_);
    default: return;
    }
}

void SelectRepDlg::AskCvsOptions() {
    if (!CvsAddOnIsReady()) return;
    PointAtRecord(connection_, repository_.Root);
    CvsOptionFields options{.displayText = repository_.Root, .moduleRequired = false};
    if (Installed<ConnectionDialogs>().EditCvs(connection_, options)) repository_.Root = options.displayText;
}

bool SelectRepDlg::OnSave() {
    RCSSetup& setup = RCSSetup::TheSetup();
    const auto isAnother = [this](const std::string& root) { return !initial_ || root != initial_->Root; };

    if (!initial_ || repository_.Name != initial_->Name) {
        const auto namesake = RepData::FindRepByName(repository_.Name);
        if (namesake && isAnother(namesake->Root)) return Refuse(name_, Text::RepositoryNameTaken, repository_.Name);
    }
    if (kind_ == RepositoryKind::Central) repository_.Root = setup.repositoryRoot;
    if (repository_.Root.empty()) return Refuse(options_, Text::RepositoryRootMissing);
    if (isAnother(repository_.Root) && setup.repositories.contains(repository_.Root)) {
        return Refuse(options_, Text::RepositoryRootTaken, repository_.Root);
    }
    return Store() || Refuse(name_, Text::RepositoriesNotSaved);
}

bool SelectRepDlg::Store() {
    CStrMap<RepData>& table = RCSSetup::TheSetup().repositories;
    const CStrMap<RepData> before = table;
    repository_.RepType = static_cast<int>(ImplementationOf(kind_));
    repository_.saveFlag = true;
    if (initial_) table.erase(initial_->Root);
    table[repository_.Root] = repository_;

    if (SetupXml::SaveReps()) return true;
    table = before;
    return false;
}

CRepositoryRootDlg::CRepositoryRootDlg() : MDialog("Repository Root") {
    BindPath(edit_, root);
    SetBody(Form({{"Repository root folder :", edit_}}), Columns);
}

bool CRepositoryRootDlg::OnSave() {
    std::string error;
    return ProjectData::ValidAltRepRoot({}, root, true, error) || Refuse(edit_);
}

}  // namespace orvane
