#pragma once

namespace orvane {

/// Tells the user, once each, of every hive file that this process has found damaged and set aside (`DamagedHives`)
/// since the last call: which file, why, where its bytes are kept, and how to join again what it may have lost. A
/// host calls it once the library has started, when the hives have been read.
void TellOfDamagedHives();

}  // namespace orvane
