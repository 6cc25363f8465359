#include "fuzz/Target.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"
#include "platform/Xml.h"

namespace orvane::fuzz {

/// The bundle in which a web server sends a project's data files and the user's rights: those of the repository's
/// project, with an empty document for each file that the project has not written.
std::vector<std::string> Seeds() {
    ProjectData& project = ProjectData::GetProject(test::TestRepository::ProjectName);
    const std::string folder = Workbench();
    for (const std::string_view name : {ProjectData::ParametersFileName, ProjectData::GroupsFileName,
                                        ProjectData::MilestonesFileName, ProjectData::StatesFileName}) {
        const std::string own = JoinPath(project.RepositoryRoot(), name);
        if (files::Exists(own)) {
            files::Copy(own, JoinPath(folder, name));
        } else {
            files::Write(JoinPath(folder, name), FormatXml(SetupXml::NewDocument()));
        }
    }
    const std::string bundle = IisUtils::GetStpFilesInOneFile(folder, project.GetPermissions(), GetSystemTempFolder());
    return {test::Content(bundle)};
}

void Feed(std::string_view bytes) {
    UserGroup::Permissions rights;
    IisUtils::CreateAllStpFiles(InFile("bundle", bytes), Workbench(), rights);
}

}  // namespace orvane::fuzz
