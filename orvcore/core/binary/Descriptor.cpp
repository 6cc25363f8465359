/*
 * Converts between a descriptor's text and its struct form. The first line carries the mode's name
 * between two markers, and each further line a part's path and revision, separated by a tab.
 * Reading decides by the first line alone whether the text is a descriptor, and loads the rest of
 * the file only for the one mode that lists parts.
 */
#include "orvcore/core/binary/Descriptor.h"

#include <algorithm>
#include <array>

#include "orvcore/util/PathUtils.h"
#include "platform/File.h"
#include "platform/Strings.h"
#include "platform/Trace.h"

namespace orvane {
namespace {

constexpr std::string_view Marker = "))[(###%%%~~~";
constexpr std::size_t LongestFirstLine = 4999;

/// By the value of the mode.
constexpr std::array<std::string_view, 5> ModeNames{"", "StoreCompleteRevision", "StoreZippedRevision",
                                                    "StoreZippedDelta", "StoreZippedXmlsDelta"};

// The index in `ModeNames` is the mode's value, so the two must keep the same order:
// `StoreZippedDelta` is found at index 3. A first line that is cut off at the read limit lacks its
// closing marker and yields `None`, as does an unknown name.
BinFilesMode ReadStoreMode(std::string_view text) {
    if (!text.starts_with(Marker)) return BinFilesMode::None;
    const std::string_view line = Lines(text).front();
    if (!line.ends_with(Marker)) return BinFilesMode::None;
    const auto name = std::ranges::find(ModeNames, ReplaceAll(line, Marker, ""));
    return Verify(name != ModeNames.end()) ? static_cast<BinFilesMode>(name - ModeNames.begin()) : BinFilesMode::None;
}

}  // namespace

std::optional<Descriptor> Descriptor::Read(std::string_view file) {
    auto input = File::Open(file);
    std::string text(LongestFirstLine, '\0');
    const auto count = input ? input->Read(text) : std::nullopt;
    if (!count) return std::nullopt;
    text.resize(*count);

    Descriptor descriptor{ReadStoreMode(text)};
    if (descriptor.mode != BinFilesMode::StoreZippedXmlsDelta) return descriptor;
    const auto rest = input->ReadRest();
    if (!rest) return std::nullopt;
    // Joined before the split, since the first read may have ended in the middle of a part's line.
    text += *rest;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // The last tab is the separator, so a path may itself hold tabs: `a<TAB>b<TAB>1.4` gives
        // the path `a<TAB>b` and the revision `1.4`.
        const HeadAndTail fields = SplitAtLastChar(lines[i], '\t');
        descriptor.parts.push_back({fields.head, fields.tail});
    }
    return descriptor;
}

std::string Descriptor::Format() const {
    std::string text = Concat(Marker, ModeNames.at(static_cast<std::size_t>(mode)), Marker);
    for (const Part& part : parts) text += Concat("\r\n", part.path, "\t", part.revision);
    return text;
}

}  // namespace orvane
