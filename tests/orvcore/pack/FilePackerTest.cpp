/*
 * Packs and unpacks real files in a temporary home and compares their contents, with the gzip and
 * gunzip of the host as a second opinion. FilePacker derives the name of its result from that of
 * its input, while the Gz functions take both names. With a base file, the packer stores a
 * difference instead of the content. Several tests put an older file at the target first, to see
 * whether it is replaced on success and kept on failure.
 */
#include "orvcore/pack/FilePacker.h"

#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "orvcore/pack/Gzip.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

class Packing : public testing::Test {
protected:
    // Runs a program of the host through the shell, with -f so that it replaces an existing
    // target. The path stands in single quotes and must not contain one.
    bool Stock(std::string_view program, std::string_view file) const {
        return std::system(Concat(program, " -f '", OnHost(file), "'").c_str()) == 0;
    }

    TestHome home;
    // The members are initialised in this order, each from those above it. The dot in the folder's
    // name is there to mislead a search for the extension.
    std::string plan = home.Path("rel1.2\\plan.doc");
    std::string packed = plan + ".gz";
    std::string content = RandomBytes(200'000, 1);
};

TEST_F(Packing, GzipAndThePackerReadEachOther) {
    for (const std::string& bytes : {content, content.substr(0, 65'536), std::string()}) {
        Put(plan, bytes);
        ASSERT_EQ(FilePacker().PackFile(plan), packed);
        // Both tools put their result in the place of their input, so UnpackFile below has to
        // create plan.doc itself.
        ASSERT_TRUE(Stock("gunzip", packed));
        EXPECT_TRUE(Content(plan) == bytes);

        ASSERT_TRUE(Stock("gzip", plan));
        ASSERT_EQ(FilePacker().UnpackFile(packed), plan);
        EXPECT_TRUE(Content(plan) == bytes);
    }
}

TEST_F(Packing, OnlyUnpackingCreatesAFolderAndBothReplaceReadOnlyFiles) {
    const std::string elsewhere = home.Path("new\\plan.doc");
    Put(plan, content);
    Put(packed, "old");
    files::SetReadOnly(packed, true);
    // The folder "new" does not exist, and packing does not create it. Unpacking to the same path
    // does, further down.
    EXPECT_FALSE(GzCompressFile(plan, elsewhere));
    EXPECT_TRUE(GzCompressFile(plan, packed));
    EXPECT_FALSE(files::IsReadOnly(packed));
    EXPECT_TRUE(GzUncompressFile(packed, elsewhere));
    EXPECT_TRUE(Content(elsewhere) == content);

    Put(elsewhere, "old");
    files::SetReadOnly(elsewhere, true);
    EXPECT_TRUE(GzUncompressFile(packed, elsewhere));
    EXPECT_TRUE(Content(elsewhere) == content);
}

TEST_F(Packing, OnlyTheLastComponentLosesItsExtension) {
    const std::string readme = home.Path("rel1.2\\readme");
    Put(readme, content);
    ASSERT_TRUE(GzCompressFile(readme, readme + ".gz"));
    // With the source gone, the content compared below can only come from unpacking.
    files::Delete(readme);
    EXPECT_EQ(FilePacker().UnpackFile(readme + ".gz"), readme);
    EXPECT_TRUE(Content(readme) == content);
    // A name cut at the folder's dot would have left a file called "rel1".
    EXPECT_FALSE(files::Exists(home.Path("rel1")));
}

TEST_F(Packing, FailuresDestroyNothing) {
    Put(packed, "precious");
    // There is no plan.doc yet, so the packer must notice the missing source before it touches the
    // target.
    EXPECT_FALSE(FilePacker().PackFile(plan));
    EXPECT_EQ(Content(packed), "precious");

    Put(plan, content);
    ASSERT_TRUE(FilePacker().PackFile(plan));
    const std::string whole = Content(packed);
    const std::string dotless = home.Path("rel1.2\\readme");
    // The content is a whole packed file, so the refusal comes from the name, which has no
    // extension to lose.
    Put(dotless, whole);
    EXPECT_FALSE(FilePacker().UnpackFile(dotless));
    EXPECT_TRUE(Content(dotless) == whole);

    // Half a file fails only in the course of unpacking, and the existing plan.doc must survive
    // that as well.
    Put(packed, whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(FilePacker().UnpackFile(packed));
    EXPECT_TRUE(Content(plan) == content);
}

TEST_F(Packing, WithABaseOnlyTheDifferenceTravels) {
    const std::string base = home.Path("base"), result = home.Path("result");
    const FilePacker packer(base);
    Put(plan, content + "added");
    // The base does not exist yet. The same packer succeeds once it does, so the base is read on
    // each call and not in the constructor.
    EXPECT_FALSE(packer.Pack(plan, packed));

    // The 7 is there to show that packing without a base leaves the size alone. With one, it
    // receives the length of the whole new file, 200,005.
    std::uint64_t size = 7;
    ASSERT_TRUE(FilePacker().Pack(plan, packed, &size));
    EXPECT_EQ(size, 7U);

    Put(base, content);
    ASSERT_TRUE(packer.Pack(plan, packed, &size));
    EXPECT_EQ(size, content.size() + 5);
    EXPECT_LT(Content(packed).size(), 100U);
    ASSERT_TRUE(packer.Unpack(packed, result));
    EXPECT_TRUE(Content(result) == content + "added");

    // Another base of the same length must be noticed by its content, and the earlier result
    // stays.
    Put(base, RandomBytes(content.size(), 2));
    EXPECT_FALSE(packer.Unpack(packed, result));
    EXPECT_TRUE(Content(result) == content + "added");
}

TEST_F(Packing, ThreadsDoNotMixTheirFiles) {
    // The threads join when the vector goes out of scope, while the home in the fixture still
    // exists.
    std::vector<std::jthread> threads;
    for (unsigned seed = 0; seed < 4; ++seed) {
        threads.emplace_back([this, seed] {
            const std::string file = home.Path(std::to_string(seed)), bytes = RandomBytes(1'000'000, seed);
            Put(file, bytes);
            EXPECT_TRUE(GzCompressFile(file, file + ".gz") && GzUncompressFile(file + ".gz", file + ".out"));
            EXPECT_TRUE(Content(file + ".out") == bytes);
        });
    }
}

}  // namespace
}  // namespace orvane::test
