// The catalogue of add-ons, and what follows from installing or removing one.

#include <fmt/format.h>

#include "orvcore/setup/AddOnMannager.h"
#include "orvcore/setup/HostProgram.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "orvcore/util/text/InstallTexts.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Url.h"

namespace orvane {
namespace {

using enum AddOn::Id;

// Keeps the add-ons in one shared manager and routes installs, upgrades and removals through it.
// InitAddons first describes the packages, then reads the dynamic XML data into the same manager,
// and records the product's own version only if that read succeeds. InstallAddOn and
// UninstallAddOn change the manager, then the file type data, and then report a changed project
// set unless the code already runs in the server program.
void TellServerUnlessInside() {
    if (!HostIsOneOf({ServerProgram})) RCSSetup::PrjSetChanged(true);
}

}  // namespace

AddOnMannager& RCSSetup::GetAddOnMannager() {
    static AddOnMannager manager;
    return manager;
}

// Any failed read, not just a missing file, leads to creating the file and reading it once more.
// True therefore means that the manager has read a file.
bool RCSSetup::InitAddonsDatabase() {
    AddOnMannager& manager = GetAddOnMannager();
    const std::string file = DynamicXmlFileName();
    return manager.ReadDynamicXmlData(file) || (manager.CreatDynamicXmlFile(file) && manager.ReadDynamicXmlData(file));
}

// With a URL as base, createTime is appended in hex: for pimbrel.xml and a createTime of 255 the
// result ends in "/pimbrel.xml?c54ff". Any other base is taken as a folder and gets no query.
std::string RCSSetup::AddonPadRoot(std::string_view file) const {
    const std::string& base = sysParam.downloadUrl;
    return IsUrl(base) ? fmt::format("{}/{}?c54{:x}", base, file, createTime) : Concat(base, "\\", file);
}

void RCSSetup::DescribeAddons() const {
    AddOnMannager& manager = GetAddOnMannager();
    const auto describe = [&](AddOn::Id id, std::string_view package, std::string_view setupProgram,
                              const std::string& folder, std::string_view descriptionFile) {
        manager.SetStaticData(
            id, {.package = Concat(sysParam.downloadUrl, "/", package),
                 .setupProgram = std::string(setupProgram),
                 .installFolder = folder,
                 .infoPage = id == Orvane ? Concat(ProductUrl) : Concat(ProductUrl, "/", AddOn::GetAddOnName(id)),
                 .descriptionFile = AddonPadRoot(descriptionFile)});
    };
    const std::string system = GetProgramDir(true);
    const std::string webRoot = ProductKey(Hive::Machine).GetString(WebrootEntry);

    describe(Orvane, isGerman ? "OrvaneG.ZIP" : "Orvane.ZIP", "Setup.exe", system,
             isGerman ? "OrvaneG.xml" : "Orvane.xml");
    manager.SetSetupPrm(Orvane, Concat("/iR:", repositoryRoot, "P:", programBase));
    describe(Pimbrel, "Pimbrel.zip", "Pimbrel.exe", system, "pimbrel.xml");
    describe(Tavrish, "Tavrish.zip", "Tavrish.exe", system, "tavrish.xml");
    // Lunder has no setup program, and its folder comes from the registry, with C:\Lunder used
    // when that entry is empty.
    describe(Lunder, "Lunder.zip", "", webRoot.empty() ? "C:\\Lunder" : webRoot, "lunder.xml");
}

void RCSSetup::InitAddons() const {
    DescribeAddons();
    AddOnMannager& manager = GetAddOnMannager();
    // Without dynamic data the rest is skipped, SetTools included.
    if (!manager.ReadDynamicXmlData(DynamicXmlFileName())) return;
    manager.SetInstall(Orvane, GetVersion(), createTime);
    if (manager.CheckDynamicData()) {
        SetSetupActiveAddon();
        manager.SetVersion(Orvane, GetVersion());
    }
    ExtensionData::SetTools();
}

void RCSSetup::SetSetupActiveAddon() const {
    if (!InvokedFromIis()) TraceEvent("Active setup", GetAddOnMannager().GetSetupActive());
}

void RCSSetup::UpgradeAddons() const {
    if (!sysParam.checkUpgrades) return;
    // Lunder is described above but is not in this list, so it is not upgraded here.
    for (const AddOn::Id id : {Orvane, Pimbrel, Tavrish, Keldrin}) GetAddOnMannager().UpgradeAddon(id);
}

bool RCSSetup::IsAddOnInstalled(AddOn::Id id) {
    return GetAddOnMannager().IsInstalled(id);
}

bool RCSSetup::InstallAddOn(AddOn::Id id) {
    AddOnMannager& manager = GetAddOnMannager();
    // A failed install returns before the file types are touched and before the server is told.
    if (!manager.Install(id)) {
        ShowInformation(Text::AddOnNotInstalled, AddOn::GetAddOnName(id), static_cast<int>(manager.GetErr()));
        return false;
    }
    ExtensionData::InstallAddOn(id);
    TellServerUnlessInside();
    return true;
}

bool RCSSetup::UninstallAddOn(AddOn::Id id) {
    if (!GetAddOnMannager().UnInstall(id)) return false;
    ExtensionData::UninstallAddOn(id);
    TellServerUnlessInside();
    return true;
}

// True means that the add-on was there already or has just been installed. External users get
// false without being asked.
bool RCSSetup::RecommendAddOnDownload(AddOn::Id id) {
    if (IsAddOnInstalled(id)) return true;
    if (IsExternalUser()) return false;
    if (Verify(id == Keldrin) && !Ask(Text::OfferCvsAddOn)) return false;
    return InstallAddOn(id);
}

}  // namespace orvane
