#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TestRepository.h"

// A fuzz target defines `Seeds` and `Feed`. It finds a fault by crashing, hanging or letting an exception out.
namespace orvane::fuzz {

/// Valid inputs to start from. Called once, before the first `Feed`.
std::vector<std::string> Seeds();
/// Hands the bytes to the reader under test.
void Feed(std::string_view bytes);

/// A real repository, with the library started on it.
test::TestRepository& Repository();

/// The path of a scratch file that holds the bytes.
std::string InFile(std::string_view name, std::string_view bytes);

/// The halves of an input that stands for two, split at the first `Between`.
inline constexpr std::string_view Between = "\n=====\n";
std::pair<std::string_view, std::string_view> Halves(std::string_view bytes);

/// Loads and activates the repository with `bytes` in place of one of its files, then puts every file back.
void LoadWith(std::string_view path, std::string_view bytes);

}  // namespace orvane::fuzz
