#pragma once

#include <string>

#include "orvcore/compare/DiffOptions.h"

namespace orvane {

/// The style element that defines the report's classes: HDNormal, HDDeleted, HDImgDeleted and HDAdded.
std::string StyleSheet(const DiffOptions& options, InputKind inputKind);

}  // namespace orvane
