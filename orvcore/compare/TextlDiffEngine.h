#pragma once

#include <string_view>

#include "orvcore/compare/DiffEngine.h"

namespace orvane {

/// Compares plain texts.
class TextlDiffEngine : public DiffEngine {
public:
    TextlDiffEngine() : DiffEngine(InputKind::PlainText) {}

    /// True when the report shows differences. A file that cannot be read counts as binary data.
    bool CreateReport(std::string_view base, std::string_view modified, std::string_view report) override;

    /// Write no page but the differences themselves, as `CompareTextFiles` does.
    bool rawOutput = false;
};

}  // namespace orvane
