#pragma once

namespace orvane::cli {

/// While it lives, Ctrl-C, a closed terminal and a closed pipe do not end the process at once. The document in hand is
/// finished and the records are saved: without them, nothing would tell which revisions the work files written so far
/// came from. The same signal a second time ends the process where it is. A request to terminate ends it at once.
class Interruption {
public:
    Interruption();
    ~Interruption();
    Interruption(const Interruption&) = delete;
    Interruption& operator=(const Interruption&) = delete;

    /// Whether no further document should be begun.
    static bool Requested();
    /// Whether the user asked for it, with Ctrl-C or by closing the terminal: a closed pipe is no request, and nothing
    /// more is said for it.
    static bool ByUser();
    /// Ends the process by the signal that was held back, so that a calling shell stops as well.
    static void EndProcessIfRequested();

    /// While it lives, the first Ctrl-C breaks off a wait for the user's answer, which then counts as none.
    class Asking {
    public:
        Asking();
        ~Asking();
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
    };
};

}  // namespace orvane::cli
