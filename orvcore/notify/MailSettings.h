#pragma once

#include <string>

namespace orvane {

/// What delivery takes from the product's registry keys. The SMTP server is a system parameter.
struct MailSettings {
    /// Reads the values.
    MailSettings();

    // The user's.
    bool extendedEmailAddr;  ///< "ExtendedEmailAddr": addresses carry display names.
    int maxRetry;            ///< "MaxRetry": failed attempts before the user is asked.

    // The machine's. A host may be followed by ":port".
    std::string heloDomain;      ///< "MailHeloDomain".
    std::string fallbackSender;  ///< "MailFallbackSender": for receipts, and for a user without an address.
    std::string relaySite;       ///< "MailRelaySite". Without one, nothing goes to a relay.
    std::string relayFtpServer;  ///< "MailRelayFtpServer". Without one, relayed mail has no attachments.
};

}  // namespace orvane
