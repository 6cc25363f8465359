#include "platform/Progress.h"

#include <algorithm>

#include "platform/Seam.h"
#include "platform/UserInterface.h"

namespace orvane {

Progress::Progress(std::string_view title, std::string_view text, std::uint64_t total, Window window) {
    if (window == Window::Shown) display_ = Installed<UserInterface>().BeginProgress(title);
    BeginStage(text, total);
}

Progress::~Progress() = default;

bool Progress::SetPosition(std::uint64_t done) {
    done_ = total_ == 0 ? done : std::min(done, total_);
    if (display_ && !cancelled_) cancelled_ = !display_->Update(text_, done_, total_);
    return !cancelled_;
}

void Progress::BeginStage(std::string_view text, std::uint64_t total) {
    text_ = text;
    total_ = total;
    SetPosition(0);
}

bool RunSteps(std::string_view title, std::string_view text, std::size_t count,
              const std::function<void(std::size_t)>& step) {
    Progress progress(title, text, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (progress.Cancelled()) return false;
        step(i);
        progress.Step();
    }
    return true;
}

SysWaitCursor::SysWaitCursor() : user_(Installed<UserInterface>()) {
    user_.BeginWait();
}

SysWaitCursor::~SysWaitCursor() {
    user_.EndWait();
}

}  // namespace orvane
