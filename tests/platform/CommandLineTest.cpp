/*
 * Checks that texts joined into one command line split back into the same words, both in the
 * quoting of program arguments and in the `'"..."'` form of parameters. The two directions are
 * tested against each other, then against fixed strings.
 */
#include "platform/CommandLine.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace orvane {
namespace {

using Words = std::vector<std::string>;

const Words AwkwardTexts{"",    " ",  "a b", "\"",    "'",      "\"'",  "\"' '\"-Oevil", "\"''",
                         "x\"", "\\", "a\\", "a\\\"", "\\\\ b", "a\nb", "\t\xff"};

TEST(CommandLine, SplitsAsAWindowsProgramDoes) {
    // A backslash escapes only in front of a quote: in `a\\\"b` three become one and the quote
    // stays literal, whereas `a\\\b` keeps all three.
    const std::pair<std::string, Words> cases[] = {
        {"", {}},
        {R"(  p   a	b )", {"p", "a", "b"}},
        {R"("C:\Program Files\p.exe" "a b" "")", {R"(C:\Program Files\p.exe)", "a b", ""}},
        {R"("C:\dir\"p a)", {R"(C:\dir\p)", "a"}},
        {R"(p a\\\b d"e f"g)", {"p", R"(a\\\b)", "de fg"}},
        {R"(p a\\\"b "c\\" d)", {"p", R"(a\"b)", R"(c\)", "d"}},
        {R"(p "a""b" "open end)", {"p", R"(a"b)", "open end"}},
    };
    for (const auto& [line, words] : cases) EXPECT_EQ(SplitCommandLine(line), words) << line;
}

TEST(CommandLine, NoTextCanAddAnArgument) {
    for (const std::string& text : AwkwardTexts) {
        EXPECT_EQ(SplitArguments(QuoteArgument(text) + " next"), (Words{text, "next"}));
        EXPECT_EQ(SplitParameters(JoinParameters({text, "next"})), (Words{text, "next"}));
    }
}

TEST(CommandLine, OrdinaryTextsAreOnlyEnclosed) {
    EXPECT_EQ(QuoteArgument(R"(C:\a b\c)"), R"("C:\a b\c")");
    EXPECT_EQ(JoinParameters({"co", R"(it's "so")"}), R"('"co"' '"it's "so""' )");
}

TEST(CommandLine, MalformedParameterStringsAreRefused) {
    // `'"co"'` fails merely for lacking the space that must follow each parameter, the last one
    // included.
    for (const char* text : {"co", R"('"co)", R"('"co"')", R"('"co"'x )", R"('"co"' x)"}) {
        EXPECT_EQ(SplitParameters(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace orvane
