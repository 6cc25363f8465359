#include "orvcore/ui/projects/PropertiesCommand.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/PageTexts.h"
#include "platform/Messages.h"

namespace orvane {

bool PropertiesCommand::IsAllowed() const {
    if (!RCSSetup::SetupLoaded()) {
        ShowError(Text::NoRepositoryLoaded);
    } else if (!folder_) {
        if (RCSSetup::TheSetup().currentUserIsAdmin) return true;
        ShowError(Text::MayNotEditSystem);
    } else {
        const std::string name = ProjectName();
        if (name.empty() || ProjectData::GetProject(name).MayEditDefinitions()) return true;
        ShowError(Text::MayNotEditProject, name);
    }
    return false;
}

bool PropertiesCommand::Run() const {
    if (!IsAllowed()) return false;
    if (!folder_) return ProjectData::EditMasterParams();

    std::string name = ProjectName();
    if (!name.empty()) return RCSSetup::HandlePrjRepAdd(name, true);
    std::string work = *folder_;
    bool isNew = false;
    return RCSSetup::VerifyProject(name, work, isNew, {.force = true});
}

std::string PropertiesCommand::ProjectName() const {
    if (const auto name = ProjectData::GetProjectByWork(*folder_)) return *name;
    const auto match = ProjectData::LookupByWorkRoot(*folder_);
    return match.length == std::ssize(*folder_) ? match.project.ProjectName() : std::string();
}

}  // namespace orvane
