#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace orvane {

class ProgressDisplay;
class UserInterface;

/// Shows how far a long operation has come, for as long as it lives, and lets the user cancel it.
class Progress {
public:
    enum class Window { Shown, None };

    /// `total` is the amount of work in the caller's own unit, or 0 while that is unknown.
    Progress(std::string_view title, std::string_view text, std::uint64_t total, Window window = Window::Shown);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// Both give false once the user has cancelled; the caller then stops where it is safe to.
    bool SetPosition(std::uint64_t done);
    bool Step(std::uint64_t amount = 1) { return SetPosition(done_ + amount); }

    /// Begins another stage of the same operation, at position 0.
    void BeginStage(std::string_view text, std::uint64_t total);

    bool Cancelled() const { return cancelled_; }

private:
    std::unique_ptr<ProgressDisplay> display_;
    std::string text_;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
    bool cancelled_ = false;
};

/// Calls `step` for 0 to `count` - 1 in order, showing the progress. False when the user cancelled before the last
/// step; the step under way is always finished.
bool RunSteps(std::string_view title, std::string_view text, std::size_t count,
              const std::function<void(std::size_t)>& step);

/// Shows the wait cursor for as long as it lives.
class SysWaitCursor {
public:
    SysWaitCursor();
    ~SysWaitCursor();
    SysWaitCursor(const SysWaitCursor&) = delete;
    SysWaitCursor& operator=(const SysWaitCursor&) = delete;

private:
    UserInterface& user_;
};

}  // namespace orvane
