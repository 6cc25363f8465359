#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// Receives the reply of a built-in program, which finds the slot by a name among its parameters.
///
/// A slot is private to the call: only the thread that made it can post to it, so calls that use one name at the same
/// time never meet. It lives and dies on that thread, and holds a reply of any size.
class ReplySlot {
public:
    explicit ReplySlot(std::string name);
    ~ReplySlot();
    ReplySlot(const ReplySlot&) = delete;
    ReplySlot& operator=(const ReplySlot&) = delete;

    const std::string& Name() const { return name_; }

    /// Everything that was posted, in order.
    std::string_view Reply() const { return reply_; }

    /// Appends to this thread's newest slot of that name. False when it has none.
    static bool Post(std::string_view name, std::string_view bytes);

private:
    std::string name_;
    std::string reply_;
};

}  // namespace orvane
