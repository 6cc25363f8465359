/*
 * Asks for a SourceSafe database, login and project, and proves them by opening the database
 * before OK is accepted. Project paths have two forms, slashes in the field and backslashes below
 * "$/" in the tree, so FillProjectTree converts one way and OnBrowseProject converts back. The
 * browse handlers change one bound member and call Load to show it.
 */
#include "orvcore/ui/remote/ImportDlg.h"

#include "orvcore/remote/sourcesafe/SsDatabase.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/ui/kit/Pickers.h"
#include "orvcore/ui/kit/Trees.h"
#include "orvcore/ui/remote/QtConnectionDialogs.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/PageTexts.h"
#include "orvcore/util/text/SetupTexts.h"
#include "orvcore/util/text/SourceSafeTexts.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr int HelpTopic = 1340;
constexpr int Columns = 56;
constexpr std::string_view RootProject = "$/";

/// The projects that can be read. "$/a/b" is the item `$/\a\b`, which a tree shows as "b".
ItemTree FillProjectTree(const IVSSDatabase& database) {
    ItemTree tree{.items = {}, .selected = std::string(RootProject)};
    // Entered by hand with no parent, as the top of the tree.
    tree.InitItem(RootProject, {}, ItemTree::Image::Folder);
    const auto add = [&](std::string_view itemPath) {
        // A path without the "$/" prefix is kept whole by value_or.
        const std::string item =
            Concat(RootProject, "\\", ToBackslashes(AfterPrefix(itemPath, RootProject).value_or(itemPath)));
        tree.InitItem(item, GetFolderOfPath(item), ItemTree::Image::Folder);
    };
    SSWalkProject(database, RootProject, {.onProject = add});
    return tree;
}

}  // namespace

ImportDlg::ImportDlg(const SourceSafeOptionFields& fields)
    : MDialog("Visual SourceSafe Project Parameters", HelpTopic), SourceSafeOptionFields(fields) {
    password_->setEchoMode(QLineEdit::Password);
    BindPath(path_, databasePath);
    Bind(user_, user);
    Bind(password_, password);
    Bind(project_, project);
    SetBody(Column({Form({{"Database path:", Row({path_, browsePath_})},
                          {"User:", user_},
                          {"Password:", password_},
                          {"Project:", Row({project_, browseProject_})}}),
                    Stretch}),
            Columns);
}

void ImportDlg::OnLoad() {
    for (QLineEdit* field : {path_, user_, password_}) field->setEnabled(!databaseFieldsLocked);
    browsePath_->setEnabled(!databaseFieldsLocked);
    project_->setEnabled(projectMode);
    browseProject_->setEnabled(projectMode);
}

bool ImportDlg::OnSave() {
    // The checks go from cheap to costly: empty fields, then the ini file, then opening the
    // database.
    if (databasePath.empty()) return Refuse(path_, Text::EnterDatabasePath);
    if (user.empty()) return Refuse(user_, Text::EnterUserName);
    if (projectMode && project.empty()) return Refuse(project_, Text::EnterRemoteProject);

    const std::string ini = SSIniFile(databasePath);
    if (!files::Exists(ini)) return Refuse(path_, Text::NoSourceSafeIni, ini);
    const auto database = SSOpenDatabase(ini, user, password);
    if (!database) return Refuse(path_, Text::CannotOpenSourceSafe);

    // Refuse is reached only when the item is not found, and its result then becomes that of
    // OnSave.
    if (projectMode) return SSFindItem(*database, project) || Refuse(project_, Text::SourceSafeProjectNotFound);
    // Without projectMode the project is not looked at; instead the path must not yet be a key of
    // the repository map.
    return !RCSSetup::TheSetup().GetRepMap().contains(databasePath) ||
           Refuse(path_, Text::RepositoryRootTaken, databasePath);
}

void ImportDlg::OnBrowseDatabase() {
    const std::optional<std::string> folder = BrowseForFolder(Text::SelectSourceSafeDatabase.text);
    if (!folder) return;
    // Load writes the bound members to the controls, so a user or password typed but not yet read
    // would be lost without this. The new path is set afterwards, or reading would overwrite it.
    ReadControls();
    databasePath = *folder;
    Load();
}

void ImportDlg::OnBrowseProject() {
    Save();
    const auto database = SSOpenDatabase(SSIniFile(databasePath), user, password);
    if (!database) return;

    TreeSelect choice(Text::SelectSourceSafeProject.text, FillProjectTree(*database));
    if (!choice.DoModal() || choice.GetSelected().empty()) return;
    // The choice "$/\a\b" becomes "$//a/b" with slashes and then "$/a/b"; the root "$/" comes out
    // unchanged.
    project = ReplaceAll(ToSlashes(choice.GetSelected()), "//", "/");
    Load();
}

bool QtConnectionDialogs::EditSourceSafe(SourceSafeOptionFields& fields) {
    return EditInDialog<ImportDlg>(fields);
}

}  // namespace orvane
