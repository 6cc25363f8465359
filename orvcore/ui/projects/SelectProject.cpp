#include "orvcore/ui/projects/SelectProject.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/PageTexts.h"

namespace orvane {

SelectProject::SelectProject() : MDialog("Select Project") {
    constexpr int Columns = 70, InformationLines = 6;
    information_->setMinimumHeight(InformationLines * fontMetrics().lineSpacing());
    projects_->onSelect = [this] { OnSelect(); };
    projects_->onActivate = [this](ItemId) { accept(); };
    SetBody(Column({projects_, information_}), Columns);
}

void SelectProject::OnInitDialog() {
    const RCSSetup& setup = RCSSetup::TheSetup();
    const bool onlyReadable = setup.sysParam.hideProjects && !setup.currentUserIsAdmin;

    ReportList& list = projects_->List();
    list.SetRegistryName("ProjectList");
    list.SetColumns({ListColumn::Text(Text::ProjectNameColumn.text)});
    for (const std::string& name : ProjectData::GetProjectNames({}, false, true, onlyReadable)) list.AddItem({name});
    list.SortBy(0);
}

void SelectProject::OnSelect() {
    selectedName = projects_->SelectedText();
    if (selectedName.empty()) return information_->clear();

    const ProjectData& project = ProjectData::GetProject(selectedName, false, false);
    const std::string local = project.GetLocalWorkDir();
    information_->setText(ToQt(Format(Text::ProjectRootsSummary, project.DisplayRepositoryRoot(),
                                      project.DisplayWorkRoot(), local.empty() ? "<default>" : local)));
}

bool SelectProject::OnSave() {
    return !selectedName.empty() || Refuse(projects_);
}

}  // namespace orvane
