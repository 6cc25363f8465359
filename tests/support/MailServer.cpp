/*
 * Runs the mail peer on a port kept across restarts, and collects what it leaves in the inbox
 * folder.
 */
#include "tests/support/MailServer.h"

#include "platform/Files.h"

namespace orvane::test {

std::vector<std::string> MailServer::Take() const {
    std::vector<std::string> arrived;
    for (const files::Entry& entry : files::Find(folder_.Path("inbox"), "*")) {
        const std::string path = folder_.Path("inbox\\" + entry.name);
        arrived.push_back(Content(path));
        // Deleted once read, so that the next call gives only newer mail; the order is that of
        // Find.
        files::Delete(path);
    }
    return arrived;
}

void MailServer::Restart() {
    Stop();
    process_ = std::make_unique<PeerProcess>(PeerProcess::PythonCommand(
        "mail_servers.py", {kind_ == Kind::Smtp ? "smtp" : "relay", folder_.HostPath("inbox"), std::to_string(port_)}));
    port_ = process_->Port();
}

}  // namespace orvane::test
