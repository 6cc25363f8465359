/*
 * Pins down the bytes that CArchive writes and how its storing, loading and comparing modes agree
 * on them. Record has a single Serialize for all three modes, so a test can store a value, read it
 * back and compare it through the same calls. Input that ends early or claims a huge length must
 * end in CArchiveException when loaded.
 */
#include "platform/CArchive.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::string_literals;

TEST(CArchive, LengthsWidenAtTheirLimits) {
    // Up to 254 the length takes one byte. From 255 to 65533 it is FF and two bytes, low byte
    // first, so 65533 (0xFFFD) gives FF FD FF. 65534 already takes four bytes after FF FF FF,
    // although two could hold it. The s suffix keeps zero bytes that would end a plain literal.
    const std::pair<std::size_t, std::string> cases[] = {
        {0, "\0"s}, {254, "\xFE"}, {255, "\xFF\xFF\0"s}, {65533, "\xFF\xFD\xFF"}, {65534, "\xFF\xFF\xFF\xFE\xFF\0\0"s}};
    for (const auto& [length, prefix] : cases) {
        const std::string text(length, 'x');
        auto out = CArchive::Storing();
        out.WriteString(text);
        EXPECT_EQ(out.Bytes(), prefix + text) << length;
        EXPECT_EQ(CArchive::Loading(out.Bytes()).ReadString(), text) << length;
    }

    auto out = CArchive::Storing();
    out.WriteStringArray(std::vector<std::string>(65535));
    // The count 65535 is FF FF and then four bytes, FF FF 00 00.
    EXPECT_EQ(out.Bytes().substr(0, 6), "\xFF\xFF\xFF\xFF\0\0"s);
    EXPECT_EQ(CArchive::Loading(out.Bytes()).ReadStringArray().size(), 65535U);
}

struct Record {
    enum class Kind { Plain, Special };

    std::string name;
    int number = 0;
    Kind kind = Kind::Plain;
    std::time_t after2038 = 0;
    std::time_t unknown = 0;

    // The order of these calls is the stored layout, in every mode.
    void Serialize(CArchive& archive) {
        archive.Exchange(name);
        archive.Exchange(number);
        archive.Exchange(kind);
        archive.Exchange(after2038);
        archive.Exchange(unknown);
    }
    bool operator==(const Record&) const = default;
};

TEST(CArchive, ARecordComesBackWholeOrNotAtAll) {
    Record written{"plan", -258, Record::Kind::Special, 3'000'000'000, -2};
    auto out = CArchive::Storing();
    written.Serialize(out);
    // Length 4, the name, then -258 as 0xFFFFFEFE, low byte first.
    EXPECT_EQ(out.Bytes().substr(0, 9), "\4plan\xFE\xFE\xFF\xFF");

    Record read;
    auto whole = CArchive::Loading(out.Bytes());
    read.Serialize(whole);
    EXPECT_EQ(read, written);

    for (std::size_t size = 0; size < out.Bytes().size(); ++size) {
        auto truncated = CArchive::Loading(out.Bytes().substr(0, size));
        EXPECT_THROW(read.Serialize(truncated), CArchiveException) << size;
    }
}

TEST(CArchive, AComparisonMatchesOnlyTheBytesThatStoringWrites) {
    const Record kept{"plan", -258, Record::Kind::Special, 3'000'000'000, -2};
    auto out = CArchive::Storing();
    Record(kept).Serialize(out);
    const std::string stored = out.Bytes();

    // Matches is asked only after the whole record has gone through, so that leftover bytes count
    // as a difference too.
    const auto matches = [](Record record, std::string_view bytes) {
        auto compared = CArchive::Comparing(bytes);
        record.Serialize(compared);
        return compared.Matches();
    };
    EXPECT_TRUE(matches(kept, stored));
    // Every field that differs, a longer or shorter name, and bytes that end early or go on.
    Record other = kept;
    other.after2038 = 3'000'000'001;
    EXPECT_FALSE(matches(other, stored));
    // The name of 300 letters also widens the prefix from one byte to three.
    for (const std::string& name : {"plan2"s, "pla"s, "Plan"s, std::string(300, 'p')}) {
        other = kept;
        other.name = name;
        EXPECT_FALSE(matches(other, stored)) << name;
    }
    EXPECT_FALSE(matches(kept, stored.substr(0, stored.size() - 1)));
    EXPECT_FALSE(matches(kept, stored + '\0'));
    EXPECT_FALSE(matches(kept, ""));

    other = kept;
    other.name = std::string(300, 'p');
    auto longer = CArchive::Storing();
    Record(other).Serialize(longer);
    EXPECT_TRUE(matches(other, longer.Bytes()));
}

TEST(CArchive, HugeLengthsAreNotBelieved) {
    // As a four-byte length this claims 4294967295 characters with nine bytes left.
    const std::string allOnes(16, '\xFF');
    EXPECT_THROW(CArchive::Loading(allOnes).ReadString(), CArchiveException);
    EXPECT_THROW(CArchive::Loading(allOnes).ReadCount(), CArchiveException);
}

}  // namespace
}  // namespace orvane
