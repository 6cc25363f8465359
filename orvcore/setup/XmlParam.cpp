/*
 * Keeps named values as child elements of one XML root in memory. Opening to write begins with an
 * empty root, so the file ends up with just the values set since then. The mode given to Open
 * decides whether fields may be read or set, and new values reach the disk only in Close.
 */
#include "orvcore/setup/XmlParam.h"

#include "orvcore/setup/SafeFile.h"
#include "orvcore/setup/SetupXml.h"
#include "orvcore/util/text/SetupTexts.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view RootName = "XML";

}  // namespace

bool XMLParam::Open(std::string_view file, Mode mode) {
    fileName_ = file;
    mode_ = mode;
    unreadable_ = false;
    if (mode == Mode::Write) {
        root_.emplace(RootName);
        return true;
    }

    XmlResult result = SetupXml::ReadXml(file, {.root = RootName});
    // The result is judged while it is still whole, since the next line moves its root out.
    unreadable_ = SetupXml::ReadingOf(result) == SetupXml::Reading::Unreadable;
    root_ = std::move(result.root);
    return root_.has_value();
}

bool XMLParam::GetField(std::string_view name, std::string& value) const {
    if (!Verify(root_.has_value())) return false;
    if (mode_ == Mode::Write) {
        ShowError("File opened in WriteMode: Unable to read");
        return false;
    }
    // An element without attributes counts as missing. The first attribute is taken whatever its
    // name.
    const XmlElement* element = root_->Find(name);
    if (!element || element->Attributes().empty()) return false;
    value = element->AttributeAt(0);
    return true;
}

bool XMLParam::GetField(std::string_view name, int& value) const {
    std::string text;
    if (!GetField(name, text)) return false;
    value = LeadingInt(text);
    return true;
}

bool XMLParam::SetField(std::string_view name, std::string_view value) {
    if (!Verify(root_.has_value())) return false;
    if (mode_ == Mode::Read) {
        ShowError("File opened in ReadMode: Unable to write");
        return false;
    }
    // Setting a name twice keeps one element with the later value.
    root_->FindOrAdd(name).SetAttribute("value", value);
    return true;
}

bool XMLParam::SetField(std::string_view name, int value) {
    return SetField(name, std::to_string(value));
}

bool XMLParam::Close() {
    // Read is also the mode before the first Open, so past this line root_ is filled.
    if (mode_ == Mode::Read) return true;
    // A damaged file that nothing could bring back was named with the promise that nothing is saved over it.
    if (files::Exists(fileName_) &&
        SetupXml::ReadingOf(SetupXml::ReadXml(fileName_, {.root = RootName})) == SetupXml::Reading::Unreadable) {
        ShowError(Text::SetupNotWritten);
        return false;
    }
    const Replacement outcome = ReplaceKeepingBackup(fileName_, FormatXml(*root_));
    if (outcome == Replacement::Unchanged || outcome == Replacement::Replaced) return true;
    ShowError(Text::SetupNotReplaced, fileName_);
    return false;
}

}  // namespace orvane
