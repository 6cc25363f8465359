#pragma once

#include <memory>

namespace orvane {

/// Keeps the windows installed for as long as it lives.
using InstalledWindows = std::shared_ptr<void>;

/// Makes Qt answer every interface behind which the library has put a window: messages, progress, sheets and dialogs.
/// The host has its `QApplication` by the time one opens, and calls the library on that thread.
[[nodiscard]] InstalledWindows InstallWindows();

}  // namespace orvane
