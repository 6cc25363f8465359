#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/net/MailFormat.h"

namespace orvane::net {

/// How far a mail came. People see the numbers.
enum class SmtpResult {
    Sent = 0,
    UnknownHost = 1,
    NoConnection = 2,
    GreetingRefused = 3,
    NoReply = 11,
    InvalidAddress = 12,    ///< Nothing was sent to anybody.
    NotAccepted = 13,       ///< The sender was refused, or the message at its end.
    RecipientRefused = 14,  ///< All the other recipients have the mail.
    DataRefused = 15,
    SendFailed = 16,
};

struct SmtpClient {
    /// One transaction for each recipient, in order. Every failure but a refused recipient ends the call.
    SmtpResult Send(const Mail& mail) const;

    std::string server;  ///< A name or address; ":port" after it takes the place of port 25.
    std::string domain;  ///< What the client calls itself in its greeting.
    /// Gets each line of the dialogue, but not the mail itself. Without it they go to the function trace.
    std::function<void(std::string_view line)> trace;
};

}  // namespace orvane::net
