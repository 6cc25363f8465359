// Which extensions the comparison add-ons serve, and how their records follow an add-on's coming and going.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "orvcore/setup/ExtensionData.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/CompareTexts.h"
#include "platform/Messages.h"
#include "platform/Strings.h"

namespace orvane {
namespace {

// `key` is lower case without a dot. Lookups compare it exactly, so an extension must arrive in
// the same form to be found.
struct ServedExtension {
    std::string_view key;
    DiffToolType tool;
    TextEntry recommendation;
};

// Every tool named here must have an add-on in `AddOnOf`, because `CheckExtTool` dereferences that
// result unchecked.
constexpr ServedExtension ServedExtensions[] = {
    {"html", DiffToolType::Html, Text::RecommendPimbrelForHtml},
    {"htm", DiffToolType::Html, Text::RecommendPimbrelForHtml},
    {"xml", DiffToolType::Xml, Text::RecommendPimbrelForXml},
    {"xls", DiffToolType::Excel, Text::RecommendTavrish},
    {"csv", DiffToolType::Excel, Text::RecommendTavrish},
    {"xlsx", DiffToolType::Excel, Text::RecommendTavrish},
    {"xlsm", DiffToolType::Excel, Text::RecommendTavrish},
    {"xlsb", DiffToolType::Excel, Text::RecommendTavrish},
};

/// Empty for a tool that needs no add-on.
std::optional<AddOn::Id> AddOnOf(DiffToolType tool) {
    if (tool == DiffToolType::Html || tool == DiffToolType::Xml) return AddOn::Id::Pimbrel;
    if (tool == DiffToolType::Excel) return AddOn::Id::Tavrish;
    return std::nullopt;
}

std::vector<ServedExtension> ExtensionsOf(AddOn::Id id) {
    std::vector<ServedExtension> served;
    for (const ServedExtension& extension : ServedExtensions) {
        // An empty optional equals no id, so a tool without an add-on could never match.
        if (AddOnOf(extension.tool) == id) served.push_back(extension);
    }
    return served;
}

/// Only an administrator can give a shared record to an extension that has none.
std::optional<ExtensionData> FindOrShareRecord(std::string_view key) {
    RCSSetup& setup = RCSSetup::TheSetup();
    // An ordinary user gets an empty result for an unknown extension, and callers must then skip
    // it.
    if (std::optional<ExtensionData> known = setup.GetExtData(key); known || !setup.currentUserIsAdmin) return known;

    // The lookup takes a file name rather than a key, hence the dot: "xls" is asked for as ".xls".
    const ExtensionData record = setup.getExtensionData(Concat(".", key));
    ExtensionData::UpdateExt(key, record, true);
    return record;
}

}  // namespace

bool ExtensionData::CheckExtTool(std::string_view extension) const {
    // Only the two general tools are worth replacing. A record that already has a special tool, or
    // the user's own command, is left as it is.
    if (diffTool != DiffToolType::Text && diffTool != DiffToolType::Binary) return false;
    if (!RCSSetup::TheSetup().GetExtData(extension)) return false;

    const auto* served = std::ranges::find(ServedExtensions, extension, &ServedExtension::key);
    // The test against the end comes first, since `served` may be dereferenced only when the
    // extension is in the table.
    if (served == std::end(ServedExtensions) || DiffToolValid(served->tool, false)) return false;
    return Message(Severity::Question, served->recommendation).Silenceable().Ask() &&
           RCSSetup::InstallAddOn(*AddOnOf(served->tool));
}

bool ExtensionData::DiffToolValid(DiffToolType tool, bool showMessage) {
    const std::optional<AddOn::Id> needed = AddOnOf(tool);
    // Tools without an add-on, such as Text or Word, are valid on any workstation.
    if (!needed || RCSSetup::IsAddOnInstalled(*needed)) return true;
    if (showMessage) ShowError(needed == AddOn::Id::Pimbrel ? Text::PimbrelNotInstalled : Text::TavrishNotInstalled);
    return false;
}

// Changes records only; the add-on itself is not installed here. For Tavrish the question lists
// "xls, csv, xlsx, xlsm, xlsb", and a refusal leaves every record untouched.
void ExtensionData::InstallAddOn(AddOn::Id id) {
    const std::vector<ServedExtension> served = ExtensionsOf(id);
    std::vector<std::string> keys;
    keys.reserve(served.size());
    for (const ServedExtension& extension : served) keys.emplace_back(extension.key);
    if (keys.empty() || !Ask(Text::MakeAddOnDefaultTool, AddOn::GetAddOnName(id), Join(keys, ", "))) return;

    for (const ServedExtension& extension : served) {
        std::optional<ExtensionData> record = FindOrShareRecord(extension.key);
        if (!record) continue;
        record->diffTool = extension.tool;
        // The tool goes into the user's override, so a record that was just shared keeps the tool
        // it had before.
        record->SaveLocalSettings(extension.key);
    }
}

void ExtensionData::UninstallAddOn(AddOn::Id id) {
    RCSSetup& setup = RCSSetup::TheSetup();
    for (const ServedExtension& extension : ExtensionsOf(id)) {
        std::optional<ExtensionData> record = setup.GetExtData(extension.key);
        // An extension that has since been given a tool outside this add-on keeps it.
        if (!record || AddOnOf(record->diffTool) != id) continue;
        if (setup.HasLocalData(extension.key)) {
            setup.RemoveLocalExt(extension.key);
        } else {
            // There is no override to drop, so one is written with a tool that needs no add-on:
            // Text in place of Pimbrel, Binary in place of Tavrish.
            record->diffTool = id == AddOn::Id::Pimbrel ? DiffToolType::Text : DiffToolType::Binary;
            record->SaveLocalSettings(extension.key);
        }
    }
}

}  // namespace orvane
