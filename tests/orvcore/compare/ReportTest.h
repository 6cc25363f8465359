/*
 * Runs an engine on two files and reduces its HTML page to text that a test can compare as a
 * string. The engine is the template argument; it must be default constructible and offer
 * CreateReport. Content goes to disk, the report is written and read back with plain line ends,
 * and Marks cuts the header and shortens the spans. Files and engine settings last for a whole
 * test, so Report without arguments compares the same files again under new settings.
 */
#pragma once

#include <regex>
#include <string>
#include <string_view>

#include <gmock/gmock.h>

#include "orvcore/compare/DiffEngine.h"
#include "platform/Strings.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

inline constexpr std::string_view IdenticalPage = "<html>CANNOT COMPARE!!!<br><br>REASON: FILES ARE IDENTICAL.</html>";

template <class Engine>
class ReportTest : public ::testing::Test {
protected:
    /// The report on two files with this content.
    std::string Report(std::string_view baseContent, std::string_view modifiedContent) {
        Put(base, baseContent);
        Put(modified, modifiedContent);
        return Report();
    }

    std::string Report() {
        result = engine.CreateReport(base, modified, report);
        return ToLf(Content(report));
    }

    /// The compared text as the report shows it: [-deleted-], {+added+}, and "@" for each anchor.
    std::string Marked(std::string_view baseContent, std::string_view modifiedContent) {
        return Marks(Report(baseContent, modifiedContent));
    }

    static std::string Marks(std::string page) {
        // The order counts. Spans holding just a line end go first, or they would become marks of
        // their own, and the closing tags go last because the span patterns need them. The first
        // pattern has its own raw string delimiter as it contains )".
        const std::pair<const char*, const char*> shorthand[] = {
            {R"x(<span class="HD(Added|Deleted)">\n</span>)x", "\n"},
            {R"(<span class="HDDeleted">([^<]*)</span>)", "[-$1-]"},
            {R"(<span class="HDAdded">([^<]*)</span>)", "{+$1+}"},
            {R"(<a name="diff" id="c\d+">)", "@"},
            {R"(</a>|</span>\n</pre>\n</body>\n</html>\n)", ""},
        };
        for (const std::string_view headerEnd : {"-->\n</style>\n", "<span class=\"HDNormal\">\n"}) {
            // A header end that does not occur cuts nothing.
            if (const std::size_t at = page.find(headerEnd); at != page.npos) page.erase(0, at + headerEnd.size());
        }
        // What a page's own head gets of the report.
        if (page.starts_with("</head>")) page.erase(0, std::string_view("</head>").size());
        for (const auto& [pattern, mark] : shorthand) page = std::regex_replace(page, std::regex(pattern), mark);
        return page;
    }

    TestHome home;
    const std::string base = home.Path("old\\document");
    // The blank and the "#" make this path one that has to be escaped in an address.
    const std::string modified = home.Path("new #1\\document");
    const std::string report = home.Path("report.html");
    Engine engine;
    bool result = false;
};

}  // namespace orvane::test
