/*
 * Keeps a per-thread list of the living slots, which construction and destruction maintain, so
 * that a post finds its target by name without a lock.
 */
#include "platform/ReplySlot.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orvane {
namespace {

thread_local std::vector<ReplySlot*> openSlots;

}  // namespace

ReplySlot::ReplySlot(std::string name) : name_(std::move(name)) {
    openSlots.push_back(this);
}

ReplySlot::~ReplySlot() {
    // Erased by address, so slots may end in any order.
    std::erase(openSlots, this);
}

bool ReplySlot::Post(std::string_view name, std::string_view bytes) {
    const auto slot =
        std::find_if(openSlots.rbegin(), openSlots.rend(), [&](const ReplySlot* open) { return open->name_ == name; });
    if (slot == openSlots.rend()) return false;
    (*slot)->reply_ += bytes;
    return true;
}

}  // namespace orvane
