#pragma once

#include <initializer_list>
#include <string_view>

namespace orvane::test {

/// Writes a .docx file with these paragraphs. Fails the test when it cannot.
void PutWordDocument(std::string_view path, std::initializer_list<std::string_view> paragraphs);

}  // namespace orvane::test
