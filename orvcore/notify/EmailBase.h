#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvcore/notify/EmailMsg.h"
#include "orvcore/notify/MailSettings.h"
#include "orvcore/notify/MessageFile.h"
#include "orvcore/notify/MessageLock.h"
#include "orvcore/util/CStrMap.h"
#include "platform/net/MailFormat.h"

namespace orvane {

class ProjectData;
class UserGroup;

/// One of the user's mail queues. Notifications wait there until a pass has delivered them: to the SMTP server of the
/// system parameters or, without one, to the web relay.
class EmailBase {
public:
    virtual ~EmailBase() = default;

    /// One pass: tries each message once, and removes those that are done with. It does nothing while another thread
    /// or process has the queue, and never throws.
    void Read();

    /// Mails `user` at once and shows the outcome. True when the mail went out.
    bool TestMail(std::string_view user) const;

    /// Appends to the project's event log. False also for a project on a server, which has none here.
    static bool WriteLog(const ProjectData& project, const EmailMsg& message);

    const std::string& GetLogFile() const { return queue_.Path(); }
    /// The folders of the queues and of what their messages attach, each with a final backslash.
    static std::string GetLogPath();
    static std::string GetAttchPath();

    static std::string_view GetStatusErrorMsg(int code);
    static std::string FormatSubject(const EmailMsg& message);
    static std::string FormatBody(const EmailMsg& message);
    /// "(+0100)", in whole hours.
    static std::string FormatTimeZone();

protected:
    /// By user name: whether that user gets the attachments.
    using Recipients = CStrMap<bool>;

    /// `name` is that of the queue's file.
    EmailBase(std::string_view name, MessageLock::Guard& guard);

    /// Chooses the recipients and calls `DoSendMsg`. True when the message is done with: delivered or dropped.
    virtual bool Send(EmailMsg& message) = 0;
    bool DoSendMsg(const EmailMsg& message, const Recipients& recipients) const;
    /// The group's members; for "Everyone", all users of the setup.
    static std::vector<std::string> UsersOf(std::string_view name, const UserGroup& group);

    MessageLock LockForWriting() const { return {guard_, queue_.Path(), MessageLock::Patience::TenPauses}; }
    /// The caller holds the lock. A message without files is not queued, which is no failure.
    bool WriteMessage(const EmailMsg& message) const;
    /// The message's attachments that exist and lie in `GetAttchPath`. No queue can name any other file.
    static std::vector<std::string> AttachedFiles(const EmailMsg& message);
    static void DeleteAttachments(const EmailMsg& message);

private:
    /// Beside these, a code is a `net::SmtpResult`, a `net::WebError` or an HTTP status.
    enum Code { Exception = -2, NotAttempted = -1, Success = 0 };

    using SmtpTrace = std::function<void(std::string_view line)>;

    /// How one attempt at a message ended.
    struct Attempt {
        bool done = true;   ///< The message leaves the queue.
        bool lost = false;  ///< It does so although a send failed.
        int errorCode = NotAttempted;
        std::vector<std::string> errors;
    };

    struct Audience {
        std::vector<net::Mailbox> plain;
        std::vector<net::Mailbox> withAttachments;
        std::vector<std::string> unreachable;  ///< Users without an address.
    };

    void ReadMessages();
    /// Sends one stored message, or counts the failure in it. Gives the message when it is done with.
    std::optional<EmailMsg> GetMessageA(XmlElement& element);

    // EmailDelivery.cpp
    static bool UsesRelay();
    Attempt SendMail(const EmailMsg& message, const Recipients& recipients, const SmtpTrace& trace = {}) const;
    int SendMsg(const net::Mail& mail, const SmtpTrace& trace = {}) const;
    /// Whether a message whose sends ended with these codes is done with. It may ask the user.
    bool CallErrorCode(const std::vector<int>& codes, int sendRetry) const;
    void SendErrorReceipt(const EmailMsg& message, const std::vector<std::string>& errors) const;
    net::Mailbox GetSenderData() const;
    static std::optional<net::Mailbox> GetRecipientData(std::string_view user, bool extended);
    static Audience Divide(const EmailMsg& message, const Recipients& recipients, bool extended);

    // EmailRelay.cpp
    Attempt SendAspMail(const EmailMsg& message, const Recipients& recipients) const;
    Attempt DoSendAspMail(const EmailMsg& message, const Recipients& recipients) const;
    int PostToRelay(const EmailMsg& message, const std::vector<net::Mailbox>& to,
                    const std::vector<std::string>& uploads) const;
    /// The names of the files that reached the relay.
    std::vector<std::string> UploadAttachments(const std::vector<std::string>& paths) const;

    MessageFile queue_;
    MessageLock::Guard& guard_;
    MailSettings settings_;
};

}  // namespace orvane
