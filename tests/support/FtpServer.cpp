/*
 * Runs the FTP peer as a separate process and steers it through files named after its root: tests
 * write refusals and passwords there, and Count reads the log anew at each call.
 */
#include "tests/support/FtpServer.h"

#include <algorithm>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"

namespace orvane::test {

FtpServer::FtpServer() {
    files::CreateDirectory(Path());
    Restart();
}

std::string FtpServer::Path(std::string_view remote) const {
    return folder_.Path(JoinPath("root", remote));
}

void FtpServer::Refuse(std::string_view commands) const {
    Put(Path() + ".refuse", commands);
}

void FtpServer::ChangePassword(std::string_view password) const {
    Put(Path() + ".password", password);
}

int FtpServer::Count(std::string_view prefix) const {
    const std::string log = Content(Path() + ".log");
    return std::ranges::count_if(Lines(log), [&](std::string_view line) { return line.starts_with(prefix); });
}

// The old process must end before the new one can take its port. At first port_ is 0, and the port
// that the process reports is kept for later starts.
void FtpServer::Restart() {
    Stop();
    process_ = std::make_unique<PeerProcess>(
        PeerProcess::PythonCommand("ftp_server.py", {OnHost(Path()), std::to_string(port_)}));
    port_ = process_->Port();
}

}  // namespace orvane::test
