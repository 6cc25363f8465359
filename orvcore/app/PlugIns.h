#pragma once

namespace orvane {

/// Hands the lower layers what they declare and the higher ones supply: the runners, and the back-ends of each kind of
/// repository. They stay for the rest of the process; further calls do nothing.
void InstallPlugIns();

}  // namespace orvane
