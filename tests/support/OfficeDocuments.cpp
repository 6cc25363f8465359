/*
 * Turns drafts, which are lists of lines, into office documents by way of LibreOffice. Each draft
 * becomes a flat OpenDocument XML file in a scratch folder, and a single soffice run converts the
 * whole batch. A draft's index is its file name on both sides of the conversion, which keeps the
 * results in the order of the drafts.
 */
#include "tests/support/OfficeDocuments.h"

#include <gtest/gtest.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/TempFiles.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

// A type that is not listed here, such as "docx", is drafted as a text document.
bool IsWorkbook(std::string_view type) {
    return type == "xlsx" || type == "xls" || type == "ods";
}

/// A flat OpenDocument file, which LibreOffice reads as it would the package.
std::string FlatDocument(bool workbook, const std::vector<std::string>& lines) {
    const std::string kind = workbook ? "spreadsheet" : "text";
    std::string body;
    for (const std::string& line : lines) {
        const std::string paragraph = Concat("<text:p>", EscapeMarkup(line), "</text:p>");
        body += workbook ? Concat("<table:table-row><table:table-cell office:value-type=\"string\">", paragraph,
                                  "</table:table-cell></table:table-row>")
                         : paragraph;
    }
    if (workbook) body = Concat("<table:table table:name=\"Sheet1\">", body, "</table:table>");
    std::string head = R"(<?xml version="1.0"?><office:document office:version="1.2")";
    for (const char* space : {"office", "text", "table"})
        head += Concat(" xmlns:", space, "=\"urn:oasis:names:tc:opendocument:xmlns:", space, ":1.0\"");
    return Concat(head, " office:mimetype=\"application/vnd.oasis.opendocument.", kind,
                  "\"><office:body><office:", kind, ">", body, "</office:", kind, "></office:body></office:document>");
}

}  // namespace

std::vector<std::string> MadeByLibreOffice(std::string_view type, const std::vector<std::vector<std::string>>& drafts) {
    const bool workbook = IsWorkbook(type);
    const std::string flat = workbook ? "fods" : "fodt";
    const Scratch folder = Scratch::NewFolder("office");
    // With a profile inside the scratch folder, this run does not share one with a LibreOffice
    // that is already open, which could otherwise take over the request.
    Command command{.program = "soffice",
                    .arguments = {"--headless", "-env:UserInstallation=file://" + OnHost(folder / "profile"),
                                  "--convert-to", std::string(type), "--outdir", OnHost(folder / "out")}};
    for (std::size_t n = 0; n < drafts.size(); ++n) {
        const std::string source = folder / Concat(std::to_string(n), ".", flat);
        Put(source, FlatDocument(workbook, drafts[n]));
        command.arguments.push_back(OnHost(source));
    }
    // A failure is recorded without leaving the function, so the results are still read below.
    EXPECT_TRUE(RunProgram(command).Succeeded()) << "LibreOffice cannot write " << type;
    std::vector<std::string> documents;
    // For "xlsx", draft 0 was written as 0.fods and is read back from out\0.xlsx.
    for (std::size_t n = 0; n < drafts.size(); ++n)
        documents.push_back(Content(folder / Concat("out\\", std::to_string(n), ".", type)));
    return documents;
}

}  // namespace orvane::test
