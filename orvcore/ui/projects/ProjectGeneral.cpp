#include "orvcore/ui/projects/ProjectGeneral.h"

#include <array>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr int GeneralTopic = 1340;
constexpr int CvsTopic = 3000;
constexpr int InternetTopic = 3071;
constexpr int MaxNameLength = 255;

/// In the order of `WorkingMode`.
constexpr std::array WorkModeNames{Text::ModeSingleOwner, Text::ModeExclusiveLocks, Text::ModeConcurrentChanges};

}  // namespace

ProjectGeneral::ProjectGeneral(const GeneralPageFields& fields, ProjectPrm& prm)
    : MPropertyPage("General", GeneralTopic),
      fields_(fields),
      prm_(prm),
      isNew_(fields.name.empty() || !ProjectData::ProjectExists(fields.name)),
      initialName_(fields.name),
      wasNetworkProject_(prm.IsNetworkProject()),
      workMode_(static_cast<int>(prm.workingMode)),
      import_{.user = RCSSetup::TheSetup().currentUser, .project = "$/"} {
    fields_.description = prm.description;
    fields_.includeSubFolders = prm.includeSubFolders;
    fields_.workRoot = TrimRight(fields.workRoot, "\\");
    ChooseInitialKind();
    initialRoot_ = IdentifyingRoot();
    initialWorkRoot_ = fields_.workRoot;

    Bind(name_, fields_.name);
    Bind(description_, fields_.description);
    BindRepositoryFolder(repositoryRoot_, fields_.repositoryRoot);
    BindPath(workRoot_, fields_.workRoot);
    Bind(includeSubFolders_, fields_.includeSubFolders);
    Bind(workModes_, workMode_);
    Bind(importBox_, importFromSourceSafe_);
    LayOut();
}

GeneralPageFields ProjectGeneral::Fields() const {
    GeneralPageFields fields = fields_;
    fields.isCentral = IsCentralRepository();
    fields.workMode = workMode_ < 0 ? prm_.workingMode : static_cast<WorkingMode>(workMode_);
    return fields;
}

int ProjectGeneral::HelpTopic() const {
    return kind_ == RepositoryKind::Cvs ? CvsTopic : kind_ == RepositoryKind::Internet ? InternetTopic : GeneralTopic;
}

const std::string& ProjectGeneral::IdentifyingRoot() const {
    return IsCentralRepository() ? fields_.workRoot : fields_.repositoryRoot;
}

void ProjectGeneral::ChooseInitialKind() {
    RepositoryImplementation implementation = prm_.GetRepositoryImplementation();
    if (!fields_.repositoryName.empty()) {
        const auto record = RepData::FindRepByName(fields_.repositoryName);
        Verify(record.has_value());
        repository_ = record.value_or(RepData());
        implementation = static_cast<RepositoryImplementation>(repository_->RepType);
        if (implementation == RepositoryImplementation::LocalRcs &&
            !RCSSetup::TheSetup().IsWithinRepository(repository_->Root)) {
            fields_.repositoryRoot = repository_->Root;
        }
    }
    kind_ = KindOf(implementation, fields_.repositoryRoot);
    if (kind_ == RepositoryKind::Cvs) fields_.repositoryRoot = prm_.cvs.GetDisplayRep();
    // A central project's folder follows from its work folder, unless that cannot be changed here.
    if (kind_ == RepositoryKind::Central && fields_.rootsEditable) fields_.repositoryRoot.clear();
}

void ProjectGeneral::LayOut() {
    name_->setMaxLength(MaxNameLength);
    kinds_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(kinds_, &QComboBox::activated, this, Command(&ProjectGeneral::OnKindChanged));
    connect(workModes_, &QComboBox::activated, this, Command(&ProjectGeneral::OnWorkModeChanged));
    SetBody(Form({{"Project name:", name_},
                  {"Description:", description_},
                  {"Repository:", Row({kinds_, options_})},
                  {"Repository folder:", Row({repositoryRoot_, browseRepositoryRoot_})},
                  {"Work folder:", Row({workRoot_, browseWorkRoot_})},
                  {"", includeSubFolders_},
                  {"Work mode:", workModes_},
                  {"", Row({importBox_, importOptions_, Stretch})}}));
}

void ProjectGeneral::OnInitDialog() {
    FillRepositoryKindCombo(*kinds_, kind_);
    FillWorkModes();
}

void ProjectGeneral::FillWorkModes() {
    const bool all = RCSSetup::TheSetup().IsMultiUser() || kind_ == RepositoryKind::Cvs;
    workModes_->clear();
    for (std::size_t mode = 0; mode < (all ? WorkModeNames.size() : 1); ++mode)
        workModes_->addItem(ToQt(WorkModeNames[mode]));

    const auto present = static_cast<std::size_t>(prm_.workingMode);
    if (present < WorkModeNames.size()) workModes_->setPlaceholderText(ToQt(WorkModeNames[present]));
}

void ProjectGeneral::OnLoad() {
    const bool sourceSafe = kind_ == RepositoryKind::SourceSafe;
    name_->setEnabled(fields_.nameEditable);
    kinds_->setEnabled(fields_.kindEditable && !wasNetworkProject_ && !repository_);
    options_->setEnabled(!IsLocal(kind_));
    repositoryRoot_->setEnabled(fields_.rootsEditable && kind_ == RepositoryKind::Alternate);
    browseRepositoryRoot_->setEnabled(repositoryRoot_->isEnabled());
    workRoot_->setEnabled(fields_.rootsEditable && !sourceSafe);
    browseWorkRoot_->setEnabled(workRoot_->isEnabled());
    workModes_->setEnabled(!sourceSafe);
    importBox_->setEnabled(isNew_ && IsLocal(kind_));
    importOptions_->setEnabled(importFromSourceSafe_);

    const bool wholeTree = sourceSafe || kind_ == RepositoryKind::Cvs;
    includeSubFolders_->setEnabled(!wholeTree);
    if (wholeTree) includeSubFolders_->setChecked(true);
    if (sourceSafe || kind_ == RepositoryKind::TeamFoundation) {
        workModes_->setCurrentIndex(static_cast<int>(WorkingMode::ExclusiveLocks));
    }
}

std::function<void()> ProjectGeneral::Command(void (ProjectGeneral::*command)()) {
    return [this, command] {
        ReadControls();
        (this->*command)();
        Load();
    };
}

void ProjectGeneral::OnKindChanged() {
    if (GetSelectedKind(*kinds_) == kind_) return;
    kind_ = GetSelectedKind(*kinds_);
    optionsConfigured_ = false;
    FillWorkModes();
    if (kind_ == RepositoryKind::Cvs) {
        workMode_ = static_cast<int>(WorkingMode::ConcurrentChanges);
        RCSSetup::RecommendAddOnDownload(AddOn::Id::Keldrin);
    }
}

void ProjectGeneral::OnWorkModeChanged() {
    const bool sharesFolder = !isNew_ && prm_.sharedWorkFolderMode != SharedWorkFolderMode::None;
    if (sharesFolder && Fields().workMode == WorkingMode::ConcurrentChanges) ShowWarning(Text::SharedFolderInCvsMode);
}

void ProjectGeneral::BrowseRepositoryRoot() {
    const auto folder = IsCentralRepository()
                            ? BrowseForFolder(Text::SelectSubProjectRoot.text, RCSSetup::TheSetup().repositoryRoot)
                            : BrowseForFolder(Text::SelectRepositoryRoot.text);
    if (folder) fields_.repositoryRoot = *folder;
}

void ProjectGeneral::BrowseWorkRoot() {
    const TextEntry& title = IsCentralRepository() ? Text::SelectCentralWorkRoot : Text::SelectWorkRoot;
    if (const auto folder = BrowseForFolder(title.text)) fields_.workRoot = *folder;
}

}  // namespace orvane
