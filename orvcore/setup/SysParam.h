#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvcore/util/FlagField.h"

namespace orvane {

/// A colour as 0x00BBGGRR.
using ColorRef = std::uint32_t;

/// The system parameters of a repository, from two files named "SysParam.stp": the shared one beside the master setup
/// file, and the user's own, which overrides single values. A field's name is its key in the files.
class SysParam {
public:
    /// The values that a user may override, by their bit numbers.
    enum class Override {
        DisplayIcon,
        LoadOnStartup,
        OrvaneSrvTo,
        DisplayIgnoredExt,
        SortByStatusOnDocExp,
        ClrFgNormal,
        ClrBgNormal,
        ClrFgAlert,
        ClrBgAlert,
        ClrFgAction,
        ClrBgAction,
        ExplorerItgr,
        MsWordItgr,
        MsExcelItgr,
        SccItgr,
        CheckUpgrades,
        SmtpServer,
        DownloadUrl,
        OOoItgr,
    };

    /// Belongs to the object, not to its values: a copy starts empty and an assignment keeps the target's.
    struct LocalMask : FlagField<Override> {
        LocalMask() = default;
        // NOLINTNEXTLINE(bugprone-copy-constructor-init,readability-redundant-member-init): nothing is to be copied.
        LocalMask(const LocalMask& /*other*/) : FlagField() {}
        LocalMask& operator=(const LocalMask& /*other*/) { return *this; }
    };

    std::string cachePath;    ///< The user's file only. Ends with a backslash once `GetParams` has resolved it.
    std::string rcsSuffix;    ///< The shared file only.
    std::string smtpServer;   ///< Empty selects the web relay.
    std::string downloadUrl;  ///< Where add-ons are found: an address or a folder.
    bool displayIcon = true;
    bool loadOnStartup = true;
    int maxExtLen = 10;     ///< The shared file only. A longer extension is an ignored type.
    int orvaneSrvTo = 300;  ///< The time-out of the server process.
    bool displayIgnoredExt = false;
    bool sortByStatusOnDocExp = true;
    bool hideProjects = false;  ///< The shared file only. Lists leave out the projects that the user may not read.
    ColorRef clrBgNormal = 0xFFFFFF;
    ColorRef clrBgAlert = 0xFFFFFF;
    ColorRef clrBgAction = 0xFFFFFF;
    ColorRef clrFgNormal = 0x000000;
    ColorRef clrFgAlert = 0x0000FF;
    ColorRef clrFgAction = 0xFF0000;
    bool explorerItgr = true;
    bool msWordItgr = true;
    bool msExcelItgr = true;
    bool OOoItgr = true;
    bool sccItgr = true;
    bool checkUpgrades = true;

    std::string localFile;
    std::string sharedFile;
    LocalMask localMask;  ///< The values that the user's file overrides.

    /// Without `reset` the texts stay empty and the registry is not read.
    explicit SysParam(bool reset = true);

    /// How long a repository's server may say nothing before a command gives it up: `orvaneSrvTo`, which the user's
    /// file can set; a value below one second is the default.
    std::chrono::seconds ServerPatience() const;

    /// Gives every value its default, and looks up where the two files are.
    void Reset();
    /// The path of the user's file or of the shared one; the latter is empty while no repository is registered.
    static std::string GetFileName(bool local);

    /// Reads the shared file and, unless `sharedOnly`, the user's, and settles the cache folder. With `verify`, the
    /// workstation is then brought in line with the desktop switches.
    void GetParams(bool verify, bool sharedOnly, bool reset);
    /// A file that cannot be read, or a key that it lacks, leaves the values as they are.
    void LoadValues(std::string_view file, bool isLocal);
    /// The user's file gets the cache folder and the values of `localMask`.
    bool SaveParams(bool shared, bool verify);

    // Desktop integration. Each switch notes what it applied in a registry value of the user, its mirror.

    static bool EnableIcon(bool on);
    static bool EnableLoadOnStartup(bool on);
    static bool EnableExplorer(bool on);
    static bool EnableSCCIntegration(bool on);
    /// These three can fail, and then say why unless they are `quiet`.
    static bool EnableWordIntegration(bool on, bool quiet);
    static bool EnableExcelIntegration(bool on, bool quiet);
    static bool EnableOOoIntegration(bool on, bool quiet);
    static void DisableAll();
    /// For the set-up program: reloads the parameters and applies every switch afresh.
    void SetupSetParams();
    /// Where the Excel add-in is when it is enabled; empty when Excel has no start-up folder.
    static std::string GetExcelMacroFilePath();

private:
    /// Applies each switch that differs from its mirror. One that cannot be applied is flipped in memory.
    void VerifyParams();
};

}  // namespace orvane
