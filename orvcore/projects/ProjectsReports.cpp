#include "orvcore/projects/ProjectsReports.h"

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/PageTexts.h"
#include "orvcore/util/text/ProjectViewTexts.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

enum Column { Name, RepositoryRoot, WorkRoot, LocalWorkRoot, Administrator };

constexpr int ReportTopic = 1890;
constexpr int HyperlinksTopic = 1900;

}  // namespace

void CProjectsReports::InitList() {
    SetRegistryName("ProjectReportList");
    reportTitle = Text::ProjectReportTitle.text;
    SetColumns({ListColumn::Text(Text::ProjectNameColumn.text, {RepositoryRoot, WorkRoot}),
                ListColumn::Path(Text::RepositoryRootColumn.text, {Name, WorkRoot}),
                ListColumn::Path(Text::WorkRootColumn.text, {Name, LocalWorkRoot}),
                ListColumn::Path(Text::LocalWorkRootColumn.text, {Name, WorkRoot}),
                ListColumn::Text(Text::AdministratorColumn.text, {Name, RepositoryRoot})});

    const RCSSetup& setup = RCSSetup::TheSetup();
    const bool onlyReadable = setup.sysParam.hideProjects && !setup.currentUserIsAdmin;
    DeleteAllItems();
    for (const std::string& name : ProjectData::GetProjectNames({}, false, true, onlyReadable)) {
        const ProjectData& project = ProjectData::GetProject(name, false, false);
        if (project.IsNull()) continue;
        const std::string local = project.GetLocalWorkDir({}, true);
        const ItemId item = AddItem({name, project.DisplayRepositoryRoot(), project.DisplayWorkRoot(),
                                     local.empty() ? "<default>" : local, project.GetAdmin()});
        SetToolTip(*this, item, name);
    }
    SortBy(Name);

    hyperlinks.columns = {Name};
    hyperlinks.generate = [this](ItemId item, std::string& file, int) { return GenerateHlReport(item, file); };
}

bool CProjectsReports::GenerateHlReport(ItemId item, std::string_view file) const {
    const std::string project = GetItemText(item, Name);
    const std::string report = Concat("-rR:HO:", file, "C:01234567S:0");
    return RCSSetup::TheSetup().LaunchUtility("Folioman", true, {"-p", project, report}).has_value();
}

bool CProjectsReports::LaunchReportDialog() {
    CProjectsReports list;
    list.InitList();
    return list.DoReport(ReportTopic, HyperlinksTopic);
}

bool SetToolTip(ReportList& list, ItemId item, std::string_view project) {
    return list.SetTooltip(item, ProjectData::GetProject(project, false, false).prm.description);
}

}  // namespace orvane
