#pragma once

#include <optional>

#include "orvcore/projects/ProjectData.h"
#include "orvcore/projects/ProjectWindows.h"

namespace orvane {

/// Lets the user edit a project's definition: its name and roots in `page`, all else in `prm`. Nothing is saved.
/// Returns the files that have to be, or nothing when the user cancelled.
std::optional<SaveOptionsMask> EditProject(GeneralPageFields& page, ProjectPrm& prm, bool isNew, SheetPage startPage);

}  // namespace orvane
