#pragma once

#include <string_view>

namespace orvane {

class ProjectData;
class ProjectPrm;

/// The data file "StateLst.stp": a project's own workflow states, and what each group may do in each.
namespace StateData {

/// Gives every group its default actions in every state.
void InitGroupStates(ProjectPrm& prm);

/// True also when the project inherits its states and so has nothing to write.
bool WriteStateList(ProjectData& project);

/// Replaces the states of the project's parameters; groups that they lack are ignored.
/// True when the file was read and holds a state beyond the built-in ones.
/// Throws DataFileUnreadable when the file exists but cannot be read for now.
bool ReadStateList(ProjectData& project);
/// The same from any file into any parameters. A file that cannot be read gives false.
bool ReadStateListFile(ProjectPrm& prm, std::string_view path);

}  // namespace StateData
}  // namespace orvane
