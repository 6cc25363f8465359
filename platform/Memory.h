#pragma once

namespace orvane {

/// From now on the memory that this process frees serves its next allocations, large ones too, instead of going back to
/// the system to be faulted in again page by page. For a short command that builds and drops texts of megabytes; the
/// memory goes back when the process ends.
void KeepFreedMemory();

}  // namespace orvane
