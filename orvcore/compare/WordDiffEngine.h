#pragma once

#include <string_view>

#include "orvcore/compare/PimbrelEngine.h"

namespace orvane {

/// Compares Word documents by way of their HTML form. Its reports always have the navigation button.
class WordDiffEngine : public PimbrelEngine {
public:
    /// True whether or not the documents differ. When one cannot be converted, the report gives the reason.
    bool CreateReport(std::string_view base, std::string_view modified, std::string_view report) override;
};

}  // namespace orvane
