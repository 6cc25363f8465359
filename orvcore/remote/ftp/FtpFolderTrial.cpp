/*
 * Enters or creates the folder, reconnects with it as the module, then sends, fetches, compares
 * and deletes a small file by its bare name to choose the result.
 */
#include "orvcore/remote/ftp/FtpFolderTrial.h"

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/remote/ftp/MyFtpClient.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"

namespace orvane {

FtpFolderTrial TryFtpFolder(MyFTPClient& client, std::string_view folder) {
    constexpr std::string_view TestFile = "ftpTest.txt";
    const std::string module = Concat("/", TrimLeft(ToSlashes(folder), "/"));
    if (!client.ChDir(module) && !client.MkDir(module)) return FtpFolderTrial::NoAccess;

    const Scratch local = Scratch::NewFolder("ftp", RCSFile::TempPath);
    const std::string sent = local / TestFile;
    const std::string received = sent + ".rx";
    // Where the workstation cannot write its own test file, nothing was learned about the server,
    // so the folder gets no bad mark.
    if (!files::Write(sent, "test")) return FtpFolderTrial::Usable;

    client.SetModule(module);
    const bool arrived = client.DoConnect(true) && client.SendFile(sent, TestFile);
    const bool cameBack = arrived && client.ReceiveFile(TestFile, received) && files::SameContent(sent, received);
    // Tried even after a failed read-back, since the file may have arrived.
    const bool removed = client.IsConnected() && client.DeleteFileA(TestFile);
    if (!cameBack) return FtpFolderTrial::CannotWrite;
    return removed ? FtpFolderTrial::Usable : FtpFolderTrial::CannotRemove;
}

}  // namespace orvane
