/*
 * Pins down how paths are split, compared, made relative and followed back, mostly on plain
 * strings in Windows notation. Tables hold the cases where several functions must agree on the
 * same path. The last test moves real files in a temporary home, with a fault injected into
 * renaming, to show what is on disk after a failure and after repeated moves.
 */
#include "orvcore/util/PathUtils.h"

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/support/DiskFault.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

TEST(PathUtils, ADotInAFolderIsNoExtension) {
    // The extension is looked for only behind the last separator, so the dot in "C:\a.b\file"
    // belongs to the folder and ".txt" is appended. In ".profile" the leading dot does count,
    // which leaves an empty stem and gives ".txt".
    const struct {
        const char *path, *folder, *extension, *replaced;
    } cases[] = {
        {R"(C:\a\b.doc)", R"(C:\a)", "doc", R"(C:\a\b.txt)"},
        {R"(C:\a.b\file)", R"(C:\a.b)", "", R"(C:\a.b\file.txt)"},
        {"readme", "", "", "readme.txt"},
        {".profile", "", "profile", ".txt"},
        {R"(C:\dir\)", "", "", R"(C:\dir\.txt)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFolderOfPath(c.path), c.folder);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
        EXPECT_EQ(ReplaceExtension(c.path, "txt"), c.replaced);
    }
    // A path that ends in a backslash is taken as a name without a folder, and only that last
    // backslash is dropped.
    EXPECT_EQ(SplitPath(R"(C:\dir\)").name, R"(C:\dir)");
    EXPECT_EQ(SplitPath(R"(a\b\c)").folder, R"(a\b)");
    EXPECT_EQ(SplitPath("").folder, "");
    EXPECT_EQ(SplitPath("").name, "");
}

TEST(PathUtils, ComparisonsStopAtBoundaries) {
    // Case, the kind of slash and doubled slashes make no difference, but a trailing backslash
    // does, and ".." is not resolved.
    EXPECT_TRUE(IsSamePath("C:/Rep//a", R"(c:\rep\A)"));
    EXPECT_FALSE(IsSamePath(R"(C:\rep\a\)", R"(C:\rep\a)"));
    EXPECT_FALSE(IsSamePath(R"(C:\rep\x\..\a)", R"(C:\rep\a)"));

    EXPECT_TRUE(PathStartsWith(R"(C:\Work\Proj)", R"(c:\work)"));
    // The prefix "C:\" ends in a separator itself, so any name may follow. "C:\Work" needs a
    // boundary after it, and the "s" of "Workshop" is one only when passed as the extra character.
    EXPECT_TRUE(PathStartsWith(R"(C:\Workshop)", R"(C:\)"));
    EXPECT_FALSE(PathStartsWith(R"(C:\Workshop)", R"(C:\Work)"));
    EXPECT_TRUE(PathStartsWith(R"(C:\Workshop)", R"(C:\Work)", 's'));
    EXPECT_FALSE(PathStartsWith(R"(C:\Work)", ""));

    // Here the two dots merely begin a name and are no step up. The names below are empty, climb
    // out of the folder, start at a root or carry a drive.
    EXPECT_TRUE(StaysInsideFolder("word/..rels"));
    for (const char* name : {"", "..", "a/../../b", R"(\a)", "/a", "C:a"})
        EXPECT_FALSE(StaysInsideFolder(name)) << name;
}

TEST(PathUtils, ARelativePathLeadsBackFromItsFolder) {
    // Relative paths use forward slashes and ignore case in the shared part. From Z:\w\docs\sub to
    // Z:\w\other\sub only Z:\w is shared, so it takes two steps up and then "other/sub". Another
    // drive or share has no relative path and gives an empty string.
    const struct {
        const char *folder, *path, *relative;
    } cases[] = {
        {R"(Z:\w\docs)", R"(Z:\w\docs\b.txt)", "b.txt"},
        {R"(Z:\w\docs\sub)", R"(z:\W\Docs\t.txt)", "../t.txt"},
        {R"(Z:\w\docs)", R"(Z:\w\docs\sub\deep\d.txt)", "sub/deep/d.txt"},
        {R"(Z:\w\docs\sub)", R"(Z:\w\other\sub)", "../../other/sub"},
        {R"(\\srv\share\docs)", R"(\\srv\share\x.txt)", "../x.txt"},
        {R"(Z:\w\docs)", R"(C:\w\docs\b.txt)", ""},
        {R"(\\srv\share\docs)", R"(\\srv\other\docs\b.txt)", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RelativePath(c.folder, c.path), c.relative) << c.path;
        // An empty result leads nowhere, so only the others are followed back to where they came
        // from.
        if (*c.relative) {
            EXPECT_TRUE(IsSamePath(FollowRelativePath(c.folder, c.relative), c.path)) << c.path;
        }
    }
    EXPECT_EQ(FollowRelativePath(R"(Z:\w)", "./a/../b.txt"), R"(Z:\w\b.txt)");
    // One step up from Z:\w reaches the drive's root, and the second would leave it. A share is a
    // root already, so there a single step is too many.
    EXPECT_EQ(FollowRelativePath(R"(Z:\w)", "../../b.txt"), "");
    EXPECT_EQ(FollowRelativePath(R"(\\srv\share)", "../b.txt"), "");
}

TEST(PathUtils, AFailedMoveKeepsTheTarget) {
    const TestHome home;
    Put(R"(C:\new)", "new");
    Put(R"(C:\rep\old.stp)", "old");
    // A read-only target must not stop the move that succeeds further down.
    ASSERT_TRUE(files::SetReadOnly(R"(C:\rep\old.stp)", true));
    {
        // Makes every rename fail until the end of this block, and the target has to survive that
        // with its old content.
        const DiskFault fault([](FileChange change, std::string_view) { return change == FileChange::Rename; });
        EXPECT_FALSE(MoveFileOver(R"(C:\new)", R"(C:\rep\old.stp)"));
    }
    EXPECT_EQ(Content(R"(C:\rep\old.stp)"), "old");

    EXPECT_TRUE(MoveFileOver(R"(C:\new)", R"(C:\rep\old.stp)"));
    EXPECT_EQ(MoveFileToExt(R"(C:\rep\old.stp)", "cpb"), R"(C:\rep\old.cpb)");
    // The source is gone by now, yet the call still returns the target's path; the next call has
    // source and target equal. The content stays "new" throughout.
    EXPECT_EQ(MoveFileToExt(R"(C:\rep\old.stp)", "cpb"), R"(C:\rep\old.cpb)");
    EXPECT_EQ(MoveFileToExt(R"(C:\rep\old.cpb)", "cpb"), R"(C:\rep\old.cpb)");
    EXPECT_EQ(Content(R"(C:\rep\old.cpb)"), "new");
}

}  // namespace
}  // namespace orvane::test
