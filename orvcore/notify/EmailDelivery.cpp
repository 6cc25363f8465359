// Delivery over SMTP, the receipt for what could not be delivered, and the test of the mail settings.

#include <algorithm>
#include <utility>

#include "orvcore/notify/EmailBase.h"
#include "orvcore/projects/ProjectData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/MailTexts.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/ViewFileButton.h"
#include "platform/net/SmtpClient.h"

namespace orvane {
namespace {

constexpr int RecipientRefused = static_cast<int>(net::SmtpResult::RecipientRefused);

std::string MailError(int code) {
    return Concat("Mail error: ", EmailBase::GetStatusErrorMsg(code));
}

/// Empty when there is none, or one with a line break, which could carry commands to the server.
std::string AddressOf(const UserData& user) {
    return user.GetEmail().find_first_of("\r\n") == std::string::npos ? std::string(Trim(user.GetEmail())) : "";
}

const std::string& DisplayNameOf(const UserData& user) {
    return user.GetFullName().empty() ? user.GetUserNameA() : user.GetFullName();
}

std::vector<net::MailAttachment> ReadAttachments(const std::vector<std::string>& paths) {
    std::vector<net::MailAttachment> attachments;
    for (const std::string& path : paths) {
        std::optional<std::string> content = files::Read(path);
        // A file that cannot be read is left out, and the mail goes without it.
        if (content) attachments.push_back({GetNameOfPath(path), "text/html", std::move(*content)});
    }
    return attachments;
}

}  // namespace

bool EmailBase::UsesRelay() {
    return RCSSetup::TheSetup().sysParam.smtpServer.empty();
}

bool EmailBase::DoSendMsg(const EmailMsg& message, const Recipients& recipients) const {
    const TraceFunction trace("EmailBase::DoSendMsg");
    TraceEvent("fileNames", Join(message.fileNames, "&"));
    // With nobody to write to, the message counts as done with and leaves the queue.
    if (recipients.empty()) return true;

    TraceEvent("useASP", UsesRelay() ? "1" : "0");
    const Attempt attempt = UsesRelay() ? SendAspMail(message, recipients) : SendMail(message, recipients);
    // `SendMail` records no mail error for a message that stays queued. The receipt then has just
    // the users without an address to name, and is not sent if there are none.
    if (!attempt.done || attempt.lost) SendErrorReceipt(message, attempt.errors);
    return attempt.done;
}

EmailBase::Attempt EmailBase::SendMail(const EmailMsg& message, const Recipients& recipients,
                                       const SmtpTrace& trace) const {
    const Audience audience = Divide(message, recipients, settings_.extendedEmailAddr);
    Attempt attempt;
    for (const std::string& user : audience.unreachable) attempt.errors.push_back(Format(Text::NoEmailAddress, user));

    net::Mail mail{GetSenderData(), audience.plain, FormatSubject(message), FormatBody(message), {}};
    // The setting governs names on both sides: `Divide` has already left out those of the
    // recipients.
    if (!settings_.extendedEmailAddr) mail.from.name.clear();
    std::vector<int> codes;
    if (!mail.to.empty()) codes.push_back(SendMsg(mail, trace));
    if (!audience.withAttachments.empty()) {
        // The same mail is used again for the second group. The plain send must come first, since
        // from here on the mail carries the attachments.
        mail.to = audience.withAttachments;
        mail.attachments = ReadAttachments(AttachedFiles(message));
        codes.push_back(SendMsg(mail, trace));
    }
    // Nobody could be reached, so `done` keeps its default of true and the message leaves the
    // queue. The error code stays `NotAttempted`.
    if (codes.empty()) return attempt;

    // After two sends this is the code of the second, the one with attachments.
    attempt.errorCode = codes.back();
    // A test is done after one attempt. `CallErrorCode` is not even called for it, so no question
    // about the queue appears.
    attempt.done = message.isTest || CallErrorCode(codes, message.sendRetry);
    // If the plain send succeeds and the other fails, the message is done, the second code becomes
    // an error and `lost` is set. If both fail and a retry follows, nothing is recorded yet.
    for (const int code : codes) {
        if (!attempt.done || code == Success) continue;
        attempt.errors.push_back(MailError(code));
        attempt.lost = true;
    }
    return attempt;
}

int EmailBase::SendMsg(const net::Mail& mail, const SmtpTrace& trace) const {
    const net::SmtpClient client{RCSSetup::TheSetup().sysParam.smtpServer, settings_.heloDomain, trace};
    return static_cast<int>(client.Send(mail));
}

// `codes` must not be empty, because the question quotes the last one; `SendMail` returns before
// this call when nothing was sent.
bool EmailBase::CallErrorCode(const std::vector<int>& codes, int sendRetry) const {
    // Another attempt would mail somebody twice, or be refused again.
    if (std::ranges::any_of(codes, [](int code) { return code == Success || code == RecipientRefused; })) return true;
    if (sendRetry < settings_.maxRetry) return false;
    // Asks whether to keep the message, hence the negation: a yes means that it is not done with,
    // and `GetMessageA` then sets its count back to 0.
    return !Message(Severity::Warning, Text::KeepMailQueued, MailError(codes.back())).Silenceable().YesIsSafe().Ask();
}

void EmailBase::SendErrorReceipt(const EmailMsg& message, const std::vector<std::string>& errors) const {
    const TraceFunction trace("EmailBase::SendErrorReceipt");
    if (errors.empty()) return;
    std::string text = Format(Text::ReceiptReasons);
    for (const std::string& error : errors) text += Concat("- ", error, "\n");
    TraceEvent("Error", text);
    // Without an SMTP server the receipt ends as a trace entry, since `SendMsg` needs one.
    if (UsesRelay()) return;

    std::vector<net::Mailbox> to;
    const auto add = [&to](std::string_view user) {
        if (const std::optional<net::Mailbox> mailbox = GetRecipientData(user, false)) to.push_back(*mailbox);
    };
    if (const UserGroup* admins = ProjectData::GetProject(message.projectName).prm.FindGroup(UserGroup::Admin)) {
        std::ranges::for_each(admins->GetUserList(), add);
    }
    // The current user stands in when the project has no administrators' group or nobody in it has
    // an address. If that fails too, the text is shown on the screen.
    if (to.empty()) add(RCSSetup::TheSetup().currentUser);
    if (to.empty()) return ShowError(text);

    text += Concat("\n\n", Text::ReceiptMessageBody.text, FormatBody(message));
    // The result is not looked at: a receipt that fails is neither queued nor followed by another
    // receipt. Its sender is the fallback address, without a name.
    SendMsg({{settings_.fallbackSender, {}}, to, Format(Text::ReceiptSubject), text, {}});
}

net::Mailbox EmailBase::GetSenderData() const {
    const RCSSetup& setup = RCSSetup::TheSetup();
    net::Mailbox sender;
    if (const UserData* user = Lookup(setup.users, setup.currentUser))
        sender = {AddressOf(*user), DisplayNameOf(*user)};
    // A known user without an address keeps the display name and gets the fallback address. An
    // unknown current user gets that address with no name.
    if (sender.address.empty()) sender.address = settings_.fallbackSender;
    return sender;
}

std::optional<net::Mailbox> EmailBase::GetRecipientData(std::string_view user, bool extended) {
    const UserData* data = Lookup(RCSSetup::TheSetup().users, user);
    // An unknown user and one without an address look the same to the caller, and `Divide` counts
    // both as unreachable.
    if (!data || AddressOf(*data).empty()) return std::nullopt;
    return net::Mailbox{AddressOf(*data), extended ? DisplayNameOf(*data) : ""};
}

EmailBase::Audience EmailBase::Divide(const EmailMsg& message, const Recipients& recipients, bool extended) {
    Audience audience;
    for (const auto& [user, wantsAttachments] : recipients) {
        if (const std::optional<net::Mailbox> mailbox = GetRecipientData(user, extended)) {
            // When the message names no attachments, everybody goes into the plain group and one
            // send is enough. The names are tested here, not the files, so a report that has
            // vanished does not move anybody.
            const bool attach = wantsAttachments && !message.attachments.empty();
            (attach ? audience.withAttachments : audience.plain).push_back(*mailbox);
        } else {
            audience.unreachable.push_back(user);
        }
    }
    return audience;
}

// Calls the sending methods directly instead of `DoSendMsg`, because it needs the error code and
// the SMTP dialogue, and a failed test should bring no receipt.
bool EmailBase::TestMail(std::string_view user) const {
    EmailMsg message;
    message.projectName = message.description = "-";
    message.fileNames = {"-"};
    message.action = "Email Test";
    message.time = Now();
    message.userName = RCSSetup::TheSetup().currentUser;
    message.isTest = true;
    const Recipients recipients{{std::string(user), false}};

    std::string dialogue;
    // The lambda ends the wait cursor before the message box opens. A user without an address
    // gives `NotAttempted`, which is shown as a failure.
    const int code = [&] {
        const SysWaitCursor busy;
        if (UsesRelay()) return SendAspMail(message, recipients).errorCode;
        return SendMail(message, recipients, [&](std::string_view line) { dialogue += Concat(line, "\n"); }).errorCode;
    }();
    const std::string status = Concat("(", std::to_string(code), ") ", GetStatusErrorMsg(code));
    Message(code == Success ? Severity::Information : Severity::Error, Text::EmailTestPerformed, status).Show();
    // The relay fills no `dialogue`, so there is no log to offer.
    if (UsesRelay()) return code == Success;

    const std::string log = GetLogPath() + "MailLog.txt";
    // Deleted before the outcome is looked at, so that the log of an earlier failure does not
    // remain after a success.
    ForceDeleteFile(log);
    if (code == Success) return true;
    // The offer is made only if the log was written. True is returned for the mail alone, so
    // viewing the log changes nothing in the result.
    if (files::WriteText(log, Concat(dialogue, "Msg: ", status, "\n")) && Ask(Text::OfferMailLog, log)) {
        ViewFileButton(log).DoAction();
    }
    return false;
}

}  // namespace orvane
