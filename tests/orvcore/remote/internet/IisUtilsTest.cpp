/*
 * Checks the static helpers and address accessors of the Internet client without a server: how
 * typed addresses are normalised, how received names map to work paths, and how files are packed
 * and bundled for the journey. Packing and bundling are tested as round trips, followed by a
 * damaged input that must be refused.
 */
#include "orvcore/remote/internet/IisUtils.h"

#include <gmock/gmock.h>

#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

TEST(WebAddresses, NameTheComponentsBaseFolder) {
    const struct {
        std::string_view typed;
        bool ssl;
        std::string_view address;
    } cases[] = {
        {" srv\\docs\\ ", false, "http://srv/docs"},
        {"HTTP://srv/docs/ASP/", false, "HTTP://srv/docs"},
        {"http://srv/docs", true, "https://srv/docs"},
        {"https://srv/docs", false, "http://srv/docs"},
        {" ", true, ""},
    };
    // The flag overrides a typed scheme, so https with false becomes http. A scheme that already
    // agrees keeps its spelling, as HTTP does.
    for (const auto& each : cases) EXPECT_EQ(IisUtils::ValidateHost(each.typed, each.ssl), each.address);

    // The last folder of the address moves into the handler's URL, and the host keeps the rest
    // without the scheme.
    const IisUtils client({"https://srv/a/docs", {}, {}, {}});
    EXPECT_EQ(client.GetPureHost(), "srv/a");
    EXPECT_EQ(client.GetUploadHandlerUrl(), "docs/asp/uploader.asp");
}

TEST(NamesFromAServer, StayBelowTheWorkRoot) {
    for (const char* name : {"a\\b.txt", "\\a/b.txt"})
        EXPECT_EQ(IisUtils::WorkPathOf("C:\\W", name), "C:\\W\\a\\b.txt");
    // The third name enters one folder and climbs two, so it ends above the root although it does
    // not start with dots.
    for (const char* name : {"", "..\\b", "a/../../b", "D:\\b"}) EXPECT_FALSE(IisUtils::WorkPathOf("C:\\W", name));
}

TEST(PackedFiles, MustBeGzip) {
    const TestHome home;
    Put("C:\\t\\a.txt", "text");
    EXPECT_EQ(Content(IisUtils::UnPackFile(IisUtils::PackFile("C:\\t\\a.txt", true))), "text");
    Put("C:\\t\\a.txt.gz", "<html>Bad gateway</html>");
    // A refused archive yields an empty path and leaves the earlier unpacked text alone.
    EXPECT_EQ(IisUtils::UnPackFile("C:\\t\\a.txt.gz"), "");
    EXPECT_EQ(Content("C:\\t\\a.txt"), "text");
}

TEST(Bundles, CarryLongLinesAndAllRightsButNoPaths) {
    const TestHome home;
    const std::string line(3000, 'x');
    // The top bit is set, so the bundle's signed decimal reads -2147483648 + 1 = -2147483647, and
    // reading it back must restore the same bits.
    const auto rights = UserGroup::Permissions::FromBits(0x80000001);
    for (const char* name : {"prjprm.stp", "UsgData.stp", "MstData.stp"})
        Put(Concat("C:\\in\\", name), "a\r\n\r\n" + line);
    // StateLst.stp is still absent, which stops the bundle. An empty file is enough to satisfy it.
    EXPECT_EQ(IisUtils::GetStpFilesInOneFile("C:\\in", rights, "C:\\t"), "");
    Put("C:\\in\\StateLst.stp", "");
    const std::string bundle = IisUtils::GetStpFilesInOneFile("C:\\in", rights, "C:\\t");
    EXPECT_THAT(Content(bundle), testing::StartsWith("***STP = -2147483647\n***STP = prjprm.stp\n"));

    UserGroup::Permissions received;
    EXPECT_TRUE(IisUtils::CreateAllStpFiles(bundle, "C:\\out", received));
    EXPECT_EQ(received.Bits(), rights.Bits());
    // The blank line is dropped and the last line gains a line end, while the 3000 characters
    // arrive uncut.
    EXPECT_EQ(Content("C:\\out\\MstData.stp"), Concat("a\r\n", line, "\r\n"));

    Put(bundle, ReplaceAll(Content(bundle), "UsgData.stp", "..\\escaped"));
    EXPECT_FALSE(IisUtils::CreateAllStpFiles(bundle, "C:\\out", received));
    EXPECT_FALSE(files::Exists("C:\\escaped"));
}

}  // namespace
}  // namespace orvane::test
