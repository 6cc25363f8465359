// What the project model does with its servers' answers. The servers themselves are tested with their back-ends.

#include "orvcore/projects/FtpConnection.h"
#include "orvcore/projects/LsFileCache.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/projects/RepositoryFactory.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/PathUtils.h"
#include "tests/orvcore/projects/ProjectTest.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// FTP servers that keep their files in one folder.
class FolderAsFtp : public RepositoryFactory {
public:
    // Creates the folder at once, so that a client can copy files into it from its first call.
    explicit FolderAsFtp(std::string folder) : folder_(std::move(folder)) { files::CreateDirectory(folder_); }

    // Notes the login found in the parameters at the moment of the call, so a test can tell which
    // credentials the project model settled on. User "shared" with password "word" gives
    // "shared:word". A later call overwrites the note.
    FtpAccess MakeFtpAccess(ProjectPrm& prm) override {
        lastLogin = prm.remote.User + ":" + prm.remote.Password;
        return {std::make_unique<Client>(*this), std::make_unique<NullLsFileCache>(prm)};
    }

    // While this is false, an upload both damages the target file and reports failure.
    bool uploadsWork = true;
    std::string lastLogin;

private:
    // Refers to its owner instead of copying the settings, so that switching uploadsWork also
    // affects clients that were handed out earlier. The owner therefore has to outlive them.
    struct Client : FtpConnection {
        explicit Client(FolderAsFtp& owner) : server(owner) {}
        std::string At(std::string_view name) const { return JoinPath(server.folder_, name); }

        bool DoConnect(bool) override { return true; }
        std::time_t GetFileTime(std::string_view name, bool) override { return files::ModifiedTime(At(name)); }
        bool ReceiveFile(std::string_view name, std::string_view local) override {
            return files::Copy(At(name), local);
        }
        bool SendFile(std::string_view local, std::string_view name) override {
            // The write comes first in the condition on purpose: a failing upload still leaves the
            // stub "<XML" under the target name, as a transfer cut off midway would. With the
            // operands swapped, nothing would be written and the target would stay intact.
            return files::Write(At(name), server.uploadsWork ? Content(local) : "<XML") && server.uploadsWork;
        }
        bool RenameFile(std::string_view from, std::string_view to) override { return files::Move(At(from), At(to)); }
        bool DeleteFileA(std::string_view name) override { return files::Delete(At(name)); }

        FolderAsFtp& server;
    };

    std::string folder_;
    // Declared after folder_, so the factory is installed once the folder name is set, and this
    // member is destroyed first.
    Installation<RepositoryFactory> installation_{*this};
};

class RemoteProject : public ProjectTest {
protected:
    // Fills in both the general remote settings and the CVS settings, so that one helper serves
    // each kind of repository. The name doubles as remote folder, CVS module and work folder:
    // "Far" works in "C:\Far".
    static ProjectData& AddRemote(RepositoryImplementation kind, const std::string& name, const std::string& root,
                                  const std::string& login = "ann") {
        return AddAltProject(name, root, "C:\\" + name, [&](ProjectPrm& prm) {
            prm.remote = {"host", login, "s3cret", name};
            prm.cvs.Init(CvsUtils::ServerMode::Pserver, "host", "/cvsroot", name);
            prm.SetRepositoryImplementation(kind);
        });
    }
};

// Saves one milestone normally and a second one while uploads break, then looks at what is left on
// the server.
TEST_F(RemoteProject, AFailedUploadLeavesTheServersFileInPlace) {
    FolderAsFtp server(Path("ftp"));
    ProjectData& project = AddRemote(RepositoryImplementation::Ftp, "Far", "host:Far");
    EXPECT_EQ(project.DisplayRepositoryRoot(), ":FTP:host:Far");
    EXPECT_FALSE(project.PermitSetStateAction("Exp", true).enabled);
    ASSERT_TRUE(project.AddMilestone(Milestone("First")));
    EXPECT_THAT(Content(Path("ftp\\MstData.cpb")), HasSubstr("<XML"));

    server.uploadsWork = false;
    // Clears the copy that the first save left, so the failing save starts without one.
    ASSERT_TRUE(files::Delete(Path("ftp\\MstData.cpb")));
    EXPECT_FALSE(project.AddMilestone(Milestone("Second")));
    // SendFile writes its stub even when it fails, so finding "First" here shows that the broken
    // upload did not go to the .stp file itself.
    EXPECT_THAT(Content(Path("ftp\\MstData.stp")), HasSubstr("First"));

    ASSERT_TRUE(files::Delete(Path("ftp\\prjprm.stp")));
    Restart();
    EXPECT_TRUE(Project("Far").ProjectUnavilable());
    EXPECT_TRUE(user.Saw(Text::RemoteProjectUnreachable));
}

// Both projects live on "host" but bring logins of their own, which hold until a repository record
// for that host exists.
TEST_F(RemoteProject, TheLoginIsTheRepositoryRecordsOrElseTheProjectsOwn) {
    FolderAsFtp server(Path("ftp"));
    AddRemote(RepositoryImplementation::Ftp, "One", "host:One", "first");
    AddRemote(RepositoryImplementation::Ftp, "Two", "host:Two", "second");
    EXPECT_THAT(Content(Root("prj00002.vhq")), Not(HasSubstr("s3cret")));
    EXPECT_EQ(Project("One").prm.remote.User, "first");
    EXPECT_EQ(Project("Two").prm.remote.User, "second");

    // The key equals the host in both projects' remote settings, which is how one record comes to
    // serve the two of them.
    RCSSetup::TheSetup().repositories["host"] = {"host", "The server", "shared", "word", "", 3};
    ASSERT_TRUE(SetupXml::SaveReps());
    Restart();
    // Either project may have connected last; since they share the host, the answer is the same.
    EXPECT_EQ(server.lastLogin, "shared:word");
}

// The upload reports success throughout and only the commit can be switched off, so the second
// result depends on the commit alone.
TEST_F(RemoteProject, ACvsSaveCountsOnlyOnceItIsCommitted) {
    struct Server : CvsStore {
        bool DownloadStpFiles(ProjectData&) override { return true; }
        bool UploadStpFile(CvsUtils&, std::string_view) override { return true; }
        bool CommitStpFile(CvsUtils&) override { return commitsWork; }
        bool commitsWork = true;
    } server;
    const Installation<CvsStore> installation(server);
    ProjectData& project = AddRemote(RepositoryImplementation::Cvs, "Far", "host:/cvsroot/Far");
    EXPECT_EQ(project.prm.cvs.GetRepRoot(), "/cvsroot");
    EXPECT_EQ(project.InitialRevNum(), "1.1");
    EXPECT_TRUE(project.AddMilestone(Milestone("First")));
    server.commitsWork = false;
    EXPECT_FALSE(project.AddMilestone(Milestone("Second")));
}

// The hierarchy offers six entries besides the root, and two may become projects. "Climber" leaves
// the root through "..", "Sibling" merely shares the prefix "\C\Web", "Twin" is the root itself,
// and the last has no name.
TEST_F(RemoteProject, AServersSubProjectsStayBelowTheWorkRoot) {
    struct Server : InternetStore {
        bool DownloadStpFiles(RemoteFolderParams&, UserGroup::Permissions& rights) override {
            // Read is the one right granted, which makes the project read-only below.
            rights = {Right::Read};
            return true;
        }
        bool UploadStpFile(RemoteFolderParams&, std::string_view) override { return true; }
        void GetDefaultUser(RemoteFolderParams& remote) override { remote.User = "ann"; }
        std::string GetPrjHierarchyFile(RemoteFolderParams&) override {
            Put("C:\\hierarchy", "-1|Web|\\C\\Web|1\r\n"
                                 "1|Sub|\\C\\Web\\Sub|1\r\n"
                                 "1.1|Deep|\\C\\Web\\Sub\\Deep|0|extra\r\n"
                                 "2|Climber|\\C\\Web\\..\\..\\Windows|0\r\n"
                                 "3|Sibling|\\C\\Website|0\r\n"
                                 "4|Twin|\\C\\Web|0\r\n"
                                 "5||\\C\\Web\\Nameless|0\r\n");
            return "C:\\hierarchy";
        }
    } server;
    const Installation<InternetStore> installation(server);
    ProjectData& web = AddRemote(RepositoryImplementation::Internet, "Web", "host/Web");
    EXPECT_TRUE(web.IsReadOnly());
    ASSERT_TRUE(web.ReInitProjectPrm());
    EXPECT_THAT(ProjectData::GetProjectNames("Web"), ElementsAre("Deep (*)", "Sub (*)", "Web"));
    // "Docs" from the fixture, "Web", "Sub" and "Deep".
    EXPECT_EQ(ProjectData::GetProjectNum(), 4);

    ProjectData& deep = Project("Deep (*)");
    EXPECT_TRUE(deep.IsAutomaticProject() && deep.ProjectIsOnline());
    EXPECT_EQ(deep.WorkRoot(false), "C:\\Web\\Sub\\Deep");
    // The numbering decides the parent: 1.1 belongs below 1, which is "Sub". The surplus field at
    // the end of its row does no harm.
    EXPECT_EQ(deep.GetMasterProjectName(), "Sub (*)");
    EXPECT_EQ(deep.DisplayRepositoryRoot(), ":IIS:host/Deep");
    // The downloaded list is a temporary file that the project model removes after reading it.
    EXPECT_FALSE(files::Exists("C:\\hierarchy"));
    EXPECT_FALSE(RCSSetup::VerifySetup());
}

}  // namespace
}  // namespace orvane::test
