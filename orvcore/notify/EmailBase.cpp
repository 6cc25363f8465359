/*
 * Keeps a queue of messages in a file and delivers them in passes. `Read` takes the lock, and
 * `ReadMessages` loads the queue, has `GetMessageA` pass each message to the derived class's
 * `Send`, takes out the finished ones, saves, and then deletes their attachments. A message that
 * stays carries a retry count, which is saved with it. The event log is a separate file with a
 * lock of its own.
 */
#include "orvcore/notify/EmailBase.h"

#include <exception>
#include <iterator>
#include <list>
#include <utility>

#include "orvcore/notify/EventLog.h"
#include "orvcore/projects/UserGroup.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {

// `guard` is kept by reference, so it must outlive this object.
EmailBase::EmailBase(std::string_view name, MessageLock::Guard& guard)
    : queue_(Concat(GetLogPath(), name), MessageFile::Kind::Queue), guard_(guard) {}

std::string EmailBase::GetLogPath() {
    return RCSSetup::GetDataPath();
}

std::string EmailBase::GetAttchPath() {
    return GetLogPath() + "Attach\\";
}

bool EmailBase::WriteMessage(const EmailMsg& message) const {
    const TraceFunction trace("EmailBase::WriteMessage");
    TraceEvent("prjName", message.projectName);
    TraceEvent("fileNames", Join(message.fileNames, "&"));
    TraceEvent("action", message.action);
    TraceEvent("description", message.description);
    TraceEvent("user", RCSSetup::TheSetup().currentUser);
    return message.fileNames.empty() || queue_.PutMessage(message);
}

bool EmailBase::WriteLog(const ProjectData& project, const EmailMsg& message) {
    const std::optional<MessageFile> log = EventLogOf(project);
    if (!log) return false;
    const MessageLock lock(MessageLock::eventLogLock, log->Path(), MessageLock::Patience::TenPauses);
    return lock && log->PutMessage(message);
}

void EmailBase::Read() {
    if (!files::Exists(queue_.Path())) return;
    // The lock lasts for the whole pass, sends included. A writer whose patience ends meanwhile
    // gets no lock, and its message is not queued.
    if (const MessageLock lock{guard_, queue_.Path(), MessageLock::Patience::None}) ReadMessages();
}

void EmailBase::ReadMessages() {
    XmlResult queue = queue_.Load();
    if (!queue.root) {
        // A permanent error gets the file moved aside, so that later passes do not meet it again.
        // After another error the file stays for the next pass.
        if (IsPermanentError(queue.error)) MoveFileToExt(queue_.Path(), RCSSetup::FileBackupExt);
        return;
    }
    std::list<XmlElement>& elements = queue.root->Children();
    if (elements.empty()) return;

    std::vector<EmailMsg> finished;
    // An exception ends the loop but not the method. Messages finished before it are already out
    // of the list, and the save below must record that, or they would be sent again. The one that
    // threw stays.
    try {
        for (auto element = elements.begin(); element != elements.end();) {
            std::optional<EmailMsg> message = GetMessageA(*element);
            element = message ? elements.erase(element) : std::next(element);
            if (message) finished.push_back(std::move(*message));
        }
    } catch (const std::exception& error) {
        TraceAssertion(error.what());
    } catch (...) {
        TraceAssertion();
    }
    // Until the queue is saved its messages may be sent again, and then need their attachments.
    if (!Verify(queue_.Save(*queue.root))) return;
    for (const EmailMsg& message : finished) DeleteAttachments(message);
}

std::optional<EmailMsg> EmailBase::GetMessageA(XmlElement& element) {
    if (element.Name() != MessageFile::MessageTag) return std::nullopt;
    EmailMsg message = MessageFile::GetMessageData(element);
    if (Send(message)) return message;
    // With a `maxRetry` of 3 the count goes 0, 1, 2, 3 and back to 0. The attempt made at 3 is the
    // one at which `CallErrorCode` may ask the user, so a message that is kept starts a new round.
    MessageFile::SetSendRetry(element, message.sendRetry >= settings_.maxRetry ? 0 : message.sendRetry + 1);
    return std::nullopt;
}

std::vector<std::string> EmailBase::UsersOf(std::string_view name, const UserGroup& group) {
    if (name != UserGroup::All) return group.GetUserList();
    std::vector<std::string> everybody;
    for (const auto& [user, data] : RCSSetup::TheSetup().users) everybody.push_back(user);
    return everybody;
}

std::vector<std::string> EmailBase::AttachedFiles(const EmailMsg& message) {
    std::vector<std::string> paths;
    for (const std::string& path : message.attachments) {
        // The folder comes without the final backslash that `GetAttchPath` has. Paths that pass
        // here are read into mails and later deleted by force.
        const auto [folder, name] = SplitPath(ToBackslashes(path));
        if (IsSamePath(folder + '\\', GetAttchPath()) && files::IsFile(path)) paths.push_back(path);
    }
    return paths;
}

void EmailBase::DeleteAttachments(const EmailMsg& message) {
    for (const std::string& path : AttachedFiles(message)) ForceDeleteFile(path);
}

}  // namespace orvane
