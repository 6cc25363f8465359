#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What can be learned of, and done to, an office document without starting its application.
namespace orvane::office {

/// Whether LibreOffice, Word or Excel has the document open, as told by the owner file that each keeps beside it.
bool IsFileOpen(std::string_view document);

/// Names with their texts.
using Properties = std::vector<std::pair<std::string, std::string>>;

/// Sets custom document properties of an Office Open XML package; its other properties and parts stay.
/// False, with the file as it was, when it is no such package or cannot be replaced.
bool SetCustomProperties(std::string_view package, const Properties& properties);

}  // namespace orvane::office
