// A work file put back from a backup on a CVS or FTP project, with its old bytes and its old time, holds an older
// revision: it is out of date, and never goes in over a colleague's revision without the user saying so. The stock
// `cvs` and `co` judge what the server holds.

#include <chrono>
#include <filesystem>
#include <memory>
#include <tuple>

#include "orvcore/util/RevisionNumber.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "runners/rcs/RevisionText.h"
#include "tests/stories/EachRepository.h"
#include "tests/stories/ThreeWorkstations.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

using testing::HasSubstr;

/// Where the project keeps its archives.
enum class Peer { CvsServer, CvsLocal, Ftp };

/// When the backup was made: yesterday, or in the very second that the check-out it replaces gave its copy, as where
/// the revision backed up and the one checked out since were checked in within one second.
enum class Made { Yesterday, ThatSecond };

/// `cp -a`, into the backup folder or back from it.
void CopyKeepingTime(const std::string& from, const std::string& to) {
    const ProcessResult result = RunProgram({.program = "cp", .arguments = {"-a", from, to}, .errorsToOutput = true});
    ASSERT_TRUE(result.Succeeded()) << result.output;
}

/// Ann and Joe share "lease.txt", "memo.txt" (with a keyword that CVS expands) and "offer.docx" in the project Docs, in
/// the mode that the test is given, on a CVS module or an FTP folder.
class RestoredCopyOnServer : public testing::TestWithParam<std::tuple<Peer, const char*>> {
protected:
    void SetUp() override {
        const auto [peer, mode] = GetParam();
        if (peer == Peer::Ftp) {
            ftp_ = std::make_unique<FtpServer>();
        } else {
            cvs_ = std::make_unique<CvsRepository>(peer == Peer::CvsServer ? CvsUtils::ServerMode::Pserver
                                                                           : CvsUtils::ServerMode::Local);
        }
        Init(ann, {"--mode", mode});
        Init(joe, {});
        first = cvs_ ? "1.1" : "1.0";
        second = GetNextRev(first);

        ann.Write("lease.txt", "rent 900\n");
        ann.Write("memo.txt", "$Id$\nmeet at 9\n");
        ann.Write("offer.docx", OfficeDocuments::Version("docx", 0));
        ann.Do({"add", "."});
        backup = sandbox.HostPath("backup");
        fs::create_directories(backup);
    }

    bool TracksLocks() const { return ftp_ || std::get<1>(GetParam()) != std::string_view("concurrent"); }

    /// Joe checks each out and backs it up; the backup is of yesterday's check-out, with the time that it had then.
    /// Then Ann checks in her next revisions of each, `revisions` of them.
    void JoeBacksUpAndAnnChecksIn(int revisions = 1) {
        for (const std::string& name : names) {
            joe.Do({"checkout", name});
            const std::string copy = Concat(backup, "/", name);
            CopyKeepingTime(OnHost(joe.Path(name)), copy);
            fs::last_write_time(copy, fs::last_write_time(copy) - std::chrono::hours(24));
        }
        for (int revision = 1; revision <= revisions; ++revision) {
            if (revision > 1) second = GetNextRev(second);
            ann.Write("lease.txt", Concat("rent ", std::to_string(900 + 50 * revision), "\n"));
            ann.Write("memo.txt", Concat("$Id$\nmeet at ", std::to_string(9 + revision), "\n"));
            ann.Write("offer.docx", OfficeDocuments::Version("docx", 2 - revision % 2));
            for (const std::string& name : names) {
                if (revision > 1 && TracksLocks()) ann.Do({"lock", name});
                EXPECT_EQ(ann.Do({"checkin", "-m", "ann's", name}), Concat(name, ": checked in as ", second, "\n"));
            }
        }
    }
    void Restore(const std::string& name, Made made = Made::Yesterday) const {
        const std::string copy = Concat(backup, "/", name);
        if (made == Made::ThatSecond) fs::last_write_time(copy, fs::last_write_time(OnHost(joe.Path(name))));
        CopyKeepingTime(copy, OnHost(joe.Path(name)));
    }
    std::string Backup(const std::string& name) const { return Content(FromHostPath(Concat(backup, "/", name))); }

    std::string StatusOf(const std::string& name) const { return joe.Do({"status", name}); }
    std::string Status(const std::string& status, const std::string& name) const {
        return Concat(status, "\t", second, "\t", name, "\n");
    }
    /// What Orvane cannot merge is merged by hand, and stored in the same way.
    std::string RefusedAsOlder(const std::string& name) const {
        const std::string ways =
            name.ends_with(".docx")
                ? Concat("Orvane merges only text, so make the changes of ", second,
                         " here by hand ('orvane checkout -r ", second, " -o OUT ", name, "' takes ", second,
                         " out) and store the result with 'checkin -f', or discard them with 'checkout -f'")
                : Concat("merge them into it with 'orvane merge ", name,
                         "', discard them with 'checkout -f', or store them over it with 'checkin -f'");
        return Concat("orvane: ", name, ": has changes, but revision ", second,
                      " is newer than what they were made to; ", ways, "\n");
    }
    /// A revision as the stock tools give it from what the server holds.
    std::string StockCo(const std::string& name, const std::string& revision) const {
        if (cvs_) return cvs_->Stock({"co", "-p", "-r", revision, "docs/" + name});
        return RunProgram({"co", {"-q", "-p" + revision, StockArchive(name)}}).output;
    }
    std::string StockRlog(const std::string& name) const {
        if (cvs_) return cvs_->Stock({"rlog", "docs/" + name});
        return RunProgram({"rlog", {StockArchive(name)}}).output;
    }
    /// Joe's copy holds that revision; keywords may be expanded otherwise.
    void ExpectJoeHolds(const std::string& name, const std::string& revision) const {
        EXPECT_TRUE(rcs::SameButForKeywordValues(joe.Read(name), StockCo(name, revision))) << name << " " << revision;
    }

    /// Joe checks out Ann's revision and puts his backup back; it is out of date, and never goes in over hers.
    void JoeRestoresHisBackup(Made made, int revisionsSince = 1) {
        JoeBacksUpAndAnnChecksIn(revisionsSince);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            joe.Do({"checkout", name});
            Restore(name, made);
            EXPECT_EQ(StatusOf(name), Status("Updated", name));
            // Without locks, the head comes as for any copy of an older revision; with them, the lock brings it.
            if (TracksLocks()) {
                EXPECT_EQ(joe.Do({"lock", name}), Concat(name, ": locked ", second, "\n"));
                ExpectJoeHolds(name, second);
                EXPECT_EQ(StatusOf(name), Status("Locked", name));
            } else {
                EXPECT_EQ(joe.Do({"checkout", name}), Concat(name, ": checked out ", second, "\n"));
                ExpectJoeHolds(name, second);
                EXPECT_EQ(StatusOf(name), Status("Archived", name));
            }

            // Put back once more, under the lock where there is one: the check-in refuses it and says how it could
            // go in.
            Restore(name, made);
            EXPECT_EQ(StatusOf(name), Status("Updated", name));
            EXPECT_EQ(joe.Refused({"checkin", "-m", "restored", name}), RefusedAsOlder(name));
            EXPECT_TRUE(joe.Read(name) == Backup(name));
            EXPECT_THAT(StockRlog(name), HasSubstr(Concat("head: ", second, "\n")));
            EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo(name, second), ann.Read(name)));
        }
    }

    TestHome sandbox;
    Person ann{sandbox, "ann"};
    Person joe{sandbox, "joe"};
    const std::vector<std::string> names = {"lease.txt", "memo.txt", "offer.docx"};
    std::string first;
    std::string second;
    std::string backup;

private:
    void Init(const Person& user, const Person::Words& options) const {
        std::string repository;
        std::string password;
        if (ftp_) {
            repository = Concat("ftp://writer@", ftp_->Host(), "/docs");
            password = Concat(FtpServer::Password, "\n");
        } else if (std::get<0>(GetParam()) == Peer::CvsServer) {
            repository = Concat(":pserver:", user.User(), "@", cvs_->Connection({}).GetHost(), cvs_->HostPath("root"));
            password = Concat(CvsRepository::Password, "\n");
        } else {
            repository = ":local:" + cvs_->HostPath("root");
        }
        Person::Words words{"init", "--repository", repository, "--project", "Docs"};
        if (cvs_) words.insert(words.end(), {"--module", "docs"});
        if (!password.empty()) words.emplace_back("--password-stdin");
        words.insert(words.end(), options.begin(), options.end());
        words.emplace_back("docs");
        Person at{sandbox, user.User()};
        at.workFolder = {};
        const ProcessResult result = at.Run(words, password);
        ASSERT_EQ(result.status, 0) << user.User() << ": " << result.errors;
    }
    /// The FTP server's archive, unpacked.
    std::string StockArchive(const std::string& name) const {
        const std::string archive = sandbox.HostPath(name + ",v");
        Put(FromHostPath(archive),
            RunProgram({"gunzip", {"-cS", ".ORV", OnHost(ftp_->Path("docs/" + name + ".ORV"))}}).output);
        return archive;
    }

    std::unique_ptr<CvsRepository> cvs_;
    std::unique_ptr<FtpServer> ftp_;
};

TEST_P(RestoredCopyOnServer, IsOutOfDateAndNeverGoesInOverTheNewerRevision) {
    JoeRestoresHisBackup(Made::Yesterday);
}

/// Where a backup of the check-out's very second is put back.
class RestoredCopyOfThatSecond : public RestoredCopyOnServer {};

// The copy that the check-out made and the backup have one time; only the stamp of the file tells them apart.
TEST_P(RestoredCopyOfThatSecond, IsOutOfDateAsWell) {
    JoeRestoresHisBackup(Made::ThatSecond);
}

/// Where the backup is older than a short history would reach: a busy document's weekly backup.
class RestoredCopyFarBehind : public RestoredCopyOnServer {};

// Eleven revisions lie between the backup and the head; the copy is told by what the workstation saw of it.
TEST_P(RestoredCopyFarBehind, IsOutOfDateAsWell) {
    JoeRestoresHisBackup(Made::Yesterday, 11);
    for (const std::string& name : names) {
        EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo(name, first), Backup(name))) << name;
    }
}

/// Where the road is the same in every mode.
class RestoredCopyOnPurpose : public RestoredCopyOnServer {};

TEST_P(RestoredCopyOnPurpose, GoesInOnPurposeAsDoesAnEditBackToAnOldText) {
    JoeBacksUpAndAnnChecksIn();
    const std::string third = GetNextRev(second);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        joe.Do({"checkout", name});
        Restore(name);
        EXPECT_EQ(joe.Do({"checkin", "-f", "-m", "back to the first", name}),
                  Concat(name, ": checked in as ", third, "\n"));
        EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo(name, third), Backup(name)));

        // Ann edits the head back to her own text, after a check-out of the head: an edit like any other.
        const std::string hers = StockCo(name, second);
        ann.Do({"checkout", name});
        ann.Write(name, hers);
        EXPECT_EQ(ann.Do({"checkin", "-m", "as it was", name}),
                  Concat(name, ": checked in as ", GetNextRev(third), "\n"));
        EXPECT_TRUE(rcs::SameButForKeywordValues(StockCo(name, GetNextRev(third)), hers));
    }
}

std::string NameOf(const testing::TestParamInfo<std::tuple<Peer, const char*>>& info) {
    const Peer peer = std::get<0>(info.param);
    const char* kind = peer == Peer::CvsServer ? "CvsServer" : peer == Peer::CvsLocal ? "CvsLocal" : "Ftp";
    return Concat(kind, "_", std::get<1>(info.param));
}

const auto EachPeer = testing::Values(Peer::CvsServer, Peer::CvsLocal, Peer::Ftp);
INSTANTIATE_TEST_SUITE_P(Peers, RestoredCopyOnServer,
                         testing::Combine(EachPeer, testing::Values("exclusive", "single", "concurrent")), NameOf);
INSTANTIATE_TEST_SUITE_P(Peers, RestoredCopyOfThatSecond,
                         testing::Combine(EachPeer, testing::Values("exclusive", "concurrent")), NameOf);
INSTANTIATE_TEST_SUITE_P(Peers, RestoredCopyFarBehind,
                         testing::Combine(EachPeer, testing::Values("exclusive", "concurrent")), NameOf);
INSTANTIATE_TEST_SUITE_P(Peers, RestoredCopyOnPurpose, testing::Combine(EachPeer, testing::Values("exclusive")),
                         NameOf);

}  // namespace
}  // namespace orvane::test
