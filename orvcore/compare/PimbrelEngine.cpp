#include "orvcore/compare/PimbrelEngine.h"

#include <optional>
#include <vector>

#include "orvcore/compare/HtmlNormaliser.h"
#include "orvcore/compare/report/Markup.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "platform/Url.h"

namespace orvane {
namespace {

constexpr std::size_t MaxComparedFrames = 25;

bool Refuse(std::string_view report, std::string_view reason) {
    WriteFailurePage(report, reason);
    return false;
}

/// The same for every spelling of the two paths, also through links to folders.
std::pair<std::string, std::string> IdentityOf(std::string_view base, std::string_view modified) {
    return {FromHostPath(DisplayPath(base)), FromHostPath(DisplayPath(modified))};
}

/// A browser goes by the extension of a local file.
std::string NewTempName() {
    return GetTempFileName({}, "str", ".html");
}

struct Frame {
    std::size_t at;  ///< Of the tag in its frame set.
    std::string_view tag;
    markup::AttributeValue source;
};

/// The frames that have a source.
std::vector<Frame> FindFrames(std::string_view html) {
    std::vector<Frame> frames;
    for (std::size_t at = markup::FindTag(html, "frame"); at != html.npos;) {
        const std::size_t end = html.find('>', at);
        if (end == html.npos) break;
        const std::string_view tag = html.substr(at, end + 1 - at);
        const std::optional<markup::AttributeValue> source = markup::FindAttribute(tag, "src");
        if (source && !source->text.empty()) frames.push_back({at, tag, *source});
        at = markup::FindTag(html, "frame", end);
    }
    return frames;
}

std::string Resolve(std::string_view source, std::string_view frameSet) {
    if (source.starts_with('/') || source.starts_with('\\') || Contains(source, ":")) return std::string(source);
    return Concat(frameSet.substr(0, frameSet.find_last_of("/\\") + 1), source);
}

/// What a browser on the host must be given to open `location`, a path or an address with or without a "#" part.
std::string LinkTo(const std::string& location) {
    const std::size_t end = files::Exists(location) ? location.npos : location.find_first_of("#?");
    const std::string url = FileUrl(location.substr(0, end));
    if (url.empty()) return location;
    return end == location.npos ? url : url + location.substr(end);
}

}  // namespace

bool PimbrelEngine::CreateReport(std::string_view base, std::string_view modified, std::string_view report) {
    if (baseDocument.empty()) baseDocument = base;
    if (modifiedDocument.empty()) modifiedDocument = modified;
    if (baseDocument == modifiedDocument) return Refuse(report, "AN ATTEMPT TO COMPARE A FILE TO ITSELF .");

    reports_ = {{IdentityOf(base, modified), ""}};
    return ComparePages(base, modified, report);
}

bool PimbrelEngine::ComparePages(std::string_view base, std::string_view modified, std::string_view report) {
    // A frame's source may name a device or a pipe, which has no size and no end.
    const auto read = [](std::string_view path) {
        const bool hasContent = files::Examine(path).value_or(files::Info{}).size > 0;
        return hasContent ? ReadInput(path).value_or(Input{}) : Input{};
    };
    const Input old = read(base);
    const Input now = read(modified);
    if (old.text.empty() || now.text.empty()) return Refuse(report, "ONE OF THE FILES IS EMPTY.");

    const HtmlKind oldKind = IsHtmlFile(old.text);
    const HtmlKind newKind = IsHtmlFile(now.text);
    if (oldKind == HtmlKind::NotHtml || newKind == HtmlKind::NotHtml) {
        return Refuse(report, "FILES ARE NOT IN HTML FORMAT.");
    }

    NormalisedHtml oldPage = NormaliseHtml(old.text, oldKind == HtmlKind::Fragment);
    NormalisedHtml newPage = NormaliseHtml(now.text, newKind == HtmlKind::Fragment);
    if (oldPage.frameCount != newPage.frameCount) return Refuse(report, "DIFFERENT NUMBER OF FRAMES.");
    if (newPage.frameCount > 0) return CompareFrames({base, old.text}, {modified, now.text}, report);
    return RunTextDiff({std::move(oldPage.text), old.utf8}, {std::move(newPage.text), now.utf8}, report,
                       newPage.islands);
}

bool PimbrelEngine::CompareFrames(const FrameSet& base, const FrameSet& modified, std::string_view report) {
    const std::vector<Frame> oldFrames = FindFrames(base.html);
    const std::vector<Frame> newFrames = FindFrames(modified.html);

    std::string page;
    std::size_t copied = 0;
    for (std::size_t index = 0; index < newFrames.size(); ++index) {
        const Frame& frame = newFrames[index];
        std::string source = Resolve(frame.source.text, modified.path);
        if (index < oldFrames.size() && index < MaxComparedFrames) {
            const std::string oldSource = Resolve(oldFrames[index].source.text, base.path);
            if (oldSource != source) source = FrameReport(oldSource, source);
        }
        page += modified.html.substr(copied, frame.at - copied);
        page += markup::WithValue(frame.tag, frame.source, LinkTo(source));
        copied = frame.at + frame.tag.size();
    }
    page += modified.html.substr(copied);
    return files::WriteText(report, page);
}

/// The path of the report on two pages of a frame. Frame sets may name themselves or each other: for a pair whose
/// report is still being made, it is the modified page itself.
std::string PimbrelEngine::FrameReport(const std::string& base, const std::string& modified) {
    const auto [known, isNew] = reports_.try_emplace(IdentityOf(base, modified));
    if (isNew) {
        const std::string report = NewTempName();
        if (!report.empty()) ComparePages(base, modified, report);
        known->second = report;
    }
    return known->second.empty() ? modified : known->second;
}

}  // namespace orvane
