/*
 * Compares the two halves of an input as marked-up pages with three engines in turn.
 */
#include "fuzz/Target.h"
#include "orvcore/compare/PimbrelEngine.h"
#include "orvcore/compare/TextlDiffEngine.h"
#include "orvcore/compare/XmlDiffEngine.h"
#include "platform/Strings.h"

namespace orvane::fuzz {

std::vector<std::string> Seeds() {
    // Mixes what a parser treats specially: a bare "<" in a script, unclosed tags, both kinds of
    // quotes, a comment, an entity and CDATA.
    constexpr std::string_view Page =
        "<?xml version=\"1.0\"?><html><head><title>Lease</title><style>p{}</style><script>a<b</script>"
        "<meta charset=\"utf-8\"></head>\n<body onload=\"x\"><!-- note --><table><tr><td a='1'>The rent is "
        "900</td></tr>"
        "</table><pre>a  b\n</pre><img src=\"a.png\"/><a href=\"b\">&amp;</a><![CDATA[c]]><frame "
        "src=\"base\"></body></html>\n";
    // The second page differs by a changed figure with new tags around it, and by an image's name.
    return {Concat(Page, Between, ReplaceAll(ReplaceAll(Page, "900", "<b>950</b> a month"), "a.png", "b.png"))};
}

void Feed(std::string_view bytes) {
    const auto [first, second] = Halves(bytes);
    const std::string base = InFile("base", first), modified = InFile("modified", second),
                      report = InFile("report", {});
    // The engines share one report path, as only their getting through the input matters.
    PimbrelEngine().CreateReport(base, modified, report);
    XmlDiffEngine().CreateReport(base, modified, report);
    TextlDiffEngine().CreateReport(base, modified, report);
}

}  // namespace orvane::fuzz
