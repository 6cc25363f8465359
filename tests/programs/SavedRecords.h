#pragma once

// The records that `orvane` keeps of a user's work files, as a test reads and changes them: to make them look saved
// in a run of the system before a power cut, and as that cut left the files they describe.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/Strings.h"
#include "programs/orvane/RecordsFile.h"
#include "tests/support/TestHome.h"

namespace orvane::test {

/// The records files below a user's Orvane home.
inline std::vector<std::string> RecordsFiles(const Sandbox& sandbox, const std::string& user) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.HostPath("homes/" + user))) {
        if (entry.path().filename() == ",records") found.push_back(FromHostPath(entry.path().string()));
    }
    return found;
}

/// The records of one file, by name.
inline CStrMap<std::string> RecordsIn(const std::string& path) {
    CStrMap<std::string> records;
    const cli::records::Snapshot all = cli::records::Snapshot::ReadAll(path);
    for (const cli::records::Saved& saved : all.All()) {
        records.emplace(saved.name, saved.record);
    }
    return records;
}

/// The records of a user's work folders, as a system that has started since would find them: saved in another run.
inline void SavedBeforeARestart(const Sandbox& sandbox, const std::string& user) {
    for (const std::string& path : RecordsFiles(sandbox, user)) {
        ASSERT_TRUE(cli::records::Save(path, RecordsIn(path), "a run of the system before a power cut"));
    }
}

/// Where the copies of revisions seen at the workstation begin, which end a record: the checksum of the archive's
/// name, a count of two bytes, and for each its revision, its size and its digest of 32 digits, each string after
/// its length in a byte. The first place from the end whose bytes read so to the end.
inline std::size_t SeenCopiesAt(const std::string& record) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(record[at]); };
    const auto readsToTheEnd = [&](std::size_t at) {
        at += sizeof(std::uint32_t);
        if (at + 2 > record.size()) return false;
        std::size_t count = byte(at) | byte(at + 1) << 8;
        for (at += 2; count > 0; --count) {
            if (at >= record.size()) return false;
            at += 1 + byte(at) + 2 * sizeof(std::uint32_t);
            if (at >= record.size() || byte(at) != 32) return false;
            at += 1 + 32;
        }
        return at == record.size();
    };
    for (std::size_t at = record.size() - sizeof(std::uint32_t) - 2; at > 0; --at) {
        if (readsToTheEnd(at)) return at;
    }
    ADD_FAILURE() << "no copies seen at the end of the record";
    return record.size();
}

/// A power cut leaves a file as it was at some moment before the cut, so the time at which the file itself last
/// changed is at most the one that its record holds. A test can only damage a file by writing it, which moves that
/// time; the record of the work file `work` (a Windows path) is made to hold the file's present one instead. That
/// time comes just before the copies seen, in nanoseconds, as two DWORDs, the low one first.
inline void RecordAsAPowerCutLeftIt(const Sandbox& sandbox, const std::string& user, const std::string& work) {
    const std::optional<files::Info> now = files::Examine(work);
    ASSERT_TRUE(now && now->changed != 0) << work;
    const std::string name = ToLower(SplitPathView(work).name);
    for (const std::string& path : RecordsFiles(sandbox, user)) {
        CStrMap<std::string> records = RecordsIn(path);
        const auto found = records.find(name);
        if (found == records.end()) continue;
        std::string& record = found->second;
        const std::size_t seen = SeenCopiesAt(record);
        ASSERT_GE(seen, sizeof(std::uint64_t)) << work;
        for (std::size_t byte = 0; byte < sizeof(std::uint64_t); ++byte) {
            record[seen - sizeof(std::uint64_t) + byte] = static_cast<char>(now->changed >> (8 * byte));
        }
        ASSERT_TRUE(cli::records::Save(path, records, "a run of the system before a power cut"));
    }
}

}  // namespace orvane::test
