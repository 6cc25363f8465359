#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

class MyFTPClient;

/// One compressed archive on an FTP server.
///
/// Renaming is all that FTP does atomically, so a writer locks the archive by renaming it to NAME.lk. The changed
/// archive goes up as NAME.new and takes its name only when it is whole; the lock then stays behind as NAME.lk1.
/// A new archive, which nobody can lock yet, goes up under a name of its writer's own, NAME.new and a number, and
/// takes its name only where neither the archive nor its lock is there. Its writer holds the name meanwhile with
/// the folder .orvane-add-KEY beside it, which only one client can make: KEY is the name's `NameKey`, so that names
/// alike in letter case or normal form, which are one name, are claimed as one.
/// An object that holds the lock when it is destroyed puts the archive back.
class RemoteArchive {
public:
    /// `name` is a backslash path from the module.
    RemoteArchive(MyFTPClient& client, std::string name) : client_(client), name_(std::move(name)) {}
    ~RemoteArchive() {
        Unlock();
        Unclaim();
    }
    RemoteArchive(const RemoteArchive&) = delete;
    RemoteArchive& operator=(const RemoteArchive&) = delete;

    const std::string& Name() const { return name_; }
    std::string LockName() const { return name_ + ".lk"; }

    /// The listed times of the archive and of its lock, 0 for one that is absent.
    struct Listed {
        std::time_t archive = 0;
        std::time_t lock = 0;
        bool IsFree() const { return archive == 0 && lock == 0; }
    };
    /// From a fresh listing, of these names byte for byte: the archive of a name alike is another document's.
    /// Empty when none can be had.
    std::optional<Listed> Look();

    /// Whether a fresh listing holds an archive, or its lock, of a name alike to this one but not this one.
    bool IsNameAlikeListed();

    /// Offers to re-try while it cannot take the lock. False when the user gave up.
    bool Lock();
    /// The claim on the name of an archive that is to be made, and on every name alike, which no other client can
    /// hold meanwhile; one left more than five minutes ago is taken over. False where another client holds it, or
    /// where an archive of a name alike is there: it is another document's, and this name is its.
    bool Claim();
    void Unclaim();
    /// The names, in its folder, of the claims on the archive named `archive` and the names alike: under its key,
    /// and under the key of earlier builds where that differs (see `EarlierNameKey`), which claim under theirs only.
    static std::vector<std::string> ClaimNamesOf(std::string_view archive);

    /// Takes the lock if it is free, without a word.
    bool TryLock();
    /// Deletes the archive that this object holds locked.
    bool DeleteLocked();
    /// Gives up a lock that this object took, leaving the archive as it was. Anyone else's lock stays.
    void Unlock();
    /// Puts back under its name an archive whose lock is more than five minutes old, left by a writer that stopped.
    /// False where there is none, or the rename failed.
    bool PutBackAbandoned();

    /// Unpacks the archive into a local file.
    bool Download(std::string_view local);
    /// Makes a local file the archive, and ends the lock. After a failure the archive is the one from before.
    /// Fails when an archive has appeared under the name meanwhile, or, for a new one, while another writer holds
    /// the name's lock.
    bool Upload(std::string_view local);

private:
    std::string PreviousName() const { return LockName() + "1"; }
    bool AskToRetry();
    void MoveLockAside();
    bool PutInPlace(std::string_view staged);
    /// Makes the claim's folder, or takes it over from a writer that left it long ago.
    bool TakeClaim(const std::string& claim);

    MyFTPClient& client_;
    std::string name_;
    bool locked_ = false;
    std::vector<std::string> claimed_;  ///< The claims taken, by path.
};

}  // namespace orvane
