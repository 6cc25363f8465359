#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// A project's shadow folder, which receives a reference copy of every archived file.
struct RefFolderPrm {
    enum class Mode { WindowsFolder = 3, Ftp = 4 };

    Mode RefFolderMode = Mode::WindowsFolder;
    /// A path, or on an FTP server: host, user, scrambled password and folder, separated by TABs. Empty for none.
    std::string RefFolder;
    bool RefFolderUnixMode = false;  ///< Copies of text files get UNIX line ends.

    struct FtpParams {
        std::string host;
        std::string user;
        std::string password;  ///< Unscrambled; empty when this workstation cannot unscramble it.
        std::string folder;
    };
    FtpParams GetFtpParams() const { return ParseRefFolderSpec(RefFolder); }
    /// Fields that `entry` lacks stay empty. The folder runs to the end, TABs included.
    static FtpParams ParseRefFolderSpec(std::string_view entry);
    /// The entry that ParseRefFolderSpec reads.
    static std::string MakeRefFolderSpec(const FtpParams& params);

    bool operator==(const RefFolderPrm&) const = default;
};

}  // namespace orvane
