/*
 * Writes a difference report to a file without showing a window, using the engine that fits the
 * record's tool. `CreateDiffReport` first checks that the tool's add-on is installed and then
 * hands the files to one engine. Where no report can be made for the tool, a page with the reason
 * is written to the report's path and the result is false.
 */
#include "orvcore/compare/PimbrelEngine.h"
#include "orvcore/compare/TextlDiffEngine.h"
#include "orvcore/compare/WordDiffEngine.h"
#include "orvcore/compare/XmlDiffEngine.h"
#include "orvcore/setup/ExtensionData.h"

namespace orvane {
namespace {

// Holds views and a reference into the caller's arguments, so it must not outlive the call.
struct ReportFiles {
    std::string_view base;
    std::string_view modified;
    std::string_view report;
    const ReportSides& sides;
};

// Returns false so that a caller can refuse and return in one statement.
bool Refuse(const ReportFiles& files, std::string_view reason) {
    WriteFailurePage(files.report, reason);
    return false;
}

bool RunWithoutWindow(DiffEngine& engine, const ReportFiles& files) {
    // The engine reads its settings while it creates the report, so they are set beforehand.
    engine.noGui = true;
    engine.showNavigation = true;
    engine.sides = files.sides;
    return engine.CreateReport(files.base, files.modified, files.report);
}

bool CreateTextDiffReport(const ReportFiles& files, bool raw, int context) {
    TextlDiffEngine engine;
    engine.rawOutput = raw;
    // Raw output ignores `context`. Otherwise 3 shows three lines around each change, 0 is a valid
    // count, and a negative value leaves the engine's options alone.
    if (context >= 0 && !raw) {
        DiffOptions options = engine.GetOptions();
        options.showLineNumbers = true;
        options.contextLines = context;
        options.contextOnly = true;
        engine.SetOptions(options);
    }
    return RunWithoutWindow(engine, files);
}

bool CreatePimbrelReport(const ReportFiles& files) {
    PimbrelEngine engine;
    return RunWithoutWindow(engine, files);
}

bool CreateXmlDiffReport(const ReportFiles& files) {
    XmlDiffEngine engine;
    return RunWithoutWindow(engine, files);
}

}  // namespace

bool ExtensionData::CreateDiffReport(std::string_view base, std::string_view modified, std::string_view report,
                                     bool raw, int context, const ReportSides& sides) const {
    const ReportFiles files{base, modified, report, sides};
    // Comes before the switch, so the Excel refusal below is seen only where Tavrish is installed.
    if (!DiffToolValid(diffTool, false)) return Refuse(files, "Analysis add-on is not installed");
    switch (diffTool) {
    case DiffToolType::Text: return CreateTextDiffReport(files, raw, context);
    case DiffToolType::Word: {
        WordDiffEngine engine;
        engine.sides = sides;
        return engine.CreateReport(base, modified, report);
    }
    case DiffToolType::Html: return CreatePimbrelReport(files);
    // The failure page is written only after the engine has failed, and the result remains false.
    case DiffToolType::Xml: return CreateXmlDiffReport(files) || Refuse(files, "Unknown Error");
    case DiffToolType::Excel: return Refuse(files, "MS-Excel not supported yet");
    case DiffToolType::OpenOffice: return Refuse(files, "OpenOffice documents not supported yet");
    // Reached by Binary, by the user's own command and by a tool that is not set.
    default: return Refuse(files, "Analysis tool not defined for this type. Please configure at the File types tab.");
    }
}

}  // namespace orvane
