/*
 * Writes a small Word file by laying out its three parts in a temporary sandbox and zipping that
 * folder to the target path. The content types and relationships are fixed; only the document body
 * depends on the caller's paragraphs.
 */
#include "tests/support/WordDocument.h"

#include <string>

#include <gtest/gtest.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Strings.h"
#include "platform/Zip.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

// XML allows nothing before its declaration, so this goes first in each part; the line breaks that
// open the constants below then do no harm.
constexpr std::string_view Declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

constexpr std::string_view ContentTypes = R"(
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Override PartName="/word/document.xml"
 ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
</Types>)";

// Leads a reader from the package to its main part. Target must match the path that the document
// is stored under.
constexpr std::string_view Relationships = R"(
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Target="word/document.xml"
 Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"/>
</Relationships>)";

}  // namespace

void PutWordDocument(std::string_view path, std::initializer_list<std::string_view> paragraphs) {
    std::string body = R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)";
    // Text is escaped so that a character such as & stays text. An empty list gives an empty body.
    for (const std::string_view text : paragraphs)
        body += "<w:p><w:r><w:t>" + EscapeMarkup(text) + "</w:t></w:r></w:p>";
    body += "</w:body></w:document>";

    const Sandbox package;
    Put(package.Path("[Content_Types].xml"), Concat(Declaration, ContentTypes));
    Put(package.Path("_rels\\.rels"), Concat(Declaration, Relationships));
    Put(package.Path("word\\document.xml"), Concat(Declaration, body));
    EXPECT_TRUE(CreateFolderOfFile(path) && ZipDir(path, package.Path())) << path;
}

}  // namespace orvane::test
