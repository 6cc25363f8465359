#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace orvane {

/// One revision of an archive.
struct RevisionInfo {
    std::string revision;
    std::string symbolicNames;  ///< All of them, as one text.
    std::time_t time = 0;
    std::string author;
    std::string locker;  ///< Empty when nobody holds the lock.
    std::string state;
    std::string description;  ///< The log message, with CR LF line ends.
    int linesAdded = 0;
    int linesDeleted = 0;

    bool operator==(const RevisionInfo&) const = default;
};

/// The arguments live only for the call.
using RevisionCallback = std::function<void(const RevisionInfo& revision)>;
using SymbolCallback = std::function<void(std::string_view name, std::string_view revision)>;

}  // namespace orvane
