#pragma once

#include <string>
#include <string_view>

#include "orvcore/compare/DiffEngine.h"

namespace orvane {

/// Compares XML files as text, however they are laid out. They need not be well-formed.
class XmlDiffEngine : public DiffEngine {
public:
    XmlDiffEngine() : DiffEngine(InputKind::PlainText) {}

    /// True whether or not the files differ. When one cannot be read, no page is written.
    bool CreateReport(std::string_view base, std::string_view modified, std::string_view report) override;
};

/// Lays XML out with each opening tag at the start of a line, followed by the element's text and closing tag; further
/// closing tags get a line each. Instructions, comments and CDATA sections begin a line and keep their line breaks.
/// The text ends at a NUL byte.
std::string XmlToLines(std::string_view xml);

}  // namespace orvane
