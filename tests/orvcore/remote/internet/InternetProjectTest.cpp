/*
 * Drives the Internet client in this process against a running server, partly through the document
 * operations of two workstations and partly through direct client calls. The direct calls show
 * what the server itself refuses, since they pass by the checks made on the workstation. Sessions,
 * rights, listings, bulk transfers and reports are covered. Several tests also count the server's
 * operations, which works only if the project is opened and the record emptied beforehand.
 */
#include "tests/orvcore/remote/internet/InternetProject.h"

#include "orvcore/core/backend/GnuRcsFileActions.h"
#include "orvcore/core/history/Search.h"
#include "orvcore/notify/EventLog.h"
#include "orvcore/util/text/InternetTexts.h"
#include "platform/Trace.h"
#include "platform/Zip.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

using namespace testing;
using Right = UserGroup::GroupPermissions;

const std::string Root(TestRepository::WorkRoot);

TEST_F(InternetProject, OpeningFetchesTheDataFilesAndTheRightsAndTracesNoPassword) {
    joe.Sit();
    const std::string trace = repository.Path("trace.log");
    // Tracing covers just the opening, the step in which the login happens, and ends before the
    // file is read.
    SetFunctionTraceFile(trace);
    ProjectData& project = TestRepository::Project();
    SetFunctionTraceFile({});

    for (const char* name : {"prjprm.stp", "UsgData.stp", "MstData.stp", "StateLst.stp"}) {
        EXPECT_THAT(Content(JoinPath(project.prm.remote.StpLocalPath(), name)), HasSubstr("<XML")) << name;
    }
    // The rights that arrived must equal, bit for bit, those of the project on the server's side.
    EXPECT_EQ(project.GetPermissions().Bits(), TestRepository::Project(WebServer::Project).GetPermissions().Bits());
    EXPECT_THAT(Content(trace), AllOf(HasSubstr("op=LoginEx&pass=&IDWorker=joe"), Not(HasSubstr("sesame"))));
    EXPECT_THAT(user.Ids(), IsEmpty());
}

TEST_F(InternetProject, ADocumentTravelsUnharmedAndItsLockIsSeen) {
    // The space, ampersand and plus have meanings of their own in a web request, so the name
    // survives only if it is encoded.
    const std::string name = "old deals\\a&b+c.tar";
    const std::string second = RandomBytes(200'000, 2);
    // This neighbour bears the document's name plus .gz, the usual name of a packed copy. A
    // transfer that packed beside the document would overwrite it.
    ann.Write(name + ".gz", "a neighbour");
    ann.Add(name, RandomBytes(200'000, 1));
    ann.Lock(name);
    EXPECT_EQ(joe.Open(name).GetLocker(), "ann");
    EXPECT_EQ(joe.Open(name).SetLock(true, true), Failure);

    ann.CheckIn(name, second, {.message = "50% = half"});
    joe.Retrieve(name);
    // Compared as a plain condition, so a mismatch does not print 200,000 bytes.
    EXPECT_TRUE(joe.Read(name) == second);
    EXPECT_EQ(ann.Read(name + ".gz"), "a neighbour");
    EXPECT_THAT(StockRlog(name), AllOf(HasSubstr("revision 1.0"), HasSubstr("revision 1.1"), HasSubstr("50% = half")));
    EXPECT_THAT(user.Transcript(), IsEmpty());
}

TEST_F(InternetProject, AFoldersArchiveTimesCostOneListing) {
    for (const char* name : {"a.txt", "b.txt", "sub\\c.txt"}) ann.Add(name, "text\r\n");
    joe.Sit();
    TestRepository::Project();
    // Drops the requests made by opening the project, so the count below holds just those of the
    // queries.
    server.TakeOperations();
    for (const char* name : {"a.txt", "b.txt", "sub\\c.txt"}) {
        EXPECT_GT(RCSFile(TestRepository::Work(name)).GetArchiveTime(), 0) << name;
    }
    EXPECT_EQ(RCSFile(TestRepository::Work("none.txt")).GetArchiveTime(), ArchiveTime::NoArchive);
    // Four questions, one about a subfolder and one about a missing file, are answered from a
    // single listing.
    EXPECT_THAT(server.TakeOperations(), ElementsAre("GetPrjList"));
}

TEST_F(InternetProject, TheListingFollowsABranchIntoItsOwnFolder) {
    ann.Add("sub\\plan.txt", "one\r\n");
    ann.Branch("Draft", {"sub\\plan.txt"});
    ASSERT_TRUE(TestRepository::Project().SetProjectLocalWorkDir("Draft", "C:\\Draft"));
    ASSERT_TRUE(TestRepository::Project().ReInitProjectPrm());

    // The branch is set on both sides, in the server's session and in the local project. With only
    // one of them switched, the listing and the work folder would speak of different branches.
    ASSERT_TRUE(server.Client("ann").SetBranch("Draft") && ProjectData::SetBranch("Docs", "Draft"));
    RCSFile file("C:\\Draft\\sub\\plan.txt");
    ASSERT_EQ(file.GetProjectName(), "Docs");
    EXPECT_GT(file.GetArchiveTime(), 0);
}

TEST_F(InternetProject, ABranchsListingDoesNotHideTheTrunksDocuments) {
    ann.Branch("Draft", {});
    ann.Add("late.txt", "one\r\n");
    for (const char* branch : {"Draft", ""}) {
        ASSERT_TRUE(server.Client("ann").SetBranch(branch) && ProjectData::SetBranch("Docs", branch));
        // The document was added on the trunk after the branch was made. It must have no archive
        // time on Draft and have one on the trunk, whose empty name makes the right-hand side
        // true.
        EXPECT_EQ(RCSFile(TestRepository::Work("late.txt")).GetArchiveTime() > 0, *branch == 0) << branch;
    }
}

TEST_F(InternetProject, ASubProjectKeepsItsSecretsFromASearch) {
    TestRepository::AddProject("Inner", "C:\\Served\\inner");
    ann.Add("inner\\pay.txt", "salary\r\n");
    const auto finds = [&](const std::string& name) {
        IisUtils client = server.Client(name);
        EXPECT_TRUE(client.DoLogin({name, WebServer::Password}));
        return Contains(Content(client.Search({.pattern = "salary", .content = true}, Root).Path()), "pay.txt");
    };
    TestRepository::Configure(
        [](ProjectPrm& prm) {
            // Without inheritance the outer project's rights no longer reach Inner, and the group
            // All is given none of its own.
            prm.inheritPermissions = false;
            prm.SetPermissions(UserGroup::All, {});
        },
        "Inner");
    EXPECT_TRUE(finds("ann"));
    EXPECT_FALSE(finds("joe"));
}

TEST_F(InternetProject, AnExpiredSessionIsExplainedAndHarmsNoWorkFile) {
    ann.Add("plan.txt", "one\r\n");
    ann.Write("plan.txt", "my only copy\r\n");
    RCSFile& file = ann.Open("plan.txt");
    // The document is opened first, so the session ends between two steps of one piece of work.
    server.ExpireSessions();

    EXPECT_FALSE(server.Client("ann").ProjectList(false, {}));
    EXPECT_EQ(user.LastText(), Text::InvalidWebSession.text);
    EXPECT_EQ(file.CheckOut(), Failure);
    EXPECT_EQ(file.CheckIn(), Failure);
    // Neither the failed checkout nor the failed check-in may touch the edited text, which exists
    // nowhere else.
    EXPECT_EQ(ann.Read("plan.txt"), "my only copy\r\n");
}

TEST_F(InternetProject, ARefusalIsNeverTakenForAFile) {
    ann.Add("plan.txt", "one\r\n");
    // No revision 7.7 exists. The refusal must be recognised as such and not be written over the
    // work file as its new content.
    EXPECT_EQ(ann.Open("plan.txt").CheckOut({.revision = "7.7"}), Failure);
    EXPECT_EQ(ann.Read("plan.txt"), "one\r\n");

    IisUtils client = server.Client("ann");
    EXPECT_FALSE(client.DisplayRlog("..\\Other\\plan.txt"));
    EXPECT_EQ(client.Error(), "The name leaves its folder.");
    // For the rcs tool, -o deletes revisions, so this request would destroy history.
    EXPECT_FALSE(client.DoAdmin("plan.txt", "-o1.0", {}));
    EXPECT_FALSE(server.Client("joe").DoLock("plan.txt", true)) << "in Ann's session";
}

TEST_F(InternetProject, TheServerEnforcesRights) {
    ann.Add("plan.txt", "one\r\n");
    TestRepository::Configure(
        [](ProjectPrm& prm) {
            prm.inheritPermissions = false;
            // Read is all that remains, so Joe's retrieve still works while the lock, delete and
            // upload below must fail.
            prm.SetPermissions(UserGroup::All, {Right::Read});
        },
        WebServer::Project);
    joe.Retrieve("plan.txt");
    EXPECT_TRUE(TestRepository::Project().IsReadOnly());
    // These calls go straight to the server, so the refusals cannot come from the read-only
    // project on the workstation.
    IisUtils client = server.Client("joe");
    EXPECT_FALSE(client.DoLock("plan.txt", true));
    EXPECT_FALSE(client.DeleteRcsFile("plan.txt"));
    EXPECT_FALSE(client.UploadStpFile(JoinPath(client.Server().StpLocalPath(), "UsgData.stp")));
}

TEST_F(InternetProject, ARenameStaysInsideTheProject) {
    ann.Add("plan.txt", "one\r\n");
    // The first path shares the root's leading characters but lies in a sibling folder,
    // C:\Work\Docs2, so a bare prefix comparison would admit it. The second starts inside and
    // climbs out.
    for (const std::string& outside : {Root + "2\\a.txt", Root + "\\..\\a.txt"}) {
        // Emptied on each pass, so the single expected message belongs to this path.
        user.Clear();
        EXPECT_EQ(ann.Open("plan.txt").Rename(outside, true), Failure);
        EXPECT_THAT(user.Ids(), ElementsAre(3229));
    }
    EXPECT_EQ(ann.Open("plan.txt").Rename(Root + "\\new\\plan.txt", true), Success);
    joe.Retrieve("new\\plan.txt");
    EXPECT_EQ(joe.Read("new\\plan.txt"), "one\r\n");
    EXPECT_EQ(joe.Open("plan.txt").Status(), RCSStatus::Deleted);
}

TEST_F(InternetProject, ManyFilesTravelAsOneZip) {
    const std::vector<std::string> names{"a.txt", "b.txt", "sub\\c.txt"};
    IisUtils::Paths paths;
    for (const std::string& name : names) {
        ann.Write(name, name + "\r\n");
        paths.push_back(TestRepository::Work(name));
    }
    TestRepository::Project();
    server.TakeOperations();
    IisUtils anns = server.Client("ann");
    EXPECT_TRUE(anns.AddFiles(paths, Root, {.message = "First", .lock = true})) << user.Transcript();
    EXPECT_THAT(server.TakeOperations(), ElementsAre("AddFiles"));
    // The same files are already archived, and the message names the first of them.
    EXPECT_FALSE(anns.AddFiles(paths, Root, {}));
    EXPECT_EQ(user.LastText(), "a.txt cannot be added.");

    // Only b.txt now differs from its archive, so the filter must drop a.txt from the list of two.
    ann.Write("b.txt", "changed\r\n");
    const std::string list = repository.Path("list.txt");
    Put(list, "a.txt\nb.txt\n");
    std::string reply;
    IisUtils::Paths modified;
    // The upload has to come first: the filter compares the files that it brought to the server.
    EXPECT_TRUE(anns.UploadAndUnzip(paths, Root, reply) && anns.FilterModifiedFiles(modified, list));
    EXPECT_THAT(modified, ElementsAre("b.txt"));
    EXPECT_TRUE(anns.CheckInFiles(paths, Root, {.message = "Second"}, TimeMode::ArchiveTime));

    joe.Sit();
    TestRepository::Project();
    IisUtils joes = server.Client("joe");
    // An empty set of paths counts as a failure, not as nothing to do.
    EXPECT_FALSE(joes.CoFiles({}, Root, {}));
    EXPECT_TRUE(joes.CoFiles(paths, Root, {.changeLock = true, .lock = true}));
    EXPECT_EQ(joe.Read("b.txt"), "changed\r\n");
    EXPECT_EQ(joe.Read("sub\\c.txt"), "sub\\c.txt\r\n");
    EXPECT_THAT(StockRlog("a.txt"), HasSubstr("locked by: joe"));
    EXPECT_THAT(ListZip(joes.DownloadFiles(list).Path()), Optional(ElementsAre("a.txt", "b.txt")));
}

TEST_F(InternetProject, ReportsNameThisWorkstationsPaths) {
    ann.Add("sub\\plan.txt", "a needle\r\n");
    ann.Add("other.txt", "hay\r\n");
    MilestoneData release;
    release.Reset(TestRepository::Project());
    release.name = "Release";
    ASSERT_TRUE(TestRepository::Project().AddMilestone(release));

    IisUtils client = server.Client("ann");
    const std::string found = Content(client.Search({.pattern = "needle", .content = true}, Root).Path());
    EXPECT_THAT(found, AllOf(HasSubstr(Root + "\\sub\\plan.txt"), Not(HasSubstr("other"))));
    // The leading line end ties the match to the start of a line, so the path must be the
    // workstation's from its first character.
    EXPECT_THAT(Content(client.GetMstReport("Release", Root).Path()), HasSubstr("\n" + Root + "\\other.txt|1.0"));
    EXPECT_TRUE(client.GetMstFile("Release", true, repository.Path("lists/release")));
    EXPECT_FALSE(client.GetMstReport("Unknown", Root));
    EXPECT_THAT(Content(client.Annotate("other.txt", "1.0", {.author = true}).Path()), HasSubstr("ann"));

    CStrMap<int> listed;
    EXPECT_TRUE(client.ProjectListInMap(listed, false, Root + "\\sub", Root));
    // Keys are full paths in lower case, and other.txt is absent because only the subfolder was
    // asked for.
    EXPECT_THAT(listed, ElementsAre(Pair("c:\\work\\docs\\sub\\plan.txt", 1)));
}

TEST_F(InternetProject, TheEventLogIsTheServers) {
    const std::string log = EventLogOf(TestRepository::Project(WebServer::Project))->Path();
    Put(log, "<XML/>");
    IisUtils client = server.Client("ann");
    EXPECT_EQ(Content(client.GetEventLog().Path()), "<XML/>");
    EXPECT_TRUE(client.ResetEventLog());
    // After a reset there is no log to fetch, and that is reported as failure.
    EXPECT_FALSE(client.GetEventLog());
}

TEST_F(InternetProject, AProjectIsCreatedOnTheServerOnce) {
    IisUtils client({server.Url(), "ann", {}, "Fresh"});
    // With no folder the call succeeds only for a project that exists already: it fails here and
    // succeeds once the next line has created the project.
    EXPECT_FALSE(client.CreateProject({}));
    EXPECT_TRUE(client.CreateProject("C:\\Fresh"));
    EXPECT_TRUE(client.CreateProject({}));
}

TEST_F(InternetProject, ASubProjectOfTheServersComesAlong) {
    TestRepository::AddProject("Inner", "C:\\Served\\inner");
    ann.Add("inner\\plan.txt", "one\r\n");
    // The client knows the server's inner project without having registered it, and shows it with
    // a marked name.
    EXPECT_EQ(ann.Open("inner\\plan.txt").GetProjectName(), "Inner (*)");
    EXPECT_THAT(StockRlog("inner\\plan.txt"), HasSubstr("head: 1.0"));
}

TEST_F(InternetProject, AWrongAddressIsPointedOut) {
    IisUtils client({server.Url() + "x", {}, {}, {}});
    EXPECT_FALSE(client.DoLogin({"ann", WebServer::Password}));
    // The message names the address that was tried, so the mistyped letter can be seen.
    EXPECT_EQ(client.Error(), Format(Text::WebAnswerUnreadable, server.Url() + "x/asp"));
}

}  // namespace
}  // namespace orvane::test
