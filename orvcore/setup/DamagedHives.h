#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane {

/// Tells the user, once each, of every hive file that this process has found damaged and set aside (`DamagedHives`)
/// since the last call: which file, why, where its bytes are kept, and how to join again what it may have lost. A
/// host calls it once the library has started, when the hives have been read.
void TellOfDamagedHives();

/// The projects whose work folder on this workstation the user's hive named before it was damaged and set aside as
/// `keptAs` (a host path), and that it names no longer: each has a work folder here that this workstation has lost.
std::vector<std::string> ProjectsThatLostTheirWorkFolder(std::string_view keptAs);

/// The command that joins a work folder that was lost with its hive to its project again: "'orvane init --repository
/// WHERE --project NAME'", with the project's name where one of `projects` lost it, or the names to choose from.
/// `where` is the repository as the user types it, where the host knows better than this workstation's own.
std::string RejoinCommand(const std::vector<std::string>& projects, std::string_view where = {});

}  // namespace orvane
