#pragma once

#include <stdexcept>

namespace orvane {

/// One of a project's data files exists but cannot be read for now; `what` is its path. Whoever catches this must not
/// take the file for missing: the next save would overwrite the real records.
class DataFileUnreadable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace orvane
