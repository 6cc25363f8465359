/*
 * Calls `Read` on the state mail, and before it on the action mail if the setup is multi-user.
 */
#include "orvcore/notify/EmailAction.h"
#include "orvcore/notify/EmailState.h"
#include "orvcore/setup/RcsSetup.h"

namespace orvane {

void RCSSetup::SendProjectNotificationEmails() {
    if (TheSetup().IsMultiUser()) EmailAction().Read();
    EmailState().Read();
}

}  // namespace orvane
