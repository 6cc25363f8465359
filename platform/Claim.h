#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// An exclusive claim on a file name, such as a lock file, in a folder that other processes, other users and other
// workstations may share. The name itself is the claim, as the stock programs' lock files are: whoever creates it holds
// it, whoever finds it is kept out. Beside the name, a small record file (".orvane=" + the name) tells who made it,
// and its maker holds an `flock` on the record for as long as it lives. So the next claimant knows at once when that
// maker has ended, and takes the name over, instead of waiting until the name is old.
//
// What tells a maker's end, and where:
// - On this machine, since it last started: the flock, which the kernel lets go when the process ends, however it
//   ends; and the process number with its start time, which tells the same where the file system keeps no flocks.
// - On this machine, before its last start: every maker of that run has ended.
// - On another machine: process numbers say nothing here, and a network file system may keep flocks to each client.
//   A flock that is held there still keeps us out, but one that is free proves nothing, so such a name is taken over
//   only once it is old, as a name without a record is: one that a stock program made, or an older Orvane.
namespace orvane {

/// Who holds a claimed name, as far as can be told from here.
struct ClaimHolder {
    enum class Kind {
        Running,    ///< A process on this machine that still runs; taken over as soon as it ends.
        Elsewhere,  ///< A process of another machine; taken over once the name is old.
        Foreign,    ///< A name without a record of ours, such as a stock program's lock file; the same.
        Ended,      ///< A process that has ended; taken over by the next claimant.
    };
    Kind kind = Kind::Foreign;
    std::string user;      ///< Log-on name; empty for a foreign name.
    std::string computer;  ///< As `host::ComputerName` gave it there.
    long process = 0;
    std::time_t since = 0;  ///< When the name was made, by the library's clock; a foreign name's modification time.
    std::time_t takenOverAt = 0;  ///< When an old name is taken over; 0 for a running or ended holder.
    /// The program that its maker runs to make and remove the name, such as "rcs"; empty where the maker makes it.
    std::string program;

    /// Whether the next claimant takes the name over, by the library's clock.
    bool IsLeft() const;
};

/// How long a name without a live holder that can be told keeps others out, counted from its `since`: the stock
/// programs' rule for their lock files.
inline constexpr std::time_t ClaimsAgeAfterSeconds = 300;

/// Holds a name for as long as it lives. Moving it moves the hold; it cannot be copied.
class Claim {
public:
    /// Makes the file at a host path, failing with EEXIST where something is there, as `O_CREAT | O_EXCL` does. The
    /// default makes it empty.
    using Make = std::function<bool(const std::string& hostPath)>;
    static bool MakeEmpty(const std::string& hostPath);

    /// Takes `path` (a Windows path) by making it with `make`. A name that exists is taken over, being deleted and made
    /// anew, when its holder has ended or it is older than `ClaimsAgeAfterSeconds` without a holder known to run.
    /// Empty when the name stays another's (`files::LastError` is `AlreadyExists`, and `holder`, where given, says
    /// whose) or cannot be made (`files::LastError` says why).
    static std::optional<Claim> Take(std::string_view path, const Make& make = MakeEmpty,
                                     ClaimHolder* holder = nullptr);

    /// The same for a name that Orvane makes up beside a file that is spelled as on disk, such as a lock file beside
    /// its archive: no other spelling is looked for, which in a large folder would list it.
    static std::optional<Claim> TakeAsSpelled(std::string_view path, ClaimHolder* holder = nullptr);
    /// The same for a host path.
    static std::optional<Claim> TakeHostPath(std::string hostPath, const Make& make = MakeEmpty,
                                             ClaimHolder* holder = nullptr);

    /// The same for a name that only Orvane makes and reads, which begins with `SelfRecordedPrefix`: the name is its
    /// own record, made with the record in it and its flock held, so that the claim is one file. Where the file
    /// system cannot make a file without a name, the record goes beside it, as for other names. A name of this kind
    /// without a record in it, as builds that kept the record beside it leave it, is judged by that record.
    static std::optional<Claim> TakeSelfRecorded(std::string_view path, ClaimHolder* holder = nullptr);
    static constexpr std::string_view SelfRecordedPrefix = ".orvane-name-";

    /// Deletes a name of that kind at a host path where the record in it tells that its holder has ended.
    static void RemoveSelfRecordedIfEnded(const std::string& hostPath);

    /// Speaks for a name that a program which this process is about to run, such as the stock `rcs`, makes and removes
    /// itself, as the stock programs make their lock files. The record names this process and `program`, and the
    /// program is to be handed `Descriptor()`, whose flock the kernel then lets go only once both have ended, however
    /// they end. So a name that both leave is taken over at once, where it was made soon after the record; one made
    /// before it, or long after, is another program's. The name is never deleted with the claim. Empty where the name
    /// is another's now (`files::LastError` is `AlreadyExists`), or where the file system keeps no flocks: the
    /// program then finds the name as it is.
    static std::optional<Claim> TakeForProgram(std::string_view path, std::string_view program);
    /// The flocked record of a claim of `TakeForProgram`, for the program to hold.
    int Descriptor() const { return descriptor_; }

    /// Who holds the name at `path` now; empty when it does not exist.
    static std::optional<ClaimHolder> HolderOf(std::string_view path);

    /// Deletes the name at `path` where its holder has left it, as the next claimant would take it over, with its
    /// record. True when it was there, left, and is now gone.
    static bool RemoveIfLeft(std::string_view path);

    /// Deletes the name at a host path with its record where its holder has ended, and a record whose name is gone:
    /// what a killed holder leaves that no claimant of that name may come for.
    static void RemoveIfEnded(const std::string& hostPath);

    /// In words, to follow "... is in use": whose the name is, how old, and when it will be taken over. `name` is how
    /// the user knows the claimed file, such as ",big.txt,".
    static std::string Describe(const ClaimHolder& holder, std::string_view name);

    Claim(Claim&& other) noexcept;
    Claim& operator=(Claim&& other) noexcept;
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;
    /// Deletes the name unless it is `Gone`, then its record, then lets go.
    ~Claim();

    /// While one lives, the file of a claim of this process that ends is not deleted but kept aside, its flock still
    /// held, and the next claim in that folder renames it to its record or its name instead of making a file. An add
    /// of many documents takes two claims for each, and every file deleted leaves an inode that the file system passes
    /// over, for a minute or more, each time it makes another file there, so that each new file costs more than the
    /// last. A file kept aside carries this process in its name, so that one a killed process leaves goes as its other
    /// scratch does; those kept when the last one ends are deleted. A child that a fork made keeps none.
    class Reuse {
    public:
        Reuse();
        ~Reuse();
        Reuse(const Reuse&) = delete;
        Reuse& operator=(const Reuse&) = delete;
    };

    /// The host path of the name.
    const std::string& HostPath() const { return hostPath_; }
    /// The name no longer needs deleting: it has been renamed over another file, or deleted by the caller. The hold
    /// lasts until the claim ends all the same.
    void Gone() { gone_ = true; }

private:
    Claim(std::string hostPath, std::string record, int descriptor)
        : hostPath_(std::move(hostPath)), record_(std::move(record)), descriptor_(descriptor) {}
    void Release();
    static bool RemoveIfLeftHostPath(const std::string& hostPath);

    std::string hostPath_;
    std::string record_;
    int descriptor_ = -1;
    bool gone_ = false;
    /// The descriptor is this claim's own file, flocked: its record, or for a self-recorded name the name itself.
    bool own_ = false;
};

}  // namespace orvane
