#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orvane {

/// An ordered map from exact strings, searchable by `std::string_view`.
template <class Value>
using CStrMap = std::map<std::string, Value, std::less<>>;

/// The value under `key`, or null.
template <class Map>
auto* Lookup(Map& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

}  // namespace orvane
