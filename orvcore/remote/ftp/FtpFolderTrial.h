#pragma once

#include <string_view>

namespace orvane {

class MyFTPClient;

enum class FtpFolderTrial { Usable, NoAccess, CannotWrite, CannotRemove };

/// Enters or creates a folder, named from the server's root, and writes, reads back and deletes a file there.
/// `client` is logged in, and has the folder as its module afterwards.
FtpFolderTrial TryFtpFolder(MyFTPClient& client, std::string_view folder);

}  // namespace orvane
