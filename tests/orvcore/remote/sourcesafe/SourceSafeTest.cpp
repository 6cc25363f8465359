/*
 * Tests work with a SourceSafe database in two ways: as the live back end of a project, and as the
 * source of a one-time import into RCS archives. A scripted database folder supplies versions,
 * labels and faults, and tests change its files directly to shape a case. Live tests go through
 * RCSFile or the action object, while imports register a staging project and then read the result
 * with rlog or as revisions. Many expectations rest on one numbering: version n of a file becomes
 * revision 1.n.
 */
#include <gmock/gmock.h>

#include "orvcore/projects/ProjectWindows.h"
#include "orvcore/remote/sourcesafe/SsFileActions.h"
#include "platform/Dates.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TempFiles.h"
#include "platform/Zip.h"
#include "tests/support/SourceSafeFolder.h"
#include "tests/support/TwoWorkstations.h"

namespace orvane::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The two labels use up numbers 3 and 4, so the next version is 5. Version 2 also carries a label
// of its own.
constexpr std::string_view Eventful =
    "<Version number='1' user='Ann' date='2001-02-03 04:05:06'>First</Version>"
    "<Version number='2' user='Joe Bloggs' date='2002-02-03 04:05:06' label='Own'>Second</Version>"
    "<Label label='Release 1'/><Label label='Shipped'/>"
    "<Version number='5' user='Ann' date='2005-02-03 04:05:06'>Fifth</Version>";

class SourceSafe : public TwoWorkstations {
protected:
    // Registers a project whose root is the database folder in angle brackets followed by the
    // project path, so $/a becomes \$\a behind it.
    ProjectData& AddSafeProject(std::string_view name, std::string_view work, std::string_view project) {
        const std::string root = Concat("<", safe.Path(), ">\\", ToBackslashes(project));
        return TestRepository::AddAltProject(name, root, work, Connect(project));
    }

    TestRepository::Edit Connect(std::string_view project) const {
        // The login is copied into the closure, which may therefore be run after this method has
        // returned.
        return [login = safe.Login(project)](ProjectPrm& prm) {
            prm.SetRepositoryImplementation(RepositoryImplementation::SourceSafe);
            prm.remote = login;
        };
    }

    // Registers the staging project anew and imports it into the test's main project. The result
    // tells whether the import ran to its end; files that could not be taken over are named in a
    // message to the user.
    bool Import(std::string_view project, bool writeRevisionTags = false) {
        TestRepository::AddProject(ImportStagingProject, "C:\\Temp\\SSImport", Connect(project));
        RCSSetup::TheSetup().sysParam.OOoItgr = true;
        return SSFileActions::ImportProject(ImportStagingProject, TestRepository::ProjectName, writeRevisionTags);
    }

    /// Each record as "revision:name".
    static std::vector<std::string> History(RCSFile& file) {
        std::vector<std::string> records;
        file.GetRevisionInfo(
            [&](const RevisionInfo& one) { records.push_back(one.revision + ":" + one.symbolicNames); });
        return records;
    }

    // Opens the database directly as a second user, past the project's own classes, so a test can
    // create a state that the code under test has to discover.
    std::unique_ptr<IVSSItem> AsJoe(std::string_view itemPath) const {
        return SSOpenDatabase(SSIniFile(safe.Path()), "joe", "")->VSSItem(itemPath);
    }

    SourceSafeFolder safe;
};

TEST_F(SourceSafe, ALabelNamesTheNextOlderVersion) {
    safe.Add("a/plan.txt", Concat(Eventful, "<Label label='Last' date='2006-01-01'/>"));
    EXPECT_EQ(SSFileActions::OpenProject(AddSafeProject("Safe", "C:\\Safe", "$/a").prm), "C:\\Safe");

    RCSFile file("C:\\Safe\\plan.txt");
    // Newest comes first, and a version is reported once per name. Last follows version 5 and so
    // names it, while Shipped and Release 1 both fall back to version 2. The space becomes an
    // underscore, and version 1 has no name.
    EXPECT_THAT(History(file), ElementsAre("5:Last", "2:Own", "2:Shipped", "2:Release_1", "1:"));
    EXPECT_EQ(file.ReadHeadRevisionNum(), "5");
    ASSERT_EQ(file.RetrieveRevision("2", "C:\\Temp\\old.txt", false, true), Success);
    EXPECT_EQ(Content("C:\\Temp\\old.txt"), "v2\r\n");
    // The retrieved file gets the time of its version, not the time of retrieval.
    EXPECT_EQ(files::ModifiedTime("C:\\Temp\\old.txt"), DateStrToCtime("2002-02-03 04:05:06"));
    // Number 3 belongs to a label, so there is no content to fetch.
    EXPECT_EQ(file.RetrieveRevision("3", "C:\\Temp\\old.txt"), Failure);
}

TEST_F(SourceSafe, ACheckInMakesALabelledVersionAndLeavesTheFolderAsItWas) {
    safe.Add("a/plan.txt");
    AddSafeProject("Safe", "C:\\Safe", "$/a");
    RCSFile file("C:\\Safe\\plan.txt");
    ASSERT_EQ(file.CheckOut({.changeLock = true, .lock = true}), Success);
    EXPECT_TRUE(file.IsLocked());
    EXPECT_EQ(file.CheckOut({.changeLock = true, .lock = true}), Success) << "the lock is held already";

    Put("C:\\Safe\\plan.txt", "edited\r\n");
    // A neighbour that looks like a backup copy must survive the check-in.
    Put("C:\\Safe\\plan.txt.bak", "mine");
    ASSERT_EQ(file.CheckIn({.symbolicName = "Done"}), Success);
    EXPECT_THAT(History(file), ElementsAre("2:Done", "1:"));
    // Version 2 was checked in without a comment, and this is how that is shown.
    EXPECT_EQ(file.GetRevisionByNum("2")->description, "<>");
    EXPECT_EQ(Content(safe.Item("a/plan.txt/2")), "edited\r\n");
    EXPECT_EQ(Content("C:\\Safe\\plan.txt"), "edited\r\n");
    EXPECT_EQ(Content("C:\\Safe\\plan.txt.bak"), "mine");
    // The document and its neighbour are the only entries, so no temporary file was left behind.
    EXPECT_EQ(files::List("C:\\Safe")->size(), 2U);
    EXPECT_FALSE(file.IsLocked());
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(SourceSafe, AnotherUsersCheckOutFailsTheLockAndTheCheckIn) {
    safe.Add("a/plan.txt");
    AddSafeProject("Safe", "C:\\Safe", "$/a");
    // Backslashes and a capital letter in the path must lead to the same item as $/a/plan.txt.
    AsJoe("$\\A\\plan.txt")->Checkout({}, "C:\\Joe\\plan.txt", 0);
    Put("C:\\Safe\\plan.txt", "edited\r\n");

    RCSFile file("C:\\Safe\\plan.txt");
    // The file asks for its state after Joe's checkout, so the locker can only come from the
    // database.
    file.UpdateStatus(false);
    EXPECT_EQ(file.GetLocker(), "Joe");
    EXPECT_EQ(file.CheckOut({.changeLock = true, .lock = true}), Failure);
    EXPECT_THAT(user.LastText(), HasSubstr("checked out by Joe"));
    EXPECT_EQ(file.CheckIn({.symbolicName = "Done"}), Failure);
    // The refused calls must leave both the local edit and the version history as they were.
    EXPECT_EQ(Content("C:\\Safe\\plan.txt"), "edited\r\n");
    EXPECT_THAT(History(file), ElementsAre("1:"));
    EXPECT_EQ(file.CheckOut({.changeLock = true, .lock = false}), Success) << "there is no lock to release";
}

TEST_F(SourceSafe, AnItemThatCannotBeOpenedSaysWhyAndDoesNothing) {
    // The versions stand in descending order, which makes reading the history fail although the
    // item itself can be opened.
    safe.Add("a/bad.txt", "<Version number='2' date='2001-01-01'/><Version number='1' date='2001-01-01'/>");
    ProjectData& project = AddSafeProject("Safe", "C:\\Safe", "$/a");
    const std::pair<const char*, const char*> cases[] = {{"none.txt", "get_VSSItem Failed.\nfile name: $\\a\\none.txt"},
                                                         {"bad.txt", "get_Versions Failed."},
                                                         {"us$.txt", "VSS: Illigal file name"},
                                                         {"", "Cannot open DB"}};
    // The case with the empty name must stay last: it changes the project's password, and from
    // then on the database cannot be opened for any file.
    for (const auto& [name, reason] : cases) {
        if (!*name) project.prm.remote.Password = "guess";
        RCSFile file(Concat("C:\\Safe\\", *name ? name : "bad.txt"));
        GnuRcsFileActions& actions = *file.GetActions();
        ArchiveFacts facts;
        EXPECT_FALSE(actions.GetRevisionInfo({}, {}, facts, true));
        // The reason goes into the description, which is visible to users, so the password that
        // was tried must not appear in it.
        EXPECT_THAT(facts.description, AllOf(HasSubstr(reason), Not(HasSubstr("guess"))));
        EXPECT_EQ(actions.SetLock(true), Failure);
        EXPECT_EQ(actions.CheckOut({}), Failure);
        EXPECT_EQ(actions.CheckIn({}, false), Failure);
    }
}

TEST_F(SourceSafe, OnlyDirectSubProjectsAreExcludedFromAListing) {
    for (const char* file : {"a/top", "a/b/left", "a/c/d/kept"}) safe.Add(file);
    std::vector<std::string> listed;
    // The first entry is a direct child of $/a and is left out with its file. The second lies two
    // levels down, so it has no effect and its file is listed.
    const CStrMap<int> exclusions{{"$/a/b", 1}, {"$/a/c/d", 1}};
    EXPECT_TRUE(AddSafeProject("Safe", "C:\\Safe", "$/a")
                    .SSListFiles([&](std::string_view itemPath) { listed.emplace_back(itemPath); }, &exclusions));
    EXPECT_THAT(listed, ElementsAre("$/a/c/d/kept", "$/a/top"));
    // A path that climbs above the database root raises an error instead of ending at the root.
    EXPECT_THROW(AsJoe("$/a/../.."), AutomationError);
}

TEST_F(SourceSafe, TheHostFindsFilesThatAreOnlyInTheDatabase) {
    safe.Add("a/plan.txt", Eventful);
    safe.Add("a/b/deep.txt");
    AddSafeProject("Safe", "C:\\Safe", "$/a");
    // This folder exists only on disk. The checkout must get past it and still report success.
    Put("C:\\Safe\\own\\notes.txt", "mine");

    Command command;
    command.program = ORVANE_BIN_DIR "/orvane";
    // A dot names the whole folder, so both documents have to be found through the database,
    // including one in a subfolder not yet on disk.
    command.arguments = {"checkout", "."};
    command.folder = "C:\\Safe";
    const ProcessResult result = RunProgram(command);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Content("C:\\Safe\\plan.txt"), "v5\r\n");
    EXPECT_EQ(Content("C:\\Safe\\b\\deep.txt"), "v1\r\n");
}

TEST_F(SourceSafe, EveryVersionArrivesEvenWhenItRepeatsTheLastOrIsEmpty) {
    for (const char* name : {"plan.txt", "scan.pdf"}) {
        safe.Add(name, Eventful);
        // The contents are replaced after Add has created them. Versions 1 and 2 become equal, and
        // a check-in that skipped unchanged text would lose the second.
        for (const char* version : {"/1", "/2"}) Put(safe.Item(Concat(name, version)), "same\r\n");
        Put(safe.Item(Concat(name, "/5")), "");
    }
    ASSERT_TRUE(Import("$/"));
    EXPECT_EQ(user.Transcript(), "");
    for (const char* name : {"plan.txt", "scan.pdf"}) {
        EXPECT_EQ(joe.Revision(name, "1.2"), "same\r\n");
        // Version 5 is empty, and an empty text must still become a revision.
        EXPECT_EQ(joe.Revision(name, "1.5"), "");
    }
}

TEST_F(SourceSafe, AnImportKeepsAuthorsTimesCommentsLabelsAndGaps) {
    safe.Add("a/b/plan.txt", Eventful);
    safe.Add("a/b/c/scan.pdf", Eventful);
    safe.Add("other.txt");
    Put(safe.Item("a/b/plan.txt/5"), "bare line end\n");
    // The length is given because the text holds a zero byte. Without it the string would end
    // after the 4 characters before that byte.
    const std::string binary("%PDF\0\n\1", 7);
    for (const char* version : {"a/b/c/scan.pdf/1", "a/b/c/scan.pdf/2"}) Put(safe.Item(version), binary + version);

    // The trailing slash is accepted, and other.txt lies outside the chosen project, which leaves
    // 2 files.
    ASSERT_TRUE(Import("$/a/"));
    EXPECT_EQ(user.Transcript(), "");
    EXPECT_THAT(user.ProgressTexts(), testing::Contains("Importing 2 file(s)..."));
    for (const char* name : {"b\\plan.txt", "b\\c\\scan.pdf"}) {
        const std::string log = StockRlog(name);
        // Three versions give three revisions, 1.1, 1.2 and 1.5. The numbers used by labels stay a
        // gap, so version numbers can still be recognised.
        EXPECT_THAT(log, HasSubstr("total revisions: 3;"));
        EXPECT_THAT(log, ContainsRegex("revision 1.1\ndate: 2001/02/03 04:05:06;  author: ann;[^\n]*\nFirst\n"));
        // Joe Bloggs becomes joe_bloggs, since an RCS author is a single identifier without
        // spaces.
        EXPECT_THAT(log,
                    ContainsRegex("revision 1.2\ndate: 2002/02/03 04:05:06;  author: joe_bloggs;[^\n]*\nSecond\n"));
        EXPECT_THAT(log, ContainsRegex("revision 1.5\ndate: 2005/02/03 04:05:06;  author: ann;[^\n]*\nFifth\n"));
        for (const char* label : {"Own: 1.2", "Release_1: 1.2", "Shipped: 1.2"}) EXPECT_THAT(log, HasSubstr(label));
        EXPECT_THAT(log, Not(HasSubstr("locked by")));
    }
    EXPECT_EQ(joe.Revision("b\\plan.txt", "1.2"), "v2\r\n");
    EXPECT_EQ(joe.Revision("b\\c\\scan.pdf", "1.2"), binary + "a/b/c/scan.pdf/2");
}

TEST_F(SourceSafe, AVersionDatedBeforeThePreviousOneArrivesWithItsDateInTheMessage) {
    // A message of 1023 characters is the longest that arrives whole. The third version has one
    // more and is cut to 1005, plus a line end and the 14-character mark, 1020 in all.
    const std::string longest(1023, 'x');
    safe.Add("plan.txt", Concat("<Version number='1' user='Ann' date='2005-01-01'>", longest, "</Version>",
                                "<Version number='2' user='Ann' date='2001-06-15'>Slow clock</Version>",
                                "<Version number='3' user='Ann' date='2006-01-01'>", longest, "y</Version>"));
    ASSERT_TRUE(Import("$/"));
    const std::string log = StockRlog("plan.txt");
    // Version 2 is older than version 1, but RCS wants dates to rise along a branch. The true date
    // therefore goes into the message.
    EXPECT_THAT(log, HasSubstr("Slow clock\n<Dated 2001-06-1"));
    EXPECT_THAT(log, HasSubstr(longest + "\n"));
    EXPECT_THAT(log, HasSubstr("\n" + longest.substr(0, 1005) + "\n<Truncated...>"));
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(SourceSafe, AWriterDocumentIsTaggedOnlyOnRequestAndKeepsItsDate) {
    const Scratch parts = Scratch::NewFolder("odt");
    Put(parts / "content.xml", "<office:body><text:user-field-decls/></office:body>");
    for (const bool tagged : {false, true}) {
        const std::string name = tagged ? "tagged" : "plain";
        const std::string version = safe.Item(Concat(name, "/", name, ".odt/1"));
        safe.Add(Concat(name, "/", name, ".odt"));
        // The scripted content is replaced by a real zip, because tagging has to open the document
        // as a Writer file.
        ASSERT_TRUE(files::Delete(version) && ZipDir(version, parts.Path()));

        ASSERT_TRUE(Import("$/" + name, tagged));
        // Untagged, the document arrives byte for byte. With tags its content differs from the
        // database's copy.
        EXPECT_EQ(files::SameContent(TestRepository::Work(name + ".odt"), version), !tagged);
        EXPECT_THAT(StockRlog(name + ".odt"), HasSubstr("date: 2001/01/01"));
        // Removes the staging project so that the next pass can register it for another path.
        ProjectData::RemoveProject(ImportStagingProject);
    }
}

TEST_F(SourceSafe, AnImportCarriesOnPastLossesAndNamesEachFileOnce) {
    ann.Add("taken.txt", "ours\r\n");
    // Four different troubles are prepared: a missing version, a name already archived, a folder
    // called $, and two labels that both turn into Release_1. The top-level whole.txt has no
    // archive yet and must not be reported.
    for (const char* file : {"holed.txt", "taken.txt", "whole.txt", "x/$/whole.txt"}) safe.Add(file, Eventful);
    safe.Add("clash.txt", Concat(Eventful, "<Label label='Release_1'/>"));
    ASSERT_TRUE(files::Delete(safe.Item("holed.txt/1")));
    ann.Write("whole.txt", "not yet checked in\r\n");

    ASSERT_TRUE(Import("$/"));
    EXPECT_THAT(user.LastText(), testing::EndsWith(":\n\n$/clash.txt\n$/holed.txt\n$/taken.txt\n$/x/$/whole.txt"));
    // Only the missing version is lost; the other two are still imported.
    EXPECT_THAT(StockRlog("holed.txt"), HasSubstr("total revisions: 2;"));
    EXPECT_THAT(StockRlog("taken.txt"), HasSubstr("total revisions: 1;"));
    EXPECT_EQ(ann.Read("taken.txt"), "ours\r\n");
    // An existing work file is left alone, even though the archive now holds version 5 of that
    // document.
    EXPECT_EQ(ann.Read("whole.txt"), "not yet checked in\r\n");
    EXPECT_EQ(ann.Revision("whole.txt", "1.5"), "v5\r\n");
}

TEST_F(SourceSafe, CancellingKeepsFinishedFilesAndRestoresUserAndWorkingMode) {
    // Set to a mode that the import must put back, even when it is cancelled.
    Configure([](ProjectPrm& prm) { prm.workingMode = WorkingMode::ConcurrentChanges; });
    safe.Add("first.txt", "<Version number='1' user='Joe' date='2001-01-01'/>");
    safe.Add("second.txt");
    user.CancelProgressAt(1);

    EXPECT_FALSE(Import("$/"));
    // The revision carries the version's author, although Ann runs the import and must be the
    // current user again afterwards.
    EXPECT_THAT(StockRlog("first.txt"), HasSubstr("author: joe;"));
    EXPECT_FALSE(files::Exists(Archive("second.txt")));
    EXPECT_EQ(RCSSetup::TheSetup().currentUser, "ann");
    EXPECT_EQ(ProjectData::GetProject(TestRepository::ProjectName).prm.workingMode, WorkingMode::ConcurrentChanges);
}

TEST_F(SourceSafe, AnImportTakesSubFoldersOnlyIfTheTargetDoesAndNeverLeavesItsFolder) {
    Configure([](ProjectPrm& prm) { prm.includeSubFolders = false; });
    for (const char* file : {"top.txt", "below/deep.txt", "D:elsewhere.txt"}) safe.Add(file);
    ASSERT_TRUE(Import("$/"));
    // The file in the subfolder is skipped without a word, as the target asks for none. The name
    // with a drive prefix would lead out of the work folder, so it is refused and reported.
    EXPECT_THAT(user.LastText(), testing::EndsWith(":\n\n$/D:elsewhere.txt"));
    EXPECT_THAT(files::List(TestRepository::WorkRoot).value(),
                ElementsAre(testing::Field(&files::Entry::name, "top.txt")));
}

}  // namespace
}  // namespace orvane::test
