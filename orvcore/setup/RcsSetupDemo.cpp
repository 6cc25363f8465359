// The projects that visitors of the web component's demonstration get.

#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupContext.h"
#include "orvcore/util/text/ProjectTexts.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

// Creates a project for two web users below a fixed folder. CreateDemoProject checks the name,
// saves the setup, refuses an existing project and puts both users in one group, and AddSubProject
// runs only when all of that has succeeded.
constexpr std::string_view DemoFolder = "c:\\evals\\";

/// The user sees these numbers.
enum class DemoFailure { Group = 1, SetupNotSaved = 2, Name = 3 };

/// The name comes from the web, and becomes that of a folder.
bool IsPlainFolderName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

bool RCSSetup::CreateDemoProject(std::string_view firstUser, std::string_view secondUser, std::string_view project,
                                 FlagField<UserGroup::GroupPermissions> permissions, std::string& error) {
    const auto fail = [&](DemoFailure failure) {
        error = Format(Text::CannotCreateDemoProject, static_cast<int>(failure));
        return false;
    };
    if (!IsPlainFolderName(project)) return fail(DemoFailure::Name);
    // This save is immediate and also fails when the current user is no administrator, which the
    // visitor sees as number 2.
    if (!SaveArchive(true)) return fail(DemoFailure::SetupNotSaved);
    if (ProjectData::ProjectExists(project)) {
        error = Format(Text::ProjectAlreadyDefined, project);
        return false;
    }

    ProjectPrm prm;
    std::string admin;
    std::string repPath;
    SetupContext::Get().GetPrjPrm(project, {}, prm, admin, repPath);
    // The users "anna" and "ben" share the group "anna_ben".
    const std::string group = Concat(firstUser, "_", secondUser);
    if (!prm.AddGroup(group, permissions, {}) || !prm.AddUser(group, firstUser) || !prm.AddUser(group, secondUser)) {
        return fail(DemoFailure::Group);
    }
    prm.SetPermissions(UserGroup::All, {});

    std::string message;
    if (ProjectData::AddSubProject(project, Concat(DemoFolder, project), admin, &prm, ProjectData::SaveAllOptions, true,
                                   true, message)) {
        return true;
    }
    // Whatever the failed call left behind is removed, so that a retry is not stopped by the
    // ProjectExists check.
    ProjectData::RemoveProject(project);
    error = "Cannot create project , unknown error.";
    return false;
}

}  // namespace orvane
