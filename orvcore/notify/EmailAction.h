#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/notify/EmailBase.h"
#include "orvcore/projects/UserGroup.h"

namespace orvane {

class RCSFile;

/// The queue of notifications about what was done to files.
class EmailAction : public EmailBase {
public:
    EmailAction() : EmailBase("mailLog.xml", MessageLock::actionMsgLock) {}

    /// For a host to call when an action has succeeded, with files of one project. Queues a notification and logs the
    /// event, each if the project asks for it. False when either could not be written, and without a file or project.
    bool Write(std::span<RCSFile* const> files, UserGroup::GroupNotification action, std::string_view description);

private:
    bool Send(EmailMsg& message) override;

    /// Queues the message, adding a report on each of `changed` if `notifier` asks for that.
    bool DoWrite(EmailMsg& message, std::span<RCSFile* const> changed, const ProjectData& notifier) const;
    /// Lists the files in the message, and gives those that it listed.
    static std::vector<RCSFile*> PrepareFileList(EmailMsg& message, std::span<RCSFile* const> files, bool isCheckIn);
    static void HandleAttachment(const ProjectData& notifier, RCSFile& file, EmailMsg& message);
    /// A free name for a report; empty when its folder cannot be made.
    static std::string GetTempDiff(const RCSFile& file, bool isText);
};

}  // namespace orvane
