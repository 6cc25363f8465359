/*
 * Runs LibreOffice on copies of documents and reads back the files it leaves. Convert does the
 * work for all callers: it copies each input into a scratch folder, starts one process for them
 * all, and returns either a failure text or one result per document, in order. The HTML path
 * strips file properties and writes the pages into a second folder that the caller then owns. The
 * text path goes through TextOf, which drops the reason for a failure, so its callers only report
 * false.
 */
#include "platform/office/WordUtils.h"

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Process.h"
#include "platform/Strings.h"
#include "platform/Trace.h"
#include "platform/Unicode.h"
#include "platform/Url.h"

namespace orvane::WordUtils {
namespace {

constexpr std::string_view Program = "soffice";
constexpr std::chrono::minutes TimeLimit{5};
constexpr std::string_view NoRoom = "The document could not be copied to the temporary folder";

struct OutputFormat {
    std::string_view extension;
    std::string_view filter;
};

constexpr OutputFormat Html{"html", "HTML (StarWriter):EmbedImages"};
constexpr OutputFormat PlainText{"txt", "Text (encoded):UTF8"};

/// LibreOffice takes whatever it does not know for plain text, and would "convert" a ruined file into garbage.
bool LooksLikeADocument(std::string_view bytes) {
    constexpr std::string_view Package = "PK\x03\x04";
    constexpr std::string_view CompoundFile = "\xD0\xCF\x11\xE0";
    constexpr std::string_view RichText = "{\\rtf";
    constexpr std::string_view Markup = "<";
    // A byte order mark may stand before markup, and would hide the "<".
    bytes = WithoutByteOrderMark(bytes);
    return std::ranges::any_of(std::initializer_list<std::string_view>{Package, CompoundFile, RichText, Markup},
                               [&](std::string_view signature) { return bytes.starts_with(signature); });
}

struct Conversion {
    std::string failure{};
    std::vector<std::string> results{};  ///< The content for each document.
};

/// Converts all the documents in one run, as starting LibreOffice is most of the cost.
Conversion Convert(std::initializer_list<std::string_view> documents, const OutputFormat& format) {
    const Scratch folder = Scratch::NewFolder("office");
    if (!folder) return {std::string(NoRoom)};

    // A soffice that shares a profile with a running one hands its work over to that and exits, so
    // each run gets a profile in the scratch folder.
    Command command{.program = std::string(Program),
                    .arguments = {"-env:UserInstallation=" + FileUrl(folder / "profile"), "--headless", "--norestore",
                                  "--convert-to", Concat(format.extension, ":", format.filter), "--outdir",
                                  HostArgument(folder.Path())},
                    .timeout = TimeLimit,
                    .errorsToOutput = true};
    std::vector<std::string> copies;
    for (const std::string_view document : documents) {
        const std::optional<std::string> bytes = files::Read(document);
        if (!bytes) return {Concat("Cannot read '", DisplayPath(document), "'")};
        if (!LooksLikeADocument(*bytes)) return {Concat("'", DisplayPath(document), "' is not a Word document")};
        // Numbered names keep two documents of the same name apart: "document0" and "document1"
        // become "document0.html" and "document1.html".
        copies.push_back(folder / ("document" + std::to_string(copies.size())));
        if (!files::Write(copies.back(), *bytes)) return {std::string(NoRoom)};
        command.arguments.push_back(HostArgument(copies.back()));
    }

    const ProcessResult run = RunProgram(command);
    TraceEvent(Program, run.output);
    if (!run.started) return {"LibreOffice is needed to read Word documents, and is not installed"};
    if (run.timedOut) return {"LibreOffice took too long to convert the document"};

    // The exit status is 0 even when a document could not be loaded.
    Conversion conversion;
    for (auto copy = copies.begin(); const std::string_view document : documents) {
        // A missing result file is thus the sign of a document that failed. The iterator moves in
        // step with the documents.
        std::optional<std::string> result = files::Read(Concat(*copy++, ".", format.extension));
        if (!result || !run.Succeeded()) return {Concat("LibreOffice cannot convert '", DisplayPath(document), "'")};
        conversion.results.push_back(std::move(*result));
    }
    return conversion;
}

/// Every saving changes some of these lines, and none of them is part of the document as it is read.
std::string WithoutFileProperties(std::string_view html) {
    std::string page;
    for (const std::string_view line : Lines(html)) {
        // Only lines that hold a whole named meta element go, such as one with the author; a meta
        // with http-equiv stays.
        const bool isProperty = line.starts_with("\t<meta name=") && line.ends_with("/>");
        if (!isProperty) page.append(line).append("\n");
    }
    return page;
}

std::optional<std::string> TextOf(std::string_view document) {
    const Conversion conversion = Convert({document}, PlainText);
    if (!conversion.failure.empty()) return std::nullopt;
    // A byte order mark left in place would count as a letter before the first word and spoil a
    // whole-word match there.
    return std::string(WithoutByteOrderMark(conversion.results.front()));
}

/// Beyond ASCII, all counts as a letter but the signs of Latin-1 and the block of quotes, dashes and currencies.
bool IsWordCharacterAt(std::string_view text, std::size_t position) {
    if (position >= text.size()) return false;
    while (position > 0 && IsUtf8Continuation(text[position])) --position;
    // The step back finds the first byte of the character, as the position may be that of its
    // last. An é begins with C3 and counts as a letter; an en dash begins with E2 and a £ with C2,
    // and neither does.
    const char lead = text[position];
    if (static_cast<unsigned char>(lead) < 0x80) return IsLetter(lead) || IsDigit(lead);
    return lead != '\xC2' && lead != '\xE2';
}

}  // namespace

HtmlCopies ConvertDocFilesToHTML(std::string_view first, std::string_view second) {
    const Conversion conversion = Convert({first, second}, Html);
    if (!conversion.failure.empty()) return {conversion.failure};

    HtmlCopies copies{.folder = Scratch::NewFolder("html")};
    copies.first = copies.folder / "first.html";
    copies.second = copies.folder / "second.html";
    const bool written = files::Write(copies.first, WithoutFileProperties(conversion.results[0])) &&
                         files::Write(copies.second, WithoutFileProperties(conversion.results[1]));
    if (!written) return {std::string(NoRoom)};
    return copies;
}

bool SaveDocAsTxt(std::string_view document, std::string_view target) {
    const std::optional<std::string> text = TextOf(document);
    return text && files::WriteText(target, *text);
}

bool WordFind(std::string_view document, std::string_view pattern, bool caseSensitive, bool wholeWord) {
    const std::optional<std::string> text = TextOf(document);
    if (!text) return false;
    const auto find = [&](std::size_t from) {
        return caseSensitive ? text->find(pattern, from) : FindNoCase(*text, pattern, from);
    };
    // Moving on by one byte also finds matches that overlap. For the whole word "cat" in "concat
    // cat", the match at 3 touches the n and is passed over; the one at 7 has a space before it
    // and the end of the text after it, so it counts. An npos lies beyond the size and ends the
    // loop.
    for (std::size_t at = find(0); at < text->size(); at = find(at + 1)) {
        const bool touchesWord =
            (at > 0 && IsWordCharacterAt(*text, at - 1)) || IsWordCharacterAt(*text, at + pattern.size());
        if (!wholeWord || !touchesWord) return true;
    }
    return false;
}

}  // namespace orvane::WordUtils
