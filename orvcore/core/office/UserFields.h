#pragma once

#include <string>
#include <string_view>

namespace orvane {

/// What a check-in writes into an office document, for its fields to show.
struct RevisionTags {
    std::string revision;
    std::string user;
    std::string date;
};

inline constexpr std::string_view RevisionTagName = "RCSRev";
inline constexpr std::string_view UserTagName = "RCSAuthor";
inline constexpr std::string_view DateTagName = "RCSDate";

/// Declares the tags as user fields in the "content.xml" of an OpenOffice text document; other fields stay.
/// A fourth field, "RCSPadding", takes up small changes in their length, so that the rest of the text does not move.
/// False, with `content` unchanged, when it has no place for declarations.
bool SetUserFields(std::string& content, const RevisionTags& tags);

}  // namespace orvane
