#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvcore/ui/Windows.h"
#include "platform/Desktop.h"
#include "platform/Seam.h"
#include "tests/orvcore/ui/support/Window.h"

namespace orvane::test {

/// The library's real windows, off screen, for as long as it lives, on a desktop that only notes what it is asked to
/// open. A `ScriptedUser` made after it answers the message boxes; without one they are windows like any other.
///
///     WithDialog([&] { EXPECT_TRUE(dialog.DoModal()); },
///                [&](Window& window) {
///                    window.Type("Name:", "Contracts");
///                    window.Click("OK");
///                });
class Screen : public Desktop {
public:
    Screen();

    bool CanOpen(std::string_view /*path*/) override { return true; }
    bool Open(std::string_view pathOrAddress) override;

    /// The documents and addresses that were handed to the desktop, oldest first.
    std::vector<std::string> opened;

private:
    InstalledWindows windows_ = InstallWindows();
    Installation<Desktop> desktop_{*this};
};

}  // namespace orvane::test
