/*
 * Lets tests act as several users whose files outlive changes of workstation. Each call on a
 * Workstation passes through Sit, which moves the process to its user and, if the library was
 * loaded anew since, turns the open files into byte records. Open brings a file back from its
 * record when it is next needed. RunnerLog puts itself in front of the RCS runner to note
 * commands, while StockRlog asks the host's own rlog about an archive.
 */
#include "tests/support/TwoWorkstations.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of the
// enum.
void PrintTo(OperationReturnState state, std::ostream* out) {
    *out << (Succeeded(state) ? "Success" : state == OperationReturnState::Failure ? "Failure" : "AlreadyDone");
}

}  // namespace orvane

namespace orvane::test {
namespace {

// Storing and loading must use the same version, or the fields would be read differently from how
// they were written.
constexpr std::uint32_t RecordVersion = RCSSetup::BuildToArcVer(RCSSetup::CurrentBuild());
constexpr OperationReturnState Success = OperationReturnState::Success;

}  // namespace

void Workstation::Sit() {
    // The order matters: ActAs raises the load counter, so a change of user is also noticed by the
    // next test. That test catches a Restart by the same user as well. On the first call open_ is
    // empty and nothing is stored.
    if (repository_.User() != user_) repository_.ActAs(user_);
    if (loads_ != TestRepository::Loads()) SaveAndReload();
    loads_ = TestRepository::Loads();
}

void Workstation::SaveAndReload(std::size_t dropped) {
    for (auto& [name, file] : open_) {
        CArchive archive = CArchive::Storing();
        file.Serialize(archive, RecordVersion);
        std::string record = archive.Bytes();
        // The cut is limited to the record's length: dropping 10 bytes of an 8-byte record leaves
        // 0, where a plain subtraction would wrap round to a huge size.
        record.resize(record.size() - std::min(dropped, record.size()));
        records_[name] = std::move(record);
    }
    open_.clear();
}

RCSFile& Workstation::Open(std::string_view name) {
    Sit();
    // An open file is returned as the same object. Otherwise a record is loaded into a
    // default-constructed file, and a name with neither gets a new file on its work path.
    RCSFile* file = Lookup(open_, name);
    if (const std::string* record = Lookup(records_, name); record && !file) {
        file = &open_[std::string(name)];
        CArchive archive = CArchive::Loading(*record);
        file->Serialize(archive, RecordVersion);
        file->ValidateCacheFile(true);
        EXPECT_TRUE(file->ValidCacheFile()) << name;
    }
    if (!file) file = &open_.try_emplace(std::string(name), TestRepository::Work(name)).first->second;
    // Done in all three cases, so callers see what others have changed on disk in the meantime.
    file->UpdateStatus(false);
    return *file;
}

void Workstation::Write(std::string_view name, std::string_view text) {
    Sit();
    Put(TestRepository::Work(name), text);
    files::SetReadOnly(TestRepository::Work(name), false);
    // The kernel knows nothing of the test's clock.
    files::Touch(TestRepository::Work(name));
}

std::string Workstation::Read(std::string_view name) {
    Sit();
    return Content(TestRepository::Work(name));
}

bool Workstation::IsReadOnly(std::string_view name) {
    Sit();
    return files::IsReadOnly(TestRepository::Work(name));
}

void Workstation::Add(std::string_view name, std::string_view text) {
    Write(name, text);
    EXPECT_EQ(Open(name).Create(), Success) << user_ << " cannot add " << name;
}

void Workstation::Retrieve(std::string_view name) {
    EXPECT_EQ(Open(name).RetrieveHeadRevision(), Success) << user_ << " cannot retrieve " << name;
}

void Workstation::Lock(std::string_view name) {
    RCSFile& file = Open(name);
    // Read before SetLock, since locking may change the status. If the work file is missing or
    // outdated, the head is fetched once the lock is held.
    const bool behind = file.Status() == RCSStatus::Updated || !files::Exists(file.WorkFileName());
    EXPECT_EQ(file.SetLock(true, true), Success) << user_ << " cannot lock " << name;
    if (behind) Retrieve(name);
}

void Workstation::CheckIn(std::string_view name, std::string_view text, const CheckInRequest& request) {
    // Locking has to come before writing: Lock may retrieve the head, which would replace the new
    // text.
    if (!Open(name).IsLocked()) Lock(name);
    Write(name, text);
    EXPECT_EQ(Open(name).CheckIn(request), Success) << user_ << " cannot check in " << name;
    // The archive gets the same treatment as the work file in Write, for the same reason.
    files::Touch(Open(name).RcsFileName());
}

std::string Workstation::Revision(std::string_view name, std::string_view revision) {
    std::string path;
    const bool retrieved = Succeeded(Open(name).RetrieveTmpRevision(revision, path, false));
    const Scratch copy(path);
    return retrieved ? Content(path) : "<no such revision>";
}

void Workstation::Branch(std::string_view branch, const std::vector<std::string>& names) {
    Sit();
    ProjectData& project = TestRepository::Project();
    MilestoneData record;
    record.Reset(project);
    record.name = branch;
    record.type = MilestoneData::Type::Branch;
    // The current branch becomes the parent. It is set, like the name and type, before the
    // symbolic name is calculated, which the loop below then gives to each file.
    record.symbolicName = project.GetCurrentBranch();
    record.CalcBranchSymName();
    EXPECT_TRUE(project.AddMilestone(record));
    for (const std::string& name : names) {
        RCSFile& file = Open(name);
        EXPECT_EQ(file.CreateBranch(file.GetHeadRevNum(), record.branchSymName, false), Success) << name;
    }
}

void Workstation::Switch(std::string_view branch) {
    Sit();
    EXPECT_TRUE(
        ProjectData::SetBranch(TestRepository::ProjectName, branch.empty() ? ProjectData::GetTrunkName() : branch));
}

RunnerLog::RunnerLog()
    : runner_(BuiltInProgram::Find("gnu.exe").value()), spy_("gnu.exe", [this](std::string_view parameters) {
          // For "ci -u plan.txt" this notes "ci". It is noted before the command runs, so failing
          // commands appear too; a blank command throws.
          commands_.emplace_back(Tokens(parameters, "'\" ").at(0));
          return runner_(parameters);
      }) {}

std::string TwoWorkstations::StockRlog(std::string_view name, const std::vector<std::string>& options) const {
    Command command;
    command.program = "rlog";
    command.arguments = options;
    command.arguments.push_back(OnHost(Archive(name)));
    const ProcessResult result = RunProgram(command);
    return result.output + result.errors;
}

void TwoWorkstations::Configure(const TestRepository::Edit& edit) {
    ann.Sit();
    TestRepository::Configure(edit);
}

}  // namespace orvane::test
