#pragma once

#include <string>

#include "orvcore/compare/DiffOptions.h"

namespace orvane {

/// What a report says it compares, in its title and heading. Empty names are left out.
struct ReportSides {
    std::string document;  ///< The document, as its user knows it.
    std::string base;      ///< Such as "revision 1.1".
    std::string modified;  ///< Such as "the work file".
};

/// All that an engine tells the renderer of one report.
struct RenderSettings {
    InputKind inputKind = InputKind::PlainText;
    DiffOptions options{};
    bool utf8 = false;  ///< Characters are UTF-8 sequences, not single bytes.
    bool noGui = false;
    bool showNavigation = false;
    /// The documents beside which the images of an HTML page lie; may be empty.
    std::string baseDocument{};
    std::string modifiedDocument{};
    ReportSides sides{};
};

}  // namespace orvane
