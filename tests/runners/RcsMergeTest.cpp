// The commands that compare files.

#include "tests/runners/RcsRunnerFixture.h"

namespace orvane::test {
namespace {

TEST_F(RcsRunner, MergesWhateverTheLineEnds) {
    // The merged text takes its line ends from the second file: CR LF in the first and LF in the
    // second give LF. A conflict gives status 1 and still writes a result, marked with the labels.
    const struct {
        std::string first, base, second;
        int status;
        std::string merged;
    } cases[] = {
        {"A\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n", "a\nb\nC\n", 0, "A\nb\nC\n"},
        {"A\nb\nc", "a\nb\nc", "a\r\nb\r\nC", 0, "A\r\nb\r\nC"},
        {"a\nb\nc\n", "a\nb\nc", "A\nb\nc", 0, "A\nb\nc\n"},
        {"same\n", "old\n", "same\n", 0, "same\n"},
        {"a\nmine", "a\nold", "a\r\nyours", 1,
         "a\r\n<<<<<<< 1.2\r\nmine\r\n=======\r\nyours\r\n>>>>>>> Working copy\r\n"},
        // A first line that ends CR CR LF keeps that end in either form, and the others keep theirs.
        {"ann\ntop\r\r\nmid\nend\n", "top\r\r\nmid\nend\n", "top\r\r\nmid\nend\njoe\n", 0,
         "ann\ntop\r\r\nmid\nend\njoe\n"},
        {"top\r\r\nmid\nend\nann\n", "top\r\r\nmid\nend\n", "top\r\r\nmid\r\nend\r\n", 0,
         "top\r\r\nmid\r\nend\r\nann\r\n"},
        {"a\r\r\nm\r\r\nB\r\r\n", "a\r\r\nm\r\r\nb\r\r\n", "A\r\r\nm\r\r\nb\r\r\n", 0, "A\r\r\nm\r\r\nB\r\r\n"},
    };
    const std::string first = home.Path("-first"), base = home.Path("base");
    for (const auto& test : cases) {
        Put(first, test.first);
        Put(base, test.base);
        Put(work, test.second);
        EXPECT_EQ(Run({"diff3", "-E", first, base, work}), test.status);
        // The output is also the third input, so it must be read completely before it is replaced.
        // The run before, without "-O", has to give the same status and leave the work file as it
        // is, or this one would merge something else.
        EXPECT_EQ(Run({"diff3", "-E", "-am", "-O" + work, "-L1.2", "-L", "-LWorking copy", first, base, work}),
                  test.status);
        EXPECT_EQ(Content(work), test.merged);
    }
}

TEST_F(RcsRunner, AFailedMergeLeavesItsOutputAlone) {
    Put(work, "mine");
    // Status 2 means that no merge took place, unlike 1 for conflicts. As the output is also an
    // input here, a half-written result would cost the user's own text.
    EXPECT_EQ(Run({"diff3", "-E", "-am", "-O" + work, work, home.Path("missing"), work}), 2);
    // With no program to be found on the path the merge cannot run, and this too must show as 2.
    const ScopedEnvironment noPrograms("PATH", "/nowhere");
    EXPECT_EQ(Run({"diff3", "-E", "-am", "-O" + work, work, work, work}), 2);
    EXPECT_EQ(Content(work), "mine");
}

TEST_F(RcsRunner, ComparesBytes) {
    Put(home.Path("a"), "text\n");
    Put(home.Path("b"), "text\n");
    Put(home.Path("c"), "text\r\n");
    EXPECT_EQ(Run({"cmp", "-s", home.Path("a"), home.Path("b")}), 0);
    // Line ends count here, unlike in a merge: CR LF against LF is a difference, while a missing
    // file is an error.
    EXPECT_EQ(Run({"cmp", "-s", home.Path("a"), home.Path("c")}), 1);
    EXPECT_EQ(Run({"cmp", "-s", home.Path("a"), home.Path("missing")}), 2);
}

}  // namespace
}  // namespace orvane::test
