#include "orvcore/core/backend/ArchiveNameClaim.h"

#include <chrono>
#include <vector>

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

/// The file that claims the names of `archive`'s folder whose key is `key`.
std::string ClaimFile(std::string_view folder, std::string_view key) {
    // Named by a digest of the key: a key may be longer than a file's name can be.
    ContentDigest digest;
    digest.Add(key);
    return JoinPath(folder, Concat(Claim::SelfRecordedPrefix, digest.Finish()));
}

/// The files that claim names alike to `archive`, in its folder: under its key, and under the key of earlier builds
/// where that differs, as it does for a letter beyond A to Z with a case. Those builds claim only under theirs.
std::vector<std::string> ArchiveNameClaimFiles(std::string_view archive) {
    const auto [folder, name] = SplitPathView(archive);
    const std::string key = NameKey(name);
    const std::string earlier = EarlierNameKey(name);
    std::vector<std::string> files{ClaimFile(folder, key)};
    if (earlier != key) files.push_back(ClaimFile(folder, earlier));
    return files;
}

/// The other creator holds it while it writes a first revision: a moment for a text, seconds for a large document.
/// It is waited for as long as it works, up to `Patience`, the longest that a first revision may take; one of another
/// machine, which cannot be seen, up to the same. One that has been stopped is not waited for: it goes on only when
/// someone tells it to, and the refusal says whose it is.
std::optional<Claim> TakeWhenFree(const std::string& file, ClaimHolder& whose) {
    constexpr std::chrono::milliseconds Patience = 30s, LongestPause = 100ms;
    std::chrono::milliseconds waited = 0ms;
    for (std::chrono::milliseconds pause = 2ms;; pause = std::min(pause * 2, LongestPause)) {
        if (std::optional<Claim> claim = Claim::TakeSelfRecorded(file, &whose)) return claim;
        if (files::LastError() != files::Error::AlreadyExists || waited >= Patience) return std::nullopt;
        if (whose.kind == ClaimHolder::Kind::Running && IsStopped(whose.process)) return std::nullopt;
        Sleep(pause);
        waited += pause;
    }
}

}  // namespace

std::optional<ArchiveNameClaim> ArchiveNameClaim::Take(std::string_view archive, ClaimHolder* holder) {
    ClaimHolder seen;
    ClaimHolder& whose = holder ? *holder : seen;
    std::vector<Claim> claims;
    for (const std::string& file : ArchiveNameClaimFiles(archive)) {
        std::optional<Claim> claim = TakeWhenFree(file, whose);
        if (!claim) return std::nullopt;
        claims.push_back(std::move(*claim));
    }
    return ArchiveNameClaim(std::move(claims), std::string(archive));
}

std::optional<ClaimHolder> ArchiveNameClaim::HolderOf(std::string_view archive) {
    for (const std::string& file : ArchiveNameClaimFiles(archive)) {
        if (std::optional<ClaimHolder> holder = Claim::HolderOf(file)) return holder;
    }
    return std::nullopt;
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
