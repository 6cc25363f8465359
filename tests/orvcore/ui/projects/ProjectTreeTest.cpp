/*
 * Exercises the project tree next to a document list, as a host window would show them. Selecting
 * a node filters the list, and choosing from a node's menu either opens a dialog or sends a
 * command number to the list, which records it in `commands`. The tests fill the tree with
 * SetProject or SetProjects first, then go through Shown and Menu. The later ones follow project
 * data on into the project report and the dialog for picking a project.
 */
#include "orvcore/ui/projects/ProjectTree.h"

#include <QSplitter>

#include "orvcore/projects/ProjectsReports.h"
#include "orvcore/util/list/Report.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "tests/orvcore/ui/projects/SheetFixture.h"
#include "tests/support/CvsRepository.h"

namespace orvane::test {
namespace {

using Command = CProjectTree::Command;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A host's window: the tree beside a list of documents.
class ProjectTree : public SheetFixture {
protected:
    // Lists six documents: three under Docs at different depths, one under Forms and two that
    // belong to no project. The counts and names expected in the tests follow from this set.
    ProjectTree() {
        TestRepository::AddProject("Forms", "C:\\Work\\Forms");
        // The path goes into column 0 and the name into column 1, which is the one Shown reads.
        list->List().SetColumns({ListColumn::Path("Document"), ListColumn::Text("Name")});
        for (const char* path : {"C:\\Work\\Docs\\plan", "C:\\Work\\Docs\\old\\draft", "C:\\Work\\Docs\\old\\x\\deep",
                                 "C:\\Work\\Forms\\form", "C:\\Mine\\own", "\\\\server\\share\\far"}) {
            // The name is whatever follows the last backslash: "C:\Work\Docs\old\draft" gives
            // "draft".
            list->List().AddItem({path, std::string_view(path).substr(std::string_view(path).rfind('\\') + 1)});
        }
        list->onCommand = [this](int command) {
            commands.push_back(command);
            return true;
        };
        tree->SetFilterHandler(list);
        // The splitter becomes the Qt parent of both controls.
        host.addWidget(tree);
        host.addWidget(list);
        host.show();
    }

    /// The names in the list once that node is selected.
    std::vector<std::string> Shown(std::string_view node) {
        tree->GetTreeCtrl().SetSelected(node);
        // Nodes are addressed by their labels joined with backslashes. Reading the selection back
        // makes a wrong path fail here and not as a puzzling list of names.
        EXPECT_EQ(tree->GetTreeCtrl().GetSelected(), node);
        std::vector<std::string> names;
        for (const ItemId item : list->List().Items()) names.push_back(list->List().GetItemText(item, 1));
        return names;
    }

    /// The node's context menu, a greyed item in brackets. `choose` is then chosen from it.
    std::vector<std::string> Menu(std::string_view node, std::string_view choose = {}) {
        // The menu is built for the selected node, so the selection has to come first.
        Shown(node);
        QMenu menu;
        tree->GetTreeCtrl().onContextMenu(menu);
        std::vector<std::string> items;
        for (QAction* action : menu.actions()) {
            if (action->isSeparator()) continue;
            const std::string text = FromQt(action->text());
            items.push_back(action->isEnabled() ? text : "(" + text + ")");
            // The action runs inside this call. When it opens a dialog, Menu does not return until
            // the dialog closes, so such calls are wrapped in WithDialog.
            if (text == choose) action->trigger();
        }
        return items;
    }

    // One folder is written with forward slashes, and its parent "old" is not listed, yet the tree
    // must show both "old" and "x" under Docs.
    const std::vector<std::string> folders{"C:\\Work\\Docs", "C:/Work/Docs/old/x", "C:\\Work\\Forms\\tax", "C:\\Mine",
                                           "\\\\server\\share"};
    // Members are initialised in the order they are declared, and `window` refers to `host`, so
    // `host` has to stay above it.
    QSplitter host;
    Window window{host};
    CProjectTree* tree = Make<CProjectTree>();
    MListCtrl* list = Make<MListCtrl>("Documents");
    std::vector<int> commands;
};

TEST_F(ProjectTree, EachNodeFiltersTheListToWhatItStandsFor) {
    // Makes Forms a component of Docs, which is what puts the Components branch into the tree.
    TestRepository::Configure([](ProjectPrm& prm) { prm.components["Forms"] = ComponentType::Project; });
    tree->SetProject("Docs", folders);
    window.Screenshot("project-tree");

    EXPECT_THAT(window.Rows("Projects"),
                ElementsAre(" Project: Docs", "old", "x", "Components", " Project: Forms", "tax"));
    // With the prefix on, the project's top node shows all six documents, even those of other
    // projects. A folder node shows only the files directly in it, so "deep" is missing under
    // "old", and Components holds the three outside Docs.
    EXPECT_EQ(Shown(" Project: Docs").size(), 6U);
    EXPECT_THAT(Shown(" Project: Docs\\old"), ElementsAre("draft"));
    EXPECT_THAT(Shown("Components"), ElementsAre("form", "own", "far"));
    EXPECT_THAT(Shown(" Project: Forms"), ElementsAre("form"));
}

TEST_F(ProjectTree, WithoutThePrefixAProjectStillShowsOnlyItsOwnFolders) {
    // The key is set before the tree is filled. The top node then covers only the project's folder
    // and what lies below it: three documents instead of six.
    RCSSetup::SetUserKey("UseProjectTreePrefix", 0);
    tree->SetProject("Docs", folders);
    EXPECT_THAT(window.Rows("Projects"), ElementsAre("Docs", "old", "x"));
    EXPECT_THAT(Shown("Docs"), ElementsAre("plan", "draft", "deep"));
    EXPECT_THAT(Shown("Docs\\old\\x"), ElementsAre("deep"));
}

TEST_F(ProjectTree, FoldersOfNoProjectStandUnderAllDocuments) {
    tree->SetProject({}, folders);
    EXPECT_EQ(Shown("< All Documents >").size(), 6U);
    EXPECT_THAT(Shown("< All Documents >\\C:\\Mine"), ElementsAre("own"));
    // The network folder is addressed without its two leading backslashes.
    EXPECT_THAT(Shown("< All Documents >\\server\\share"), ElementsAre("far"));
    EXPECT_THAT(Menu("< All Documents >"), IsEmpty());
}

TEST_F(ProjectTree, AProjectOutOfReachEmptiesTheList) {
    const std::string parameters = TestRepository::Project().GetGlobalPrmFile();
    // Puts a folder where the parameter file was, so that reading it fails. The restart has to
    // follow, so that the project is read again in this state.
    files::ForceDelete(parameters);
    ASSERT_TRUE(files::CreateDirectory(parameters)) << "a folder in its place cannot be read";
    repository.Restart();
    tree->SetProjects();
    // The list must end up empty and not keep the documents it showed before.
    EXPECT_THAT(Shown("Docs"), IsEmpty());
}

TEST_F(ProjectTree, TheMenuFollowsTheNodeAndTheUsersRights) {
    // joe is not an administrator, so the project's properties are greyed while the other entries
    // stay available.
    repository.ActAs("joe");
    tree->SetProject("Docs", folders);
    EXPECT_THAT(Menu(" Project: Docs", "Retrieve revision ..."),
                ElementsAre("(Project Properties ...)", "Workstation Properties...", "Update", "Check-out",
                            "Check-in ...", "Retrieve revision ...", "Work folder status", "Open work folder",
                            "Explore work folder", "Search ..."));
    EXPECT_EQ(Menu(" Project: Docs\\old", "Retrieve revision ...").front(), "Define project ...");
    // A number the tree does not know is reported as not handled and is not passed on; the list
    // below holds only the two picks.
    EXPECT_FALSE(tree->OnCmdMsg(Command{999}));
    EXPECT_THAT(commands, ElementsAre(1021, 1006));
}

TEST_F(ProjectTree, AFolderBecomesAProjectAndOnlyAConfirmedSheetReachesTheList) {
    ASSERT_TRUE(files::CreateDirectory("C:\\Work\\Docs\\old"));
    tree->SetProject("Docs", folders);
    // Of the two sheets only the confirmed one sends a command, so the single entry in `commands`
    // also proves that Cancel sent nothing.
    WithDialog([&] { Menu(" Project: Docs", "Project Properties ..."); }, [](Window& sheet) { sheet.Click("Cancel"); });
    WithDialog([&] { Menu(" Project: Docs\\old", "Define project ..."); }, [](Window& sheet) { sheet.Click("OK"); });
    // The new project takes its name from the folder and its work folder from the node's full
    // path.
    EXPECT_EQ(TestRepository::Project("old").WorkRoot(true), "C:\\Work\\Docs\\old");
    EXPECT_THAT(commands, ElementsAre(1001));
}

TEST_F(ProjectTree, DefiningAProjectLeavesItsNamesakeAlone) {
    tree->SetProject("Docs", {"C:\\Work\\Docs\\old", "C:\\Work\\Docs\\Forms"});
    // Pairs a folder with the name the sheet should propose. "old" is free and is offered; "Forms"
    // is the name of an existing project, so the field starts empty.
    for (const auto& [folder, proposed] : {std::pair("old", "old"), std::pair("Forms", "")}) {
        const std::string work = Concat("C:\\Work\\Docs\\", folder);
        const std::string node = Concat(" Project: Docs\\", folder);
        const std::string name = Concat("Our ", folder);
        const std::string_view offered = proposed;
        ASSERT_TRUE(files::CreateDirectory(work));
        WithDialog([&] { Menu(node, "Define project ..."); },
                   [&](Window& sheet) {
                       EXPECT_EQ(sheet.Text("Project name:"), offered);
                       // The first OK uses the taken name and is refused, leaving the sheet open
                       // for the second name. The existing project must keep its work folder
                       // through both rounds.
                       sheet.Type("Project name:", "Forms");
                       sheet.Click("OK");
                       sheet.Type("Project name:", name);
                       sheet.Click("OK");
                   });
        EXPECT_EQ(TestRepository::Project(name).WorkRoot(true), work);
        EXPECT_EQ(TestRepository::Project("Forms").WorkRoot(true), "C:\\Work\\Forms");
    }
}

TEST_F(ProjectTree, ALocalWorkFolderShowsInTheListAndInTheProjectReport) {
    ASSERT_TRUE(files::CreateDirectory("C:\\Mine"));
    tree->SetProjects();
    WithDialog([&] { Menu("Docs", "Workstation Properties..."); },
               [](Window& sheet) {
                   sheet.TurnTo("Work Folder");
                   sheet.Check("Use local:");
                   sheet.Type("Local folder", OnHost("C:\\Mine"));
                   sheet.Click("OK");
               });
    // Docs is still selected from opening its menu. Moving to another node first makes the next
    // selection a real change, which filters the list by the new local folder.
    Shown("Forms");
    EXPECT_THAT(Shown("Docs"), ElementsAre("own"));

    WithDialog([] { EXPECT_TRUE(CProjectsReports::LaunchReportDialog()); },
               [](Window& dialog) {
                   dialog.Screenshot("project-report");
                   dialog.Click("OK");
               });
    // The report is opened as a file, and `screen` records that path in place of showing it.
    ASSERT_EQ(screen.opened.size(), 1U);
    const std::string report = Content(TypedPath(screen.opened.front()));
    EXPECT_THAT(report, HasSubstr("Project Definition Report"));
    EXPECT_THAT(report, HasSubstr(OnHost("C:\\Mine")));
    // The angle brackets arrive escaped, because the report is HTML.
    EXPECT_THAT(report, HasSubstr("&lt;default&gt;"));
}

TEST_F(ProjectTree, TheReportHidesUnreadableProjectsAndLinksNoPageThatWasNotWritten) {
    TestRepository::Configure([](ProjectPrm& prm) {
        prm.description = "Secret";
        // With inheritance off and no rights left for this group, joe cannot read Docs, while ann
        // still can.
        prm.inheritPermissions = false;
        prm.SetPermissions(UserGroup::All, {});
    });
    // Switches the user before building the list, since the entries depend on who is asking.
    // Returns NoItem when Docs is hidden.
    const auto listFor = [&](const std::string& name, CProjectsReports& projects) {
        repository.ActAs(name);
        RCSSetup::TheSetup().sysParam.hideProjects = true;
        projects.InitList();
        return projects.FindItem(0, "Docs");
    };
    CProjectsReports projects;
    EXPECT_EQ(listFor("joe", projects), NoItem);
    // Forms is still there, so Docs was left out by itself and the list is not simply empty.
    EXPECT_NE(projects.FindItem(0, "Forms"), NoItem);

    const ItemId docs = listFor("ann", projects);
    EXPECT_EQ(projects.GetTooltip(docs), "Secret");
    EXPECT_FALSE(projects.GenerateHlReport(docs, "C:\\page.htm"));
    // The document explorer, which the report's links open, is not part of this host.
    EXPECT_TRUE(user.Saw(Text::ToolNotOnHost.id));
    // Looks for the colon and backslash of a drive path such as "C:\page.htm": the messages must
    // not name a page that was never written.
    EXPECT_THAT(user.Transcript(), Not(HasSubstr(":\\")));
}

TEST_F(ProjectTree, ALocalCvsRepositoryIsShownByItsFolder) {
    const CvsRepository cvs(CvsUtils::ServerMode::Local);
    CvsUtils connection = cvs.Connection("mod");
    ASSERT_TRUE(connection.ValidCvsProject());
    TestRepository::AddAltProject("Ledger", connection.GetDisplayRep(), "C:\\Work\\mod", [&](ProjectPrm& prm) {
        // The connection and the repository kind are both set, so that the parameters describe a
        // CVS project in full.
        prm.cvs = connection;
        prm.SetRepositoryImplementation(RepositoryImplementation::Cvs);
    });
    // The form expected in both the picking dialog and the report: the access method, the
    // repository's host path and the module.
    const std::string root = Concat(":local:", cvs.HostPath("root"), "/mod");

    tree->SetProjects();
    // The tree labels the repository with its host path followed by " Repository"; Shown fails if
    // no such node exists.
    Shown(cvs.HostPath("root") + " Repository");
    window.Screenshot("project-tree-cvs");

    WithPage("Components", [&](Window& sheet) {
        sheet.Click("Add Project...", [&](Window& dialog) {
            dialog.SelectRow("Projects", "Ledger");
            EXPECT_TRUE(dialog.Shows("Repository root: " + root)) << root;
            // The dialog must show the host's path and not one on the program's own Z: drive.
            EXPECT_FALSE(dialog.Shows("Z:\\"));
            dialog.Screenshot("select-project-cvs");
            dialog.Click("Cancel");
        });
    });
    CProjectsReports projects;
    projects.InitList();
    EXPECT_EQ(projects.GetItemText(projects.FindItem(0, "Ledger"), 1), root);
}

}  // namespace
}  // namespace orvane::test
