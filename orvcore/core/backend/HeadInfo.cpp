/*
 * Turns a `HeadInfo` into one line of text and back, and passes its fields through a `CArchive` in
 * the same fixed order.
 */
#include "orvcore/core/backend/HeadInfo.h"

#include <vector>

#include <fmt/format.h>

#include "platform/CArchive.h"
#include "platform/Strings.h"

namespace orvane {

std::string HeadInfo::Pack() const {
    return fmt::format("{}|{}|{}|{}|{}|", revision, time, author, locker, state);
}

HeadInfo HeadInfo::Unpack(std::string_view text) {
    constexpr std::size_t FieldCount = 5;
    std::vector<std::string_view> fields = Split(text, '|');
    // Makes the indexing below valid for short text: "1.4|86400" gives a revision and a time, and
    // three empty fields. Pieces past the fifth are dropped.
    fields.resize(FieldCount);
    return {.revision = std::string(fields[0]),
            .time = LeadingInt64(fields[1]),
            .author = std::string(fields[2]),
            .locker = std::string(fields[3]),
            .state = std::string(fields[4])};
}

void HeadInfo::Serialize(CArchive& archive) {
    archive.Exchange(revision);
    archive.Exchange(time);
    archive.Exchange(author);
    archive.Exchange(locker);
    archive.Exchange(state);
}

}  // namespace orvane
