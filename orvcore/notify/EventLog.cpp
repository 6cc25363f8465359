/*
 * Shows a project's event log as rows and sets the log aside on request. Both jobs look the
 * project up by its name and then take one of two ways: an Internet project goes through the
 * installed `InternetStore`, another one through the file that `EventLogOf` names. `InitList`
 * loads the XML tree and `GetLogLines` spreads it into rows; `Reset` empties the list after the
 * log is gone.
 */
#include "orvcore/notify/EventLog.h"

#include "orvcore/notify/MessageLock.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/RemoteStores.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/MailTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Seam.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

std::optional<XmlElement> LoadLog(ProjectData& project) {
    if (!project.prm.IsIisRepository()) {
        const std::optional<MessageFile> log = EventLogOf(project);
        return log ? log->Load().root : std::nullopt;
    }
    const std::string copy = Installed<InternetStore>().GetEventLog(project.prm.remote);
    if (!Verify(!copy.empty())) return std::nullopt;
    std::optional<XmlElement> log = MessageFile(copy, MessageFile::Kind::EventLog).Load().root;
    // The copy was fetched for this one reading and goes whether or not it could be parsed.
    ForceDeleteFile(copy);
    return log;
}

bool SetLogAside(ProjectData& project) {
    if (project.prm.IsIisRepository()) return Installed<InternetStore>().ResetEventLog(project.prm.remote);
    const std::optional<MessageFile> log = EventLogOf(project);
    if (!log) return false;
    // Keeps appends out while the file moves. It waits at most ten pauses of 500 ms, 5 seconds in
    // all, before giving up.
    const MessageLock lock(MessageLock::eventLogLock, log->Path(), MessageLock::Patience::TenPauses);
    if (!lock) return false;
    MoveFileToExt(log->Path(), RCSSetup::FileBackupExt);
    // Judged by the file being gone, so a log that never existed counts as set aside too.
    return !files::Exists(log->Path());
}

}  // namespace

std::optional<MessageFile> EventLogOf(const ProjectData& project) {
    if (project.IsNull() || !project.prm.IsRawRcsRepository()) return std::nullopt;
    return MessageFile(JoinPath(project.RepositoryRoot(), "eventLog.xml"), MessageFile::Kind::EventLog);
}

EventList::EventList(std::string_view projectName) : projectName_(projectName) {
    reportTitle = Text::EventReportTitle.text;
    SetRegistryName("NotifyLog");
    // In the order of `Column`; the values that `GetLogLines` adds follow the same order.
    SetColumns({
        ListColumn::Text(Text::EventUserColumn.text, {Date, Action, FileName}),
        ListColumn::Time(Text::EventDateColumn.text, {User, Action, FileName}),
        ListColumn::Choice(Text::EventActionColumn.text, Text::EventActionNames.text, {User, Date, FileName}),
        ListColumn::Path(Text::EventFileColumn.text, {User, Date, Action}),
        ListColumn::Text(Text::EventDescriptionColumn.text, {User, Date, Action}),
    });
    SortBy(User);
}

bool EventList::InitList() {
    DeleteAllItems();
    const std::optional<XmlElement> log = LoadLog(ProjectData::GetProject(projectName_));
    if (log) GetLogLines(*log);
    return log.has_value();
}

void EventList::GetLogLines(const XmlElement& log) {
    for (const XmlElement* element : log.FindAll(MessageFile::MessageTag)) {
        const EmailMsg event = MessageFile::GetMessageData(*element);
        // An event with three files gives three rows, one without files gives none.
        for (const std::string& item : event.fileNames) {
            AddItem(
                {event.userName, event.time, UserGroup::GetNotificationEnum(event.action), item, event.description});
        }
    }
}

bool EventList::MayReset() const {
    return ProjectData::GetProject(projectName_).HasPermission(UserGroup::GroupPermissions::ChangeHistory);
}

bool EventList::Reset() {
    if (!MayReset() || !Ask(Severity::Warning, Text::ConfirmResetLog, projectName_)) return false;
    // The rows go only once the log has gone.
    if (!Verify(SetLogAside(ProjectData::GetProject(projectName_)))) return false;
    DeleteAllItems();
    return true;
}

}  // namespace orvane
