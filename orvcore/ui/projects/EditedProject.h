#pragma once

#include <string_view>

#include "orvcore/projects/ProjectData.h"

namespace orvane {

/// The stored project that a page is about: the root project for the master parameters, whatever the page calls them,
/// and the null project for one that is not stored yet.
inline ProjectData& EditedProject(std::string_view name, const ProjectPrm& prm) {
    if (prm.IsMasterPrm()) return ProjectData::MasterPrj();
    return name.empty() ? ProjectData::Null() : ProjectData::GetProject(name);
}

}  // namespace orvane
