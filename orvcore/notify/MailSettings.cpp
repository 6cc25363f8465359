/*
 * Reads the mail settings once, when the object is made, so a later change in the registry reaches
 * only objects made after it.
 */
#include "orvcore/notify/MailSettings.h"

#include "platform/Registry.h"

namespace orvane {
namespace {

// Used when the user has no `MaxRetry` value.
constexpr int DefaultMaxRetry = 10;

}  // namespace

MailSettings::MailSettings()
    : extendedEmailAddr(ProductKey(Hive::User).GetBool("ExtendedEmailAddr")),
      maxRetry(ProductKey(Hive::User).GetInt("MaxRetry", DefaultMaxRetry)),
      heloDomain(ProductKey(Hive::Machine).GetString("MailHeloDomain", "localhost")),
      fallbackSender(ProductKey(Hive::Machine).GetString("MailFallbackSender", "orvane@localhost")),
      relaySite(ProductKey(Hive::Machine).GetString("MailRelaySite")),
      relayFtpServer(ProductKey(Hive::Machine).GetString("MailRelayFtpServer")) {}

}  // namespace orvane
