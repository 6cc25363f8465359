#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Automation.h"

// What the library asks of the automation server "SourceSafe". Every method throws `AutomationError` when it fails.
//
// An item is named by its path in the database: "$/" for the root project, "$/a/plan.txt" below it. Deleted items are
// never seen.
namespace orvane {

inline constexpr std::string_view SourceSafeProgramId = "SourceSafe";

/// The flags of `IVSSItem`'s methods: one on the time of the local file, and for a check-in one on the lock.
namespace VssFlags {
inline constexpr int TimeNow = 4;
inline constexpr int TimeOfVersion = 12;
inline constexpr int Release = 0x10000;
inline constexpr int KeepCheckedOut = 0x20000;
}  // namespace VssFlags

/// One entry of a file's history. An entry that only sets a label repeats the number of the next newer version, or is
/// above the newest.
struct VssVersion {
    int number = 0;
    std::string user;
    std::time_t date = 0;
    std::string label;
    std::string comment;
};

/// A project, a file, or one version of a file. An empty `local` path means `LocalSpec()`.
class IVSSItem {
public:
    enum class Type { Project = 0, File = 1 };
    enum class CheckoutState { NotCheckedOut = 0, ByAnother = 1, ByMe = 2 };

    virtual ~IVSSItem() = default;

    virtual Type GetType() const = 0;
    /// With forward slashes.
    virtual std::string Spec() const = 0;
    /// Its place below the user's working folder; empty when the user has none for it.
    virtual std::string LocalSpec() const = 0;

    /// The children of a project are counted from 1.
    virtual int Count() = 0;
    virtual std::unique_ptr<IVSSItem> Item(int index) = 0;

    /// Of the newest version.
    virtual int VersionNumber() const = 0;
    /// Newest first.
    virtual std::vector<VssVersion> Versions() const = 0;
    virtual std::unique_ptr<IVSSItem> Version(std::string_view number) const = 0;
    /// Writes the content over the local file.
    virtual void Get(std::string_view local, int flags) const = 0;

    virtual CheckoutState IsCheckedOut() const = 0;
    /// The users who have the file checked out.
    virtual std::vector<std::string> Checkouts() const = 0;
    virtual void Checkout(std::string_view comment, std::string_view local, int flags) = 0;
    virtual void UndoCheckout(std::string_view local, int flags) = 0;
    virtual void Checkin(std::string_view comment, std::string_view local, int flags) = 0;
    /// Labels the newest version.
    virtual void Label(std::string_view label, std::string_view comment) = 0;
};

class IVSSDatabase : public AutomationObject {
public:
    virtual void Open(std::string_view iniPath, std::string_view user, std::string_view password) = 0;
    /// `itemPath` takes either slash. The item may outlive the database object.
    virtual std::unique_ptr<IVSSItem> VSSItem(std::string_view itemPath) const = 0;
};

}  // namespace orvane
