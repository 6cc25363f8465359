/*
 * Builds the report's style element from the styles for unchanged, deleted and added text.
 * StyleSheet chooses once, by input kind and options, whether the rules set colours and decoration
 * alone or the font as well. Spans written in SegmentWriters.cpp use these class names, so both
 * places must change together.
 */
#include "orvcore/compare/report/StyleSheet.h"

#include <string_view>

#include <fmt/format.h>

namespace orvane {
namespace {

std::string_view Decoration(const DiffStyle& style) {
    // CSS gets one decoration; underline wins where both are set.
    return style.underline ? "underline" : style.strikeOut ? "line-through" : "none";
}

/// Leaves the fonts of a page as its author chose them.
std::string ColorRule(const DiffStyle& style, std::string_view decoration) {
    // Padding to six digits keeps small values valid: 255 becomes "#0000ff".
    return fmt::format("color: #{:06x};background-color: #{:06x};text-decoration:{}", style.textColor, style.backColor,
                       decoration);
}

std::string FaceRule(const DiffStyle& style) {
    // The background argument brings its property name and colon, and the face its own semicolons,
    // so a new case must supply both.
    const auto rule = [&](std::string_view background, std::string_view face) {
        return fmt::format("color: #{:06x};{}#{:06x};{}text-decoration:{}", style.textColor, background,
                           style.backColor, face, Decoration(style));
    };
    switch (style.fontStyle) {
    case FontStyle::Regular: return rule("background:  ", "");
    case FontStyle::Italic: return rule("background:  ", " font-style: italic;");
    case FontStyle::Bold: return rule("background-color: ", " font-weight:bold;");
    case FontStyle::BoldItalic: return rule("background:  ", " font-style: italic;font-weight:bold;");
    }
    return "";
}

std::string FullRule(const DiffStyle& style) {
    // Without a font name the size is left out too.
    if (style.fontName.empty()) return FaceRule(style);
    return fmt::format("{} ; font-family: {} ; font-size: {}pt;", FaceRule(style), style.fontName, style.fontSize);
}

}  // namespace

std::string StyleSheet(const DiffOptions& options, InputKind inputKind) {
    const bool colorsOnly = inputKind == InputKind::HtmlPage && !options.styleHtmlFonts;
    // The second argument counts only for the colours-only form; a full rule takes its decoration
    // from the style. Deleted text on such a page is therefore struck through whatever its style
    // says.
    const auto rule = [&](const DiffStyle& style, std::string_view plainDecoration) {
        return colorsOnly ? ColorRule(style, plainDecoration) : FullRule(style);
    };
    // Doubled braces come out as single ones. Argument 2 serves twice, which makes a deleted
    // image's span one solid colour.
    return fmt::format(R"(<style type="text/css">
<!--
.HDNormal {{  {0}}}
.HDDeleted {{  {1}}}
.HDImgDeleted {{  color: #{2:06x};background-color: #{2:06x}}}
.HDAdded {{  {3}}}
-->
</style>
)",
                       rule(options.unchangedStyle, Decoration(options.unchangedStyle)),
                       rule(options.deletedStyle, "line-through"), options.deletedStyle.textColor,
                       rule(options.addedStyle, Decoration(options.addedStyle)));
}

}  // namespace orvane
