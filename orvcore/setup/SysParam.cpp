#include "orvcore/setup/SysParam.h"

#include <optional>
#include <type_traits>
#include <variant>

#include "orvcore/setup/BuildSettings.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/XmlParam.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view FileName = "SysParam.stp";
constexpr std::string_view CachePathKey = "cachePath";
constexpr std::string_view OldCacheValue = "CacheDir";

using Override = SysParam::Override;

struct Field {
    std::string_view key;
    std::variant<bool SysParam::*, int SysParam::*, ColorRef SysParam::*, std::string SysParam::*> member;
    std::optional<Override> override;  ///< None for a value that only the shared file gives.
};

/// In the order of the files.
constexpr Field Fields[] = {
    {"rcsSuffix", &SysParam::rcsSuffix, {}},
    {"hideProjects", &SysParam::hideProjects, {}},
    {"maxExtLen", &SysParam::maxExtLen, {}},
    {"displayIcon", &SysParam::displayIcon, Override::DisplayIcon},
    {"loadOnStartup", &SysParam::loadOnStartup, Override::LoadOnStartup},
    {"orvaneSrvTo", &SysParam::orvaneSrvTo, Override::OrvaneSrvTo},
    {"displayIgnoredExt", &SysParam::displayIgnoredExt, Override::DisplayIgnoredExt},
    {"sortByStatusOnDocExp", &SysParam::sortByStatusOnDocExp, Override::SortByStatusOnDocExp},
    {"clrFgNormal", &SysParam::clrFgNormal, Override::ClrFgNormal},
    {"clrBgNormal", &SysParam::clrBgNormal, Override::ClrBgNormal},
    {"clrFgAlert", &SysParam::clrFgAlert, Override::ClrFgAlert},
    {"clrBgAlert", &SysParam::clrBgAlert, Override::ClrBgAlert},
    {"clrFgAction", &SysParam::clrFgAction, Override::ClrFgAction},
    {"clrBgAction", &SysParam::clrBgAction, Override::ClrBgAction},
    {"explorerItgr", &SysParam::explorerItgr, Override::ExplorerItgr},
    {"msWordItgr", &SysParam::msWordItgr, Override::MsWordItgr},
    {"msExcelItgr", &SysParam::msExcelItgr, Override::MsExcelItgr},
    {"OOoItgr", &SysParam::OOoItgr, Override::OOoItgr},
    {"sccItgr", &SysParam::sccItgr, Override::SccItgr},
    {"checkUpgrades", &SysParam::checkUpgrades, Override::CheckUpgrades},
    {"smtpServer", &SysParam::smtpServer, Override::SmtpServer},
    {"downloadUrl", &SysParam::downloadUrl, Override::DownloadUrl},
};

/// The type in which the file holds a value.
template <class Value>
using Stored = std::conditional_t<std::is_same_v<Value, std::string>, std::string, int>;

bool ReadField(const XMLParam& file, const Field& field, SysParam& params) {
    return std::visit(
        [&]<class Value>(Value SysParam::*member) {
            Stored<Value> stored{};
            if (!file.GetField(field.key, stored)) return false;
            params.*member = static_cast<Value>(stored);
            return true;
        },
        field.member);
}

void WriteField(XMLParam& file, const Field& field, const SysParam& params) {
    std::visit([&]<class Value>(
                   Value SysParam::*member) { file.SetField(field.key, static_cast<Stored<Value>>(params.*member)); },
               field.member);
}

std::string WithFinalBackslash(std::string_view folder) {
    return Concat(folder, folder.empty() || folder.ends_with('\\') ? "" : "\\");
}

std::string ChooseCacheFolder(const std::string& usersChoice) {
    const RegKey machine = ProductKey(Hive::Machine);
    if (std::string forced = machine.GetString("ExternalUserRoot"); !forced.empty()) {
        files::CreateDirectory(forced);
        return forced;
    }
    if (!usersChoice.empty() && RCSSetup::ValidateCacheDir(usersChoice, false)) return usersChoice;

    std::string folder = machine.GetString(OldCacheValue);
    if (folder.empty()) folder = RCSSetup::GetLocalDataPath() + "Cache\\";
    if (RCSSetup::ValidateCacheDir(folder, false)) return folder;

    folder = RCSSetup::TheSetup().programBase + "\\Cache\\";
    files::CreateDirectory(folder);
    return folder;
}

}  // namespace

SysParam::SysParam(bool reset) {
    if (!reset) return;
    rcsSuffix = ",v";
    downloadUrl = DefaultDownloadUrl;
    localFile = GetFileName(true);
    sharedFile = GetFileName(false);
}

void SysParam::Reset() {
    *this = SysParam();
}

std::chrono::seconds SysParam::ServerPatience() const {
    return std::chrono::seconds(orvaneSrvTo >= 1 ? orvaneSrvTo : SysParam(false).orvaneSrvTo);
}

std::string SysParam::GetFileName(bool local) {
    if (local) return Concat(RCSSetup::GetDataPath(), FileName);
    const std::string master = RCSSetup::GetSetupFileName();
    return master.empty() ? "" : Concat(GetFolderOfPath(master), "\\", FileName);
}

void SysParam::GetParams(bool verify, bool sharedOnly, bool reset) {
    if (reset) Reset();
    LoadValues(sharedFile, false);
    if (!sharedOnly) {
        LoadValues(localFile, true);
        cachePath = WithFinalBackslash(ChooseCacheFolder(cachePath));
    }
    if (verify) VerifyParams();
}

void SysParam::LoadValues(std::string_view file, bool isLocal) {
    XMLParam values;
    if (file.empty() || !values.Open(file, XMLParam::Mode::Read)) return;
    if (isLocal) values.GetField(CachePathKey, cachePath);
    for (const Field& field : Fields) {
        if (isLocal && !field.override) continue;
        if (ReadField(values, field, *this) && isLocal) localMask.Set(*field.override);
    }
}

bool SysParam::SaveParams(bool shared, bool verify) {
    if (verify) VerifyParams();
    const std::string& file = shared ? sharedFile : localFile;
    XMLParam values;
    if (file.empty() || !values.Open(file, XMLParam::Mode::Write)) return false;

    if (!shared) {
        cachePath = WithFinalBackslash(cachePath);
        values.SetField(CachePathKey, cachePath);
    }
    for (const Field& field : Fields) {
        if (shared || (field.override && localMask.Has(*field.override))) WriteField(values, field, *this);
    }
    if (!values.Close()) return false;
    if (!shared) ProductKey(Hive::Machine).DeleteValue(OldCacheValue);
    return true;
}

}  // namespace orvane
