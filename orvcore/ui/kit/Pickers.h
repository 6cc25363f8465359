#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop's own dialogs for choosing. Paths go in and come out as Windows paths. Cancelling gives nothing.
namespace orvane {

/// An empty title gives "Choose a folder.". With a `root`, only that folder or one below it is accepted.
std::optional<std::string> BrowseForFolder(std::string_view title = {}, std::string_view root = {});

/// `filter` is Qt's: "Definitions (*.xml);;All files (*)".
std::optional<std::string> BrowseForFile(std::string_view title, std::string_view startFolder = {},
                                         std::string_view filter = {});
std::vector<std::string> BrowseForFiles(std::string_view title, std::string_view startFolder = {});
/// The file need not exist. Whether one that does may be replaced is for the caller to ask.
std::optional<std::string> BrowseForNewFile(std::string_view title, std::string_view proposed = {});

/// Colours are 0x00BBGGRR.
std::optional<std::uint32_t> PickColour(std::uint32_t current);

}  // namespace orvane
