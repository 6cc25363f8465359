#pragma once

#include <string_view>

// An XML part of a package is usually one long line. Its text archive holds it with a line for each tag, so that RCS
// can store just the lines that changed. All three functions stream, and take CR LF and LF alike for a line break.
namespace orvane {

/// Copies a part, with a line break between each ">" and a "<" that follows it directly.
bool SplitXmlTags(std::string_view part, std::string_view lines);

/// The way back: drops the line breaks between ">" and "<", except the first line break of the file, which as a rule
/// is the part's own, after its XML declaration. Line breaks are written as CR LF.
bool JoinXmlLines(std::string_view lines, std::string_view part);

/// Whether two parts differ in nothing but the form of their line breaks, which no XML reader can see.
/// False for parts with a NUL byte: their encoding is one in which a line break is not a byte of its own.
bool IsSameXmlText(std::string_view a, std::string_view b);

}  // namespace orvane
