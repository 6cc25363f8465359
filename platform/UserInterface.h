#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Messages.h"

namespace orvane {

/// The host's display of one running operation. It goes away when it is destroyed.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    /// `total` is 0 while the amount of work is unknown. Gives false once the user has cancelled.
    virtual bool Update(std::string_view text, std::uint64_t done, std::uint64_t total) = 0;
};

/// How messages and progress reach the user. A host installs its own (see Seam.h); the library goes through
/// Messages.h and Progress.h. Calls come on the thread that called the library. The bodies here stand for nobody.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    /// Returns when the user has seen or answered the message.
    virtual Message::Reply Present(const Message& message) { return {.yes = message.safeAnswer}; }

    /// Null shows nothing.
    virtual std::unique_ptr<ProgressDisplay> BeginProgress(std::string_view /*title*/) { return nullptr; }

    /// Around work that the user has to wait for. The calls pair up and may nest.
    virtual void BeginWait() {}
    virtual void EndWait() {}
};

}  // namespace orvane
