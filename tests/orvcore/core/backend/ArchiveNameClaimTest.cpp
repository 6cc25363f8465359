#include "orvcore/core/backend/ArchiveNameClaim.h"

#include <csignal>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "orvcore/util/PathUtils.h"
#include "platform/Checksum.h"
#include "platform/Files.h"
#include "platform/Strings.h"
#include "tests/support/TestHome.h"

namespace orvane::test {
namespace {

/// A process that holds the claim file `file` and has been stopped, as a creator stopped at a terminal is; it is not
/// waited for. Killed at the end.
class StoppedHolder {
public:
    explicit StoppedHolder(const std::string& file) {
        std::fflush(nullptr);
        child_ = fork();
        if (child_ == 0) {
            const std::optional<Claim> claim = Claim::TakeSelfRecorded(file);
            if (!claim) _exit(2);
            raise(SIGSTOP);
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child_, &status, WUNTRACED), child_);
        EXPECT_TRUE(WIFSTOPPED(status)) << "the holder could not take " << file;
    }
    ~StoppedHolder() {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;

    pid_t Process() const { return child_; }

private:
    pid_t child_ = -1;
};

/// The claim file that builds which folded A to Z only held for an archive's name: named by the digest of the name
/// composed, with A to Z in lower case.
std::string EarlierBuildsClaim(const std::string& folder, std::string_view key) {
    ContentDigest digest;
    digest.Add(key);
    return JoinPath(folder, Concat(Claim::SelfRecordedPrefix, digest.Finish()));
}

// An earlier build adds "ÜberA.txt" while this one adds "Übera.txt": that build takes them for one name, as this one
// does, but its claim is named by another key than this build's. This build's add waits for it all the same.
TEST(ArchiveNameClaims, AClaimOfAnEarlierBuildOnANameAlikeInAToZKeepsTheNameToo) {
    TestHome home;
    const std::string folder = home.Path("Docs");
    ASSERT_TRUE(files::CreateDirectory(folder));
    const std::string earlier = EarlierBuildsClaim(folder, "\xC3\x9C"
                                                           "bera.txt,v");
    const std::string archive = JoinPath(folder, "\xC3\x9C"
                                                 "bera.txt,v");
    {
        const StoppedHolder holder(earlier);
        ClaimHolder whose;
        EXPECT_FALSE(ArchiveNameClaim::Take(archive, &whose).has_value());
        EXPECT_EQ(whose.process, holder.Process());
        ASSERT_TRUE(ArchiveNameClaim::HolderOf(archive).has_value());
        EXPECT_EQ(ArchiveNameClaim::HolderOf(archive)->process, holder.Process());
    }
    // Once that build's add has ended, the name is free, and this build holds both keys while it makes the archive.
    std::optional<ArchiveNameClaim> claim = ArchiveNameClaim::Take(archive);
    ASSERT_TRUE(claim.has_value());
    EXPECT_TRUE(ArchiveNameClaim::HolderOf(archive).has_value());
    EXPECT_EQ(Claim::HolderOf(earlier).value_or(ClaimHolder{}).process, getpid());
    claim.reset();
    EXPECT_FALSE(ArchiveNameClaim::HolderOf(archive).has_value());
}

}  // namespace
}  // namespace orvane::test
