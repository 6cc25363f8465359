// A small and a large binary, locked and checked in at three workstations, each revision compared by cmp.

#include "platform/Strings.h"
#include "tests/stories/ThreeWorkstations.h"
#include "tests/support/RandomBytes.h"

namespace orvane::test {
namespace {

using testing::HasSubstr;

constexpr std::size_t Large = 20 * 1024 * 1024;

using BinaryStories = ThreeWorkstations;

// Joe's two edits move the film to 1.2 and Kim's one moves the logo to 1.1, so Ann, who added
// both, falls behind by a different count on each.
TEST_F(BinaryStories, ASmallAndALargeBinaryComeBackWholeAtEveryWorkstation) {
    Start("exclusive");
    const std::string logo = RandomBytes(3000, 1);
    std::string film = RandomBytes(Large, 2);
    ann.Write("logo.png", logo);
    ann.Write("media/film.bin", film);
    EXPECT_EQ(ann.Do({"add", "."}), "logo.png: added as 1.0\nmedia/film.bin: added as 1.0\n");
    Note("logo.png", "1.0", logo);
    Note("media/film.bin", "1.0", film);

    joe.Do({"checkout", "."});
    EXPECT_TRUE(StockSame(joe.Path("media/film.bin"), ann.Path("media/film.bin")));
    EXPECT_EQ(joe.Do({"lock", "media/film.bin"}), "media/film.bin: locked 1.0\n");
    // Kim has checked nothing out yet, so the film is new to her, and Joe's lock shows beside
    // that.
    EXPECT_EQ(StatusOf(kim, "media/film.bin"), "New; Blocked by joe\t1.0");
    // Five bytes replace five at offset 10485760, so the length stays the same and only the
    // content tells 1.1 from 1.0. The next edit adds seven bytes at the end instead.
    film.replace(Large / 2, 5, "edit!");
    CheckIn(joe, "media/film.bin", film);
    film.append("the end");
    joe.Do({"lock", "media/film.bin"});
    CheckIn(joe, "media/film.bin", film);
    EXPECT_EQ(StockRevisions("media/film.bin"), (std::vector<std::string>{"1.2", "1.1", "1.0"}));

    kim.Do({"checkout", "logo.png"});
    CheckIn(kim, "logo.png", RandomBytes(3000, 3));
    EXPECT_EQ(ann.Do({"status"}), "Updated\t1.1\tlogo.png\nUpdated\t1.2\tmedia/film.bin\n");
    EXPECT_EQ(ann.Do({"checkout", "."}), "logo.png: checked out 1.1\nmedia/film.bin: checked out 1.2\n");
    EXPECT_TRUE(StockSame(ann.Path("media/film.bin"), joe.Path("media/film.bin")));
    EXPECT_THAT(ann.Do({"diff", "-r", "1.0", "-r", "1.1", "logo.png"}), HasSubstr("differ"));
    for (const char* name : {"logo.png", "media/film.bin"}) ExpectEveryRevision(kim, name, false);
}

TEST_F(BinaryStories, ABinaryEditedAtTwoPlacesIsLeftToItsOwners) {
    Start("concurrent");
    ann.Write("logo.png", RandomBytes(3000, 1));
    ann.Do({"add", "logo.png"});
    // The same size and seed give the same bytes again, so the content needs no variable to be
    // compared later.
    Note("logo.png", "1.0", RandomBytes(3000, 1));
    joe.Do({"checkout", "logo.png"});
    CheckIn(ann, "logo.png", RandomBytes(3000, 2));
    joe.Write("logo.png", RandomBytes(3000, 3));
    // Joe's copy was made from 1.0 and Ann's check-in has moved the head to 1.1, so it is both
    // outdated and edited.
    EXPECT_EQ(StatusOf(joe, "logo.png"), "Updated; edited\t1.1");
    EXPECT_THAT(joe.Refused({"checkin", "-m", "mine", "logo.png"}), HasSubstr("newer than what they were made to"));
    EXPECT_THAT(joe.Refused({"merge", "logo.png"}), HasSubstr("Orvane merges only text"));
    // Neither refusal may touch Joe's file; only the forced check-out below replaces his edit.
    EXPECT_EQ(joe.Read("logo.png"), RandomBytes(3000, 3));
    EXPECT_EQ(joe.Do({"checkout", "-f", "logo.png"}), "logo.png: checked out 1.1\n");
    ExpectEveryRevision(kim, "logo.png", false);
}

}  // namespace
}  // namespace orvane::test
