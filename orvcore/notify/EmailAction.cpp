/*
 * Queues notifications about file actions, and later chooses who receives them. `Write` reads the
 * project's settings, lists the files in a message, has `DoWrite` add difference reports and queue
 * it, and then logs it. A later pass of the base class calls `Send` with the stored message, which
 * holds the project and the action by name; `Send` looks both up again and gathers the recipients
 * from the groups. So the settings at delivery, not those at the action, decide who gets mail.
 */
#include "orvcore/notify/EmailAction.h"

#include <ctime>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

using Action = UserGroup::GroupNotification;

/// A host may pass files that its check-in left alone; their heads are older.
bool WasJustCheckedIn(const RCSFile& file) {
    constexpr std::time_t LongestCheckIn = 5000;
    const std::time_t age = Now() - file.GetHeadRevTime();
    // Both ends count: an age of 0 or 5000 passes, 5001 does not, and neither does a head dated
    // later than the clock, whose age is negative.
    return age >= 0 && age <= LongestCheckIn;
}

bool IsLogged(ProjectData& project, Action action) {
    return project.prm.projLog.Has(action) && project.prm.IsRawRcsRepository() &&
           project.HasPermission(UserGroup::GroupPermissions::ViewLog);
}

}  // namespace

bool EmailAction::Write(std::span<RCSFile* const> files, Action action, std::string_view description) {
    // The first file names the project for the whole set, so it must not be null. A null further
    // on is passed over by `PrepareFileList`.
    if (files.empty() || !files.front()) return false;
    ProjectData& project = files.front()->GetProjectData();
    if (project.IsNull()) return false;

    const bool logged = IsLogged(project, action);
    // The null project stands for no mail. If there is nothing to log either, no work is left,
    // which counts as success.
    const ProjectData& notifier = project.prm.notify ? project.GetInheritNotificationPrj() : ProjectData::Null();
    if (!logged && notifier.IsNull()) return true;

    EmailMsg message;
    message.projectName = project.ProjectName();
    message.action = UserGroup::GetNotificationAction(action);
    message.description = description;
    std::vector<RCSFile*> changed = PrepareFileList(message, files, action == Action::CheckIn);
    // Reports are made for check-ins alone; the message keeps its list of files.
    if (action != Action::CheckIn) changed.clear();

    const bool queued = notifier.IsNull() || DoWrite(message, changed, notifier);
    // The log is tried even if queueing failed, because `queued` is tested last. `DoWrite` has run
    // by now, so the logged message names the reports too.
    return (!logged || WriteLog(project, message)) && queued;
}

bool EmailAction::DoWrite(EmailMsg& message, std::span<RCSFile* const> changed, const ProjectData& notifier) const {
    // Held until the message is queued: `GetTempDiff` just looks for a free name, which another
    // writer to this queue could otherwise take before the report exists.
    const MessageLock lock = LockForWriting();
    if (!lock) return false;
    for (RCSFile* file : changed) {
        if (notifier.prm.attachDiff && !file->IsBinary()) HandleAttachment(notifier, *file, message);
    }
    if (WriteMessage(message)) return true;
    // No queued message names these reports, so no later pass would delete them.
    DeleteAttachments(message);
    return false;
}

std::vector<RCSFile*> EmailAction::PrepareFileList(EmailMsg& message, std::span<RCSFile* const> files, bool isCheckIn) {
    std::vector<RCSFile*> listed;
    for (RCSFile* file : files) {
        if (!file || file->IsNull()) continue;
        // A check-in on a branch leaves the file's memory of its head to be refreshed.
        if (isCheckIn && (!file->GetHeadRevisionInfo() || !WasJustCheckedIn(*file))) continue;
        // A web user's work file is only a passing copy on the server.
        message.AddFile(RCSSetup::IsExternalUser() ? file->RcsFileName() : file->WorkFileName(), file->GetHeadRevNum());
        listed.push_back(file);
    }
    return listed;
}

void EmailAction::HandleAttachment(const ProjectData& notifier, RCSFile& file, EmailMsg& message) {
    const bool isText = notifier.prm.diffMode == ComparisonMode::Diff;
    const std::string report = GetTempDiff(file, isText);
    if (report.empty()) return;
    file.CreateDiffReportToPrev(std::string(file.GetHeadRevNum()), report, isText, notifier.prm.diffWrap);
    // The name of a report that was not written stays free, and would lead to another message's.
    if (files::Exists(report)) message.attachments.push_back(report);
}

std::string EmailAction::GetTempDiff(const RCSFile& file, bool isText) {
    if (!files::CreateDirectory(GetAttchPath())) return {};
    const std::string stem = GetAttchPath() + SplitAtLastChar(GetNameOfPath(file.WorkFileName()), '.').head + "_Diff";
    const std::string_view extension = isText ? ".txt" : ".htm";

    std::string path = Concat(stem, extension);
    // With "x_Diff.htm" taken it tries "x_Diff0.htm", then "x_Diff1.htm". Nothing is created here,
    // so a report must be written before the next name is asked for, or two files with the same
    // stem would get one name.
    for (int number = 0; files::Exists(path); ++number) path = Concat(stem, std::to_string(number), extension);
    return path;
}

// False keeps the message for another try, as when its project is not found. True with
// notification switched off drops it unsent.
bool EmailAction::Send(EmailMsg& message) {
    ProjectData& project = ProjectData::GetProject(message.projectName);
    if (project.IsNull()) return false;
    if (!project.prm.notify) return true;
    const ProjectData& notifier = project.GetInheritNotificationPrj();
    if (notifier.IsNull() || notifier.prm.groups.empty()) return false;

    const Action action = UserGroup::GetNotificationEnum(message.action);
    Recipients recipients;
    for (const auto& [name, group] : notifier.prm.groups) {
        if (!group.GetNotifications().Has(action)) continue;
        const bool attach = action == Action::CheckIn && group.GetNotifications().Has(Action::AttachDiff);
        // A user in several groups gets one entry, with attachments if one of those groups wants
        // them. If nobody is entered, `DoSendMsg` reports the message as done with.
        for (const std::string& user : UsersOf(name, group)) recipients[user] |= attach;
    }
    return DoSendMsg(message, recipients);
}

}  // namespace orvane
