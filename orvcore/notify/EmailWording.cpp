// What a mail says.

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include <fmt/format.h>

#include "orvcore/notify/EmailBase.h"
#include "orvcore/util/text/MailTexts.h"
#include "platform/Dates.h"
#include "platform/HostPath.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {

// Looks the code up in the table; one that is not there gets the text for unknown codes.
std::string_view EmailBase::GetStatusErrorMsg(int code) {
    const auto* status = std::ranges::find(Text::MailStatusTexts, code, &Text::MailStatusText::code);
    return (status == std::end(Text::MailStatusTexts) ? Text::MailStatusUnknown : status->text).text;
}

// An action `State changed to 'Done'` in project `Demo` gives `Orvane State changed to 'Done' -
// Project: Demo`.
std::string EmailBase::FormatSubject(const EmailMsg& message) {
    return message.isTest ? "Orvane Test Mail" : Concat("Orvane ", message.action, " - Project: ", message.projectName);
}

std::string EmailBase::FormatBody(const EmailMsg& message) {
    if (message.isTest) return Format(Text::TestMailBody);

    std::string body = Format(Text::NotificationBody, message.projectName, message.action, DisplayDate(message.time),
                              FormatTimeZone());
    for (const std::string& item : message.fileNames) body += DisplayPath(item) + "\r\n";
    // The blank line closes the file list even when no description follows.
    body += "\r\n";
    // Not by `Format`, which would rewrite a description that begins like a path.
    if (!message.description.empty()) body += ReplaceAll(Text::NotificationDescription.text, "%s", message.description);
    return body;
}

// The bias is taken as seconds, negative where local time is ahead: -7200 gives `(+0200)` and
// 18000 gives `(-0500)`. The absolute value keeps a second sign out of the text.
std::string EmailBase::FormatTimeZone() {
    constexpr int SecondsPerHour = 3600;
    const int bias = GetZoneBias();
    return fmt::format("({}{:02}00)", bias < 0 ? '+' : '-', std::abs(bias) / SecondsPerHour);
}

}  // namespace orvane
