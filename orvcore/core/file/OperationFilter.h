#pragma once

#include <string_view>

#include "orvcore/core/backend/Requests.h"
#include "platform/Automation.h"

namespace orvane {

enum class FilterTypes { Create = 1, Delete = 2, Rename = 3, Lock = 4, CheckIn = 5 };

/// When the filter is called for one type of operation.
enum class FilterStatus { Off = 0, Before = 1, After = 2, Both = 3 };

/// An automation object with which a site approves, refuses or watches operations. The user's registry names it
/// ("FilterName") and says when it is called ("FilterCreateOp", "FilterLockOp", ...); `RCSFile::SetFilter` loads it.
///
/// False before an operation refuses it, and the filter should tell the user why. Afterwards the filter hears only of
/// operations that succeeded, and its answer is ignored. An exception makes the operation report failure.
class IRcsfilter : public AutomationObject {
public:
    static constexpr int Version = 1;

    struct Call {
        bool before;
        std::string_view user;
        std::string_view workFile;
    };

    virtual bool Create(const Call& call, const CreateRequest& request) = 0;
    /// Also for a check-out that takes or releases the lock.
    virtual bool SetLock(const Call& call, bool lock) = 0;
    virtual bool CheckIn(const Call& call, const CheckInRequest& request) = 0;
    virtual bool SoftDelete(const Call& call, bool remove, std::string_view message) = 0;
    virtual bool Rename(const Call& call, std::string_view newName) = 0;
    /// Must be `Version`.
    virtual int GetVersion() = 0;
};

}  // namespace orvane
