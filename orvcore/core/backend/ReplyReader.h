#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "orvcore/core/backend/HeadInfo.h"
#include "orvcore/core/backend/RevisionInfo.h"

namespace orvane {

class MalformedReply : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the records with which the RCS runner answers (see docs/formats.md).
/// Every member throws `MalformedReply` when the bytes end early or a marker is not the expected one.
class ReplyReader {
public:
    static constexpr std::int32_t OpenRecord = 85;
    static constexpr std::int32_t CloseRecord = 170;
    static constexpr std::int32_t EndOfList = 90;

    /// `bytes` must outlive the reader.
    explicit ReplyReader(std::string_view bytes) : rest_(bytes) {}

    /// The whole answer to "status".
    HeadInfo ReadStatus(ArchiveFacts& facts);
    /// The whole answer to "brstatus".
    BranchHeads ReadBranchStatus();
    /// The whole answer to "log". Either callback may be empty. False when it holds no revision.
    bool ReadLog(const RevisionCallback& onRevision, const SymbolCallback& onSymbol, ArchiveFacts& facts);

    HeadInfo ReadHeadRecord();
    std::int32_t ReadInt();
    std::string ReadString();

private:
    std::string_view Take(std::size_t count);
    void Expect(std::int32_t marker);
    bool ListGoesOn();
    RevisionInfo ReadRevision();

    std::string_view rest_;
};

}  // namespace orvane
