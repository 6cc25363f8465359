// Options and groups on their way through a file, in today's form and in the binary one of early builds.

#include <type_traits>
#include <vector>

#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Xml.h"
#include "tests/orvcore/projects/ProjectTest.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Fields = ProjectPrm::Fields;

// Gives the tests one parameter file to write and read back, outside the folders of the projects.
class DataFiles : public ProjectTest {
protected:
    // Wraps the values in a root element, writes them to the file and loads them as shared
    // options, which the last argument false stands for. The checks use EXPECT because ASSERT
    // cannot leave a function that returns a value.
    ProjectPrm Loaded(std::string_view values, std::string_view project = ProjectName) {
        Put(file, "<XML>" + std::string(values) + "</XML>");
        ProjectPrm prm;
        // A start point that is still there after loading would show that the workflow was not
        // reset.
        prm.workflow.StartPoint = "Stale";
        EXPECT_TRUE(prm.LoadXmlPrm(Project(project), file, false));
        return prm;
    }

    const std::string file = "C:\\prjprm.stp";
};

TEST_F(DataFiles, OnlyAProjectsOwnOptionsAreWritten) {
    // Nothing has been set in these parameters, so the keys below are written in any case, and in
    // this order.
    ASSERT_TRUE(ProjectPrm().SaveXmlPrm(file, "Docs"));
    const XmlResult written = ReadXmlFile(file);
    std::vector<std::string> keys;
    for (const XmlElement& value : written.root->Children()) keys.push_back(value.Name());
    EXPECT_THAT(keys, ElementsAre("diffMode", "diffWrap", "projLog", "Ver", "ProjectName", "ProjectFilePath",
                                  "WorkflowInherit"));
}

TEST_F(DataFiles, TheSharedCopyCarriesEveryOptionAndAUsersOnlySome) {
    ProjectPrm saved;
    saved.SetAllLocallyChanged();
    // Zero becomes 1 and anything else 0, so each option differs from its default. One that got
    // lost on the way would come back as the default and break the comparison.
    for (const ProjectOption& option : AllProjectOptions()) option.set(saved, option.get(saved) == 0);
    saved.workflow = {"Alpha", "Beta", false};
    saved.projLog = UserGroup::AdminNotifications;
    ASSERT_TRUE(saved.SaveXmlPrm(file, "Docs"));

    ProjectPrm shared;
    ASSERT_TRUE(shared.LoadXmlPrm(Project(), file, false));
    // The cast compares the options alone; the workflow and projLog are not part of them and
    // follow separately.
    EXPECT_EQ(static_cast<ProjectOptions&>(shared), saved);
    EXPECT_EQ(shared.workflow, saved.workflow);
    EXPECT_EQ(shared.projLog, saved.projLog);

    ProjectPrm personal;
    // With true the file is read as a user's own. An option that such a file may not set stays
    // unmarked although the file holds it, and so lands in ignored.
    ASSERT_TRUE(personal.LoadXmlPrm(Project(), file, true));
    std::vector<std::string_view> ignored;
    for (const ProjectOption& option : AllProjectOptions()) {
        if (!personal.IsPrmLocallyChanged(option.field)) ignored.push_back(option.key);
    }
    EXPECT_THAT(ignored, ElementsAre("sharedWorkFolderMode", "displayFnameFromTitle", "doQuickLock", "workingMode",
                                     "keywordScanLines"));
    EXPECT_FALSE(personal.projLog.Any());
}

TEST_F(DataFiles, AnOlderParameterFileStillMeansWhatItDid) {
    // The old element sharedWorkFolder has to arrive in sharedWorkFolderMode. A value of 0 that is
    // written out still counts as set, unlike one that is absent.
    const ProjectPrm prm = Loaded(R"(<sharedWorkFolder value="5"/><stateIsLocal value="0"/>)");
    EXPECT_EQ(prm.sharedWorkFolderMode, SharedWorkFolderMode::NtfsPermissions);
    EXPECT_TRUE(prm.IsPrmLocallyChanged(Fields::StateIsLocal));
    EXPECT_EQ(prm.workflow, (WorkflowData{"", "", false}));

    // The same missing workflow means inheriting for Sub, but an empty workflow of its own for the
    // project above.
    AddProject("Sub", Work("Sub"));
    EXPECT_TRUE(Loaded("", "Sub").workflow.Inherit);
}

TEST_F(DataFiles, DeletedParametersDoNotReturnFromTheirBackup) {
    // Two different values are saved one after the other. Without a backup before the deletion,
    // the test would prove nothing.
    for (const int lines : {7, 8}) Configure([lines](ProjectPrm& prm) { prm.keywordScanLines = lines; });
    ASSERT_TRUE(files::Exists(Archive("prjprm.cpb")));

    Project().prm.DeletePrmParams(false, Project());
    // The restart makes the parameters come from disk again, which is where a backup could slip
    // in.
    Restart();
    EXPECT_EQ(Project().prm.keywordScanLines, ProjectOptions().keywordScanLines);
}

TEST_F(DataFiles, GroupsAreStoredScrambledAndWithoutStrangers) {
    RCSSetup::TheSetup().users["joe"].SetEmail("joe@example.invalid");
    Configure([](ProjectPrm& prm) {
        prm.AddGroup("Lawyers", UserGroup::DefaultPermissions, {});
        prm.SetNotifications("Lawyers", {UserGroup::GroupNotification::AttachDiff});
        // The stranger is accepted here and is missing only after the groups have been stored and
        // read again.
        for (const char* member : {"joe", "stranger", "ann"}) prm.AddUser("Lawyers", member);
    });
    // Neither the group's name nor the address may be readable in the stored bytes.
    EXPECT_THAT(Content(Archive("UsgData.stp")),
                Not(testing::AnyOf(HasSubstr("Lawyers"), HasSubstr("example.invalid"))));

    // Acting as joe shows what his membership brings him: ownAttachDiff comes from the
    // notification set for Lawyers.
    ActAs("joe");
    const ProjectPrm& prm = Project().prm;
    EXPECT_THAT(prm.GetUserList("Lawyers").value().GetUserList(), ElementsAre("joe", "ann"));
    EXPECT_EQ(prm.GetPermissions("Lawyers"), UserGroup::DefaultPermissions);
    EXPECT_TRUE(prm.ownAttachDiff);
    EXPECT_TRUE(prm.IsSignatureMatch());
    EXPECT_EQ(ProjectData::UserEmail("joe"), "joe@example.invalid");
}

TEST_F(DataFiles, WithoutItsGroupsFileARepositoryStillHasItsAdministrator) {
    // The .cpb twin goes as well, so that neither file can supply the administrator.
    for (const char* name : {"UsgData.stp", "UsgData.cpb"}) ASSERT_TRUE(ForceDeleteFile(Root(name)));
    Restart();
    EXPECT_TRUE(RCSSetup::TheSetup().currentUserIsAdmin);
}

/// The bytes of numbers and strings, one after another.
template <class... Items>
std::string Record(const Items&... items) {
    CArchive archive = CArchive::Storing();
    // Integers, bool included, go out through WriteInt and the rest through WriteString. The fold
    // over the comma below runs from left to right, so the bytes follow the order of the
    // arguments.
    const auto write = [&archive]<class Item>(const Item& item) {
        if constexpr (std::is_integral_v<Item>) {
            archive.WriteInt(item);
        } else {
            archive.WriteString(item);
        }
    };
    (write(items), ...);
    return archive.Bytes();
}

/// Also checks that the record is read to its end, and that no shorter one passes for it.
ProjectPrm ReadParameters(int build, const std::string& bytes) {
    // The build decides which sections Serialize expects, so a record fits only the builds that it
    // was composed for.
    const std::uint32_t version = RCSSetup::BuildToArcVer(build);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        CArchive cut = CArchive::Loading(bytes.substr(0, size));
        // Each shortened record is read into a new object, so that no half-read values reach the
        // result.
        EXPECT_THROW(ProjectPrm().Serialize(cut, version), CArchiveException) << size;
    }
    CArchive archive = CArchive::Loading(bytes);
    ProjectPrm prm;
    prm.Serialize(archive, version);
    EXPECT_EQ(archive.Remaining(), 0U);
    return prm;
}

TEST_F(DataFiles, TheEarliestBinaryRecordsHoldAllOptionsOrNone) {
    // After a mask of zero no option values follow, only the text and the number of components.
    EXPECT_EQ(ReadParameters(160, Record(0, "text", 0)).GetLocalPrmMask(), 0U);

    // With a mask that is not zero, eleven numbers stand before the text, and then one component
    // with its name and type. The mask is translated and not copied: 0x600 in the file becomes
    // 0x1804.
    const ProjectPrm prm = ReadParameters(160, Record(0x600, 1, 0, 1, 0, 1, 1, 1, 99, 0, 2, 0, "text", 1, "Tools", 1));
    EXPECT_EQ(prm.GetLocalPrmMask(), 0x1804U);
    EXPECT_TRUE(prm.keyExpand && prm.unixWorkFiles && !prm.doQuickLock && !prm.includeSubFolders);
    EXPECT_EQ(prm.workingMode, WorkingMode::ConcurrentChanges);
    EXPECT_EQ(prm.components.at("Tools"), ComponentType::Folder);
}

TEST_F(DataFiles, LaterBinaryRecordsGainAndLoseTheirSections) {
    const std::string shadow = Record("text", "C:\\Shadow", 2, 0, 1, 4, 0);
    // A member list starts with a count of two bytes, low byte first. The length is passed because
    // the constructor would otherwise stop at the zero byte.
    const std::string members = std::string("\1\0", 2) + Record("joe") + Record(0, 0);

    // Build 199 has the remote section between the options and the shadow folder, and its groups
    // have permissions but no notifications.
    const ProjectPrm ftp =
        ReadParameters(199, Record(0x200, 0, 3, "host", "mod", 0, "ann", "pw") + shadow + Record(1, "G", 3) + members);
    EXPECT_TRUE(ftp.IsFtpRepository());
    // The record has "mod" straight after the host and the two strings for the login later; in the
    // struct, "mod" comes after both.
    EXPECT_THAT(ftp.remote, testing::FieldsAre("host", "ann", "pw", "mod", false));
    EXPECT_EQ(ftp.refFolder, (RefFolderPrm{RefFolderPrm::Mode::Ftp, "C:\\Shadow", true}));
    EXPECT_EQ(ftp.WorkFileMethod, WorkFileHandling::ShadowLink);
    EXPECT_FALSE(ftp.inheritPermissions);
    // The 3 given to group G reaches joe through his membership.
    EXPECT_EQ(ftp.GetUserPermissions("joe", false).Bits(), 3U);

    // Build 202 has no remote section here, and each group has one more number between its
    // permissions and its members, the 5 that comes back as notification bits.
    EXPECT_EQ(ReadParameters(202, Record(0) + shadow + Record(1, "G", 3, 5) + members).GetNotifications("G")->Bits(),
              5U);
    EXPECT_TRUE(ReadParameters(203, Record(0) + shadow + Record(0, 0)).inheritPermissions);
}

TEST_F(DataFiles, ABinaryMilestoneTakesItsListFileOnlyFromInsideTheRepository) {
    const auto read = [](const char* name, const char* listFile) {
        // The name of the list file is the last but one field; the other values only fill the
        // record.
        CArchive archive = CArchive::Loading(Record(name, "joe", 900'000'000, 5000, "", "", 1, "", listFile, 0));
        MilestoneData record;
        record.Serialize(archive, Project());
        return record;
    };
    // One file lies in the repository and the other one level above its root, where no record may
    // reach.
    Put(Root("lists\\old.lst"), "revisions");
    Put(Root("..\\contract.txt"), "the only copy");

    // The listed revisions end up in the milestone's own file in the archive, and the record no
    // longer goes by time.
    EXPECT_FALSE(read("Good", "\\lists\\old.lst").IsTimeCriteria());
    EXPECT_EQ(Content(Archive("Good.mst")), "revisions");
    // The second path begins inside the repository and leaves it on the way, with mixed slashes:
    // lists, back to the root, then above it. Looking only at its beginning would let it through.
    // Taking over the file would lose the only copy.
    for (const char* escape : {"..\\contract.txt", "\\lists/../../contract.txt"}) read("Bad", escape);
    EXPECT_EQ(Content(Root("..\\contract.txt")), "the only copy");
}

}  // namespace
}  // namespace orvane::test
