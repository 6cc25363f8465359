#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TestRepository.h"

// A fuzz target defines `Seeds` and `Feed`. It finds a fault by crashing, hanging or letting an exception out.
//
// An input should cost what the reader under test costs, and leave the process as it found it: an input that leaves
// memory behind has libFuzzer search the heap for a leak after every run, and one that leaves files behind grows the
// folders that the next input reads.
namespace orvane::fuzz {

/// Valid inputs to start from. Called once, before the first `Feed`.
std::vector<std::string> Seeds();
/// Hands the bytes to the reader under test.
void Feed(std::string_view bytes);

/// A real repository, with the library started on it.
test::TestRepository& Repository();

/// The path of a scratch file that holds the bytes.
std::string InFile(std::string_view name, std::string_view bytes);

/// An empty folder for what an input unpacks: the same one every time, emptied, so that no input adds a folder to
/// what the library keeps of the folders it has seen.
std::string Workbench();

/// The halves of an input that stands for two, split at the first `Between`.
inline constexpr std::string_view Between = "\n=====\n";
std::pair<std::string_view, std::string_view> Halves(std::string_view bytes);

/// Stops the library, dropping every project that it has loaded, and starts it again.
void Restart();

/// Stops the library, puts back every file of the repository as it was but `bytes` in place of one, and loads and
/// activates the repository.
void LoadWith(std::string_view path, std::string_view bytes);

/// The same with one of `paths`, which the first byte chooses; the rest are the bytes. An input of `Choosing(n, b)`
/// puts `b` in place of `paths[n]`.
void LoadWithOneOf(const std::vector<std::string>& paths, std::string_view input);
std::string Choosing(std::size_t path, std::string_view bytes);

}  // namespace orvane::fuzz
