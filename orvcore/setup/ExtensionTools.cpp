// Starting the programs that show differences and merge: the product's, its add-ons', OpenOffice and the user's own.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "orvcore/setup/ExtensionData.h"
#include "orvcore/setup/OpenOffice.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/text/CompareTexts.h"
#include "platform/CommandLine.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

// ---- The user's commands

/// The program and its switches, a word each. A host program has no extension to tell where its name ends, so a
/// command that is no program as a whole is read as a command line.
std::vector<std::string> WordsOf(std::string_view command) {
    const ExtensionData::ProgramAndSwitches parts = ExtensionData::GetAppSwitches(command);
    if (parts.switches.empty() && !ProgramExists(parts.program)) {
        std::vector<std::string> words = SplitCommandLine(command);
        if (!words.empty() && ProgramExists(words.front())) return words;
    }
    std::vector<std::string> words = SplitArguments(parts.switches);
    words.insert(words.begin(), parts.program);
    return words;
}

std::string QuoteIfNeeded(std::string_view word) {
    return word.empty() || word.find_first_of(" \t\"") != word.npos ? QuoteArgument(word) : std::string(word);
}

/// Whatever its name, and with or without `longNames`, each file is one argument.
std::string UserCommandLine(std::string_view command, std::initializer_list<std::string_view> files, bool longNames) {
    const std::vector<std::string> words = WordsOf(command);
    std::string line = Concat("\"", ReplaceAll(words.front(), "\"", ""), "\"");
    for (std::size_t word = 1; word < words.size(); ++word) line += " " + QuoteIfNeeded(words[word]);
    for (const std::string_view file : files) {
        const std::string hostPath = HostArgument(file);
        line += " " + (longNames ? QuoteArgument(hostPath) : QuoteIfNeeded(hostPath));
    }
    return line;
}

bool LaunchUserDiff(std::string_view command, std::string_view first, std::string_view second, bool longNames) {
    const std::string line = UserCommandLine(command, {first, second}, longNames);
    if (StartProgram(CommandFromLine(line))) return true;
    ShowWarning(Text::ExternalCommandFailed, line);
    return false;
}

// ---- OpenOffice

/// OpenOffice decodes the macro's address and then reads the arguments as Basic, where a quote in a string is doubled.
std::string MacroArgument(std::string_view file) {
    return Concat("\"", PercentEncode(ReplaceAll(HostArgument(file), "\"", "\"\""), "/ "), "\"");
}

/// Gives the reason when it fails.
std::optional<std::string> CompareInOpenOffice(std::string_view first, std::string_view second) {
    std::string missing;
    const std::optional<std::string> program = FindOpenOfficeProgram("soffice.exe", missing);
    if (!program) return missing;
    if (!RCSSetup::TheSetup().sysParam.OOoItgr)
        return "OpenOffice integration must be enabled to use the Diff functionality.";

    const std::string macro =
        Concat("macro:///ORVANE.Module1.CompareDocuments(", MacroArgument(second), ",", MacroArgument(first), ")");
    if (RCSSetup::TheSetup().LaunchUtility(Concat("\"", *program, "\" ", QuoteArgument(macro)), true) == 0)
        return std::nullopt;
    return "OpenOffice did not compare the documents.";
}

// ---- The product's programs

constexpr std::string_view OwnDiffProgram = "VHDiff";

bool SuggestReInstallAddOn(AddOn::Id id) {
    if (RCSSetup::IsAddOnInstalled(id)) return true;
    return Ask(Text::InstallSelectedAddOn, AddOn::GetAddOnName(id)) && RCSSetup::InstallAddOn(id);
}

/// The add-on's program, or the product's own when the add-on cannot be had. `unsetPath` stands in for a "ToolPath"
/// that no installer has written.
std::string GetAppPath(std::string_view key, AddOn::Id id, std::string_view unsetPath) {
    if (!SuggestReInstallAddOn(id)) return std::string(OwnDiffProgram);

    const auto toolPath = [&] { return RegKey(Hive::Machine, key).GetString("ToolPath", unsetPath); };
    if (std::string path = toolPath(); !path.empty()) return path;
    if (!Ask(Text::ReinstallAddOn, AddOn::GetAddOnName(id))) {
        RCSSetup::UninstallAddOn(id);
        return std::string(OwnDiffProgram);
    }
    RCSSetup::InstallAddOn(id);
    const std::string path = toolPath();
    return path.empty() ? std::string(OwnDiffProgram) : path;
}

std::string GetPimbrelPath() {
    return GetAppPath("SOFTWARE\\Varnholt\\Pimbrel", AddOn::Id::Pimbrel, OwnDiffProgram);
}

std::string GetTavrishPath() {
    return GetAppPath("SOFTWARE\\Varnholt\\Tavrish", AddOn::Id::Tavrish, "");
}

/// For the kinds of file that both the product's program and the HTML add-on can show.
std::string PreferredProgram() {
    const bool usePimbrel =
        RCSSetup::IsAddOnInstalled(AddOn::Id::Pimbrel) && ProductKey(Hive::User).GetBool("UsePimbrel", true);
    return usePimbrel ? GetPimbrelPath() : std::string(OwnDiffProgram);
}

/// The letters by which the difference programs know what to compare, and what the user may do.
enum class ViewKind : char { Text = 't', Word = 'w', Html = 'h', Xml = 'x', Excel = 'e', Binary = 'b' };
enum class ViewMode : char { Show = '_', Edit = '[', Merge = ']', MergeAndWait = '>' };

struct DiffProgram {
    std::string path;
    ViewKind kind;
};

DiffProgram ProgramFor(DiffToolType tool) {
    switch (tool) {
    case DiffToolType::UserCommand:
    case DiffToolType::Text: return {std::string(OwnDiffProgram), ViewKind::Text};
    case DiffToolType::Word: return {std::string(OwnDiffProgram), ViewKind::Word};
    case DiffToolType::Html: return {GetPimbrelPath(), ViewKind::Html};
    case DiffToolType::Xml: return {GetPimbrelPath(), ViewKind::Xml};
    case DiffToolType::Excel: return {GetTavrishPath(), ViewKind::Excel};
    case DiffToolType::Binary: return {PreferredProgram(), ViewKind::Binary};
    default: TraceAssertion("No difference tool"); return {PreferredProgram(), ViewKind::Text};
    }
}

ViewMode ModeFor(ViewKind kind, bool merge, bool wait, bool editable) {
    if (kind != ViewKind::Text) return ViewMode::Show;
    if (merge) return wait ? ViewMode::MergeAndWait : ViewMode::Merge;
    return editable ? ViewMode::Edit : ViewMode::Show;
}

}  // namespace

ExtensionData::ProgramAndSwitches ExtensionData::GetAppSwitches(std::string_view command) {
    for (const std::string_view extension : {".exe", ".bat", ".com"}) {
        const std::size_t at = FindNoCase(command, extension);
        if (at == command.npos) continue;
        const std::size_t end = at + extension.size();
        if (!command.substr(end).starts_with(' ')) return {std::string(command), ""};
        return {std::string(command.substr(0, end)), std::string(command.substr(end + 1))};
    }
    TraceAssertion("A command without .exe, .bat or .com");
    return {std::string(command), ""};
}

bool ExtensionData::DisplayDiffs(std::string_view first, std::string_view second,
                                 std::optional<std::string_view> firstTitle,
                                 std::optional<std::string_view> secondTitle, RemoveCode remove, bool merge, bool wait,
                                 bool editable, std::optional<std::string_view> workFile) const {
    if (diffTool == DiffToolType::UserCommand && !merge) return LaunchUserDiff(userDiff, first, second, diffLongNames);
    if (diffTool == DiffToolType::OpenOffice) {
        const std::optional<std::string> failure = CompareInOpenOffice(first, second);
        if (failure) ShowError("Diff Failed: " + *failure);
        return !failure;
    }

    const DiffProgram program = ProgramFor(diffTool);
    const std::string request = fmt::format("/`{}{}{}", static_cast<int>(remove), static_cast<char>(program.kind),
                                            static_cast<char>(ModeFor(program.kind, merge, wait, editable)));
    const std::optional<int> status = RCSSetup::TheSetup().LaunchUtility(
        program.path, wait, {request, first, second, firstTitle, secondTitle, workFile});
    return wait && status == 0;
}

bool ExtensionData::DisplayCustomeMerge(std::string_view a, std::string_view b, std::string_view c) const {
    std::string line;
    switch (mergeTool) {
    case MergeToolType::OrderAbc: line = UserCommandLine(userMerge, {a, b, c}, mergeLongNames); break;
    case MergeToolType::OrderBac: line = UserCommandLine(userMerge, {b, a, c}, mergeLongNames); break;
    case MergeToolType::OrderBca: line = UserCommandLine(userMerge, {b, c, a}, mergeLongNames); break;
    default: TraceAssertion("No merge tool"); return false;
    }
    return RCSSetup::CallUtility(line, true).has_value();
}

}  // namespace orvane
