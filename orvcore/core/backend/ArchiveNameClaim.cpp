#include "orvcore/core/backend/ArchiveNameClaim.h"

#include <chrono>

#include "orvcore/util/PathUtils.h"
#include "platform/Checksum.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Names.h"
#include "platform/Process.h"
#include "platform/Strings.h"

namespace orvane {

using namespace std::chrono_literals;

namespace {

/// The file that claims names alike to `archive`, in its folder.
std::string ArchiveNameClaimFile(std::string_view archive) {
    const auto [folder, name] = SplitPathView(archive);
    // Named by a digest of the key: a key may be longer than a file's name can be.
    ContentDigest key;
    key.Add(NameKey(name));
    return JoinPath(folder, Concat(Claim::SelfRecordedPrefix, key.Finish()));
}

}  // namespace

std::optional<ArchiveNameClaim> ArchiveNameClaim::Take(std::string_view archive, ClaimHolder* holder) {
    // The other creator holds it while it writes a first revision: a moment for a text, seconds for a large document.
    // It is waited for as long as it works, up to `Patience`, the longest that a first revision may take; one of
    // another machine, which cannot be seen, up to the same. One that has been stopped is not waited for: it goes on
    // only when someone tells it to, and the refusal says whose it is.
    constexpr std::chrono::milliseconds Patience = 30s, LongestPause = 100ms;
    const std::string file = ArchiveNameClaimFile(archive);
    ClaimHolder seen;
    ClaimHolder& whose = holder ? *holder : seen;
    std::chrono::milliseconds waited = 0ms;
    for (std::chrono::milliseconds pause = 2ms;; pause = std::min(pause * 2, LongestPause)) {
        if (std::optional<Claim> claim = Claim::TakeSelfRecorded(file, &whose))
            return ArchiveNameClaim(std::move(*claim), std::string(archive));
        if (files::LastError() != files::Error::AlreadyExists || waited >= Patience) return std::nullopt;
        if (whose.kind == ClaimHolder::Kind::Running && IsStopped(whose.process)) return std::nullopt;
        Sleep(pause);
        waited += pause;
    }
}

std::optional<ClaimHolder> ArchiveNameClaim::HolderOf(std::string_view archive) {
    return Claim::HolderOf(ArchiveNameClaimFile(archive));
}

std::string ArchiveNameClaim::NamedAlike(std::string_view other) const {
    const auto [folder, name] = SplitPathView(archive_);
    // From the folder's index of names, not a listing for each archive, which in a large folder would make an add of
    // many documents take the square of their number.
    const std::optional<std::vector<std::string>> alike = files::NamesAlike(archive_);
    if (!alike) return {};
    for (const std::string& each : *alike) {
        if (each != name && each != other && !files::IsFolder(JoinPath(folder, each))) return each;
    }
    return {};
}

}  // namespace orvane
