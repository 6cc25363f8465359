#pragma once

#include <string>
#include <string_view>

namespace orvane::cvs {

/// The library's connection string, such as ":ssh;pass=:joe@host:/repo", as the stock program wants it.
/// Throws `CommandError` for one that it cannot serve, and for options that would make it run another program.
std::string StockRoot(std::string_view connection);

}  // namespace orvane::cvs
