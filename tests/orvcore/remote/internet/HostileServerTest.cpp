/*
 * Plays a web server whose answers are damaged or misleading and checks that the Internet client
 * refuses them without harming local files. A test writes the next reply into the answer file, the
 * peer process serves it, and a client call then has to accept or reject it. Most tests pair a bad
 * reply with a sound one, so a client that refused everything would fail too.
 */
#include <gmock/gmock.h>

#include "orvcore/core/history/Search.h"
#include "orvcore/pack/Gzip.h"
#include "orvcore/projects/ProjectPrm.h"
#include "orvcore/remote/internet/IisLsFileCache.h"
#include "orvcore/remote/internet/IisUtils.h"
#include "platform/CArchive.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Zip.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

constexpr std::string_view Root = "C:\\Work";

class HostileServer : public testing::Test {
protected:
    void AnswerPacked(std::string_view text) const {
        Put(home.Path("plain"), text);
        ASSERT_TRUE(GzCompressFile(home.Path("plain"), answer));
    }

    TestHome home;
    // Members are built in this order: the peer is given a file under home, and client needs the
    // peer's port.
    std::string answer = home.Path("answer");
    PeerProcess peer = PeerProcess::Python("one_answer.py", {home.HostPath("answer")});
    IisUtils client{{Concat("http://127.0.0.1:", std::to_string(peer.Port()), "/lunder"), "ann", {}, "Docs"}};
};

TEST_F(HostileServer, CannotReplaceAWorkFileByAnErrorPageOrByHalfARevision) {
    constexpr std::string_view Work = "C:\\Work\\plan.txt";
    AnswerPacked("the revision");
    const std::string whole = Content(answer);
    Put(Work, "mine");
    // The second body lacks the last 6 bytes. A gzip stream ends with an 8-byte checksum and
    // length, so its packed text is complete and only the trailer shows the loss.
    for (const std::string& body : {std::string("<html>Bad gateway</html>"), whole.substr(0, whole.size() - 6)}) {
        Put(answer, body);
        EXPECT_FALSE(client.CheckOut("plan.txt", {.outFile = Work}));
        EXPECT_EQ(Content(Work), "mine");
    }
    Put(answer, whole);
    EXPECT_TRUE(client.CheckOut("plan.txt", {.outFile = Work}));
}

TEST_F(HostileServer, ABadLineSpoilsTheWholeListing) {
    const std::string good = "a.txt|7|1.0|7|ann||Exp|0|\n";
    ProjectPrm prm;
    prm.remote = client.Server();
    IisLsFileCache cache(prm, 60);
    cache.SetWorkRoot(Root);
    for (const std::string& bad : {std::string("garbage\n"), "..\\" + good}) {
        // The valid line comes first, so a reader that kept what it had parsed before the bad line
        // would be caught.
        AnswerPacked(good + bad);
        EXPECT_FALSE(cache.Recalculate(Root, false, {}, false));
        EXPECT_EQ(cache.Lookup(Root, "unread.txt"), LsFileCache::CannotTell);
    }
    CStrMap<int> listed;
    EXPECT_FALSE(client.ProjectListInMap(listed, false, Root, Root));
    AnswerPacked(good);
    EXPECT_EQ(cache.LookupEx(Root, "a.txt"), 7);
}

TEST_F(HostileServer, ASearchResultMustBeWholeAndInsideTheRoot) {
    const auto accepted = [&](std::uint32_t count, std::string_view name) {
        CArchive found = CArchive::Storing();
        found.WriteDword(count);
        found.WriteString(name);
        Put(answer, found.Bytes());
        return static_cast<bool>(client.Search({.pattern = "x"}, Root));
    };
    EXPECT_TRUE(accepted(1, "a.txt"));
    // The count promises two names but one follows, so reading must notice the early end.
    EXPECT_FALSE(accepted(2, "a.txt"));
    EXPECT_FALSE(accepted(1, "..\\a.txt"));
}

TEST_F(HostileServer, AZipCannotLeaveTheRoot) {
    Put("C:\\In\\up\\planted.txt", "x");
    ASSERT_TRUE(ZipEntries(answer, "C:\\In", {"up\\planted.txt"}));
    EXPECT_TRUE(client.CoFiles({"C:\\Work\\a.txt"}, Root, {}));
    // Both names have 10 characters, so the lengths and offsets stored in the zip still hold and
    // only the path is wrong.
    Put(answer, ReplaceAll(Content(answer), "up/planted", "../planted"));
    EXPECT_FALSE(client.CoFiles({"C:\\Work\\a.txt"}, Root, {}));
    EXPECT_FALSE(files::Exists("C:\\planted.txt"));
}

}  // namespace
}  // namespace orvane::test
