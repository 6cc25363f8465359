#pragma once

#include <cstdint>
#include <string>

namespace orvane {

enum class FontStyle { Regular = 1, Italic = 2, Bold = 3, BoldItalic = 4 };

/// How one kind of text is shown. Colours are 0xRRGGBB.
struct DiffStyle {
    FontStyle fontStyle = FontStyle::Regular;
    bool strikeOut = false;
    bool underline = false;  ///< Wins over `strikeOut`.
    std::uint32_t textColor = 0x000000;
    std::uint32_t backColor = 0xffffff;
    std::string fontName{};  ///< Empty leaves the font, and its size, alone.
    int fontSize = 0;        ///< In points.
};

/// What the caller of an engine may choose about its report.
struct DiffOptions {
    DiffStyle addedStyle{.backColor = 0xffff00};
    DiffStyle deletedStyle{.strikeOut = true, .textColor = 0xff0000};
    DiffStyle unchangedStyle{};
    int tabSize = 4;
    bool showLineNumbers = false;  ///< Never in the report on an HTML page.
    int contextLines = 0;          ///< With `contextOnly`, the unchanged lines kept on either side of a change.
    bool contextOnly = false;
    bool styleHtmlFonts = false;  ///< Whether the styles set the fonts of an HTML page too, not only its colours.
};

enum class InputKind {
    HtmlPage = 1,   ///< The report is the page itself, with its changes marked.
    PlainText = 2,  ///< The report is a page of its own that quotes the text.
};

}  // namespace orvane
