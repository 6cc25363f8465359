#pragma once

#include <string>

#include "platform/CArchive.h"
#include "platform/Checksum.h"

namespace orvane::test {

/// The records of a work folder as the build before kept them: each name and its record, in the order of the names,
/// then an empty name and the checksum of all bytes before it.
template <class Records>
std::string EarlierRecordsForm(const Records& records) {
    CArchive archive = CArchive::Storing();
    for (const auto& [name, record] : records) {
        archive.WriteString(name);
        archive.WriteString(record);
    }
    CArchive seal = CArchive::Storing();
    seal.WriteDword(Checksum(archive.Bytes()));
    archive.WriteString("");
    archive.WriteString(seal.Bytes());
    return archive.Bytes();
}

}  // namespace orvane::test
