// Delivery through the web relay: a form for each kind of recipient, with the attachments uploaded beforehand.

#include "orvcore/notify/EmailBase.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/MailTexts.h"
#include "platform/Dates.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/net/FtpClient.h"
#include "platform/net/HttpForm.h"

namespace orvane {
namespace {

// Both are appended straight to `relaySite`, so each begins with a slash.
constexpr std::string_view Page = "/asp/SiteInc/SendMessageRcs.asp";
constexpr std::string_view GermanPage = "/asp/SiteInc/SendMessageRcsDe.asp";
// Carries its own colon, as it is appended to a server name that has none.
constexpr std::string_view FtpPort = ":2121";

}  // namespace

// Whatever `DoSendAspMail` throws ends here as an attempt with the code `Exception`, so a caller
// need only look at the result.
EmailBase::Attempt EmailBase::SendAspMail(const EmailMsg& message, const Recipients& recipients) const {
    try {
        return DoSendAspMail(message, recipients);
    } catch (...) {
        TraceAssertion();
        return {.done = false, .lost = false, .errorCode = Exception, .errors = {}};
    }
}

EmailBase::Attempt EmailBase::DoSendAspMail(const EmailMsg& message, const Recipients& recipients) const {
    const Audience audience = Divide(message, recipients, false);
    Attempt attempt;
    // With nobody to mail, the attempt goes back as it was made, before a missing relay site could
    // count as an error.
    if (audience.plain.empty() && audience.withAttachments.empty()) return attempt;

    // Replaces the code only while it is not `Success`. Once one post has succeeded, a later
    // failure leaves that code standing.
    const auto note = [&attempt](int code) {
        if (attempt.errorCode != Success) attempt.errorCode = code;
    };
    if (settings_.relaySite.empty()) {
        note(static_cast<int>(net::WebError::BadUrl));
    } else {
        if (!audience.withAttachments.empty()) {
            // The upload is an argument of the post, so it has ended before the form goes out, and
            // the form names just the files that arrived.
            note(PostToRelay(message, audience.withAttachments, UploadAttachments(AttachedFiles(message))));
        }
        if (!audience.plain.empty()) note(PostToRelay(message, audience.plain, {}));
    }
    attempt.done = attempt.errorCode == Success;
    return attempt;
}

int EmailBase::PostToRelay(const EmailMsg& message, const std::vector<net::Mailbox>& to,
                           const std::vector<std::string>& uploads) const {
    std::vector<std::string> addresses;
    addresses.reserve(to.size());
    for (const net::Mailbox& mailbox : to) addresses.push_back(mailbox.address);
    std::vector<std::string> items;
    for (const std::string& item : message.fileNames) items.push_back(DisplayPath(item));
    const net::Mailbox sender = GetSenderData();
    const net::FormField fields[] = {
        {"rcsTo", Join(addresses, ", ")},
        {"rcsFrom", sender.address},
        {"rcsProject", message.projectName},
        {"rcsAction", message.action},
        {"rcsDesc", message.isTest ? Format(Text::PleaseReplyToTestMail) : message.description},
        {"rcsTime", Concat(DisplayDate(message.time), " ", FormatTimeZone())},
        {"rcsFiles", Join(items, ", ")},
        {"rcsUsrName", sender.name},
        {"rcsAttName", Join(uploads, ",")},
    };
    const std::string site = "http://" + settings_.relaySite;
    return net::PostForm(Concat(site, RCSSetup::isGerman ? GermanPage : Page), site, fields);
}

// Gives the names of the files that went up. No server or no connection means none, and a file
// that fails is left out; the form is posted all the same.
std::vector<std::string> EmailBase::UploadAttachments(const std::vector<std::string>& paths) const {
    const std::string& server = settings_.relayFtpServer;
    if (server.empty() || paths.empty()) return {};

    // The relay wants no login, and this is how FTP says so.
    FtpClient ftp;
    // A colon in the setting counts as a port of its own: `relay` becomes `relay:2121`, while
    // `relay:21` stays as it is.
    const FtpLogin login{Concat(server, Contains(server, ":") ? "" : FtpPort), "anonymous", {}, {}};
    if (ftp.Connect(login) != FtpConnectResult::Connected) return {};

    std::vector<std::string> names;
    for (const std::string& path : paths) {
        if (ftp.Send(path, GetNameOfPath(path))) names.push_back(GetNameOfPath(path));
    }
    return names;
}

}  // namespace orvane
