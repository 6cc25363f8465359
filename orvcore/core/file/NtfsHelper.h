#pragma once

#include <string_view>

namespace orvane {

/// Sets who may write a file in a work folder that several users share. A host that can do that installs its own
/// (see platform/Seam.h). Without one, only the read-only attribute guards such a file.
class NtfsHelper {
public:
    /// The status of a helper that is not there. 0 is success.
    static constexpr int Absent = -555;

    virtual ~NtfsHelper() = default;
    virtual int SetFullAccessForUserOnly(std::string_view /*path*/, std::string_view /*user*/) { return Absent; }
    virtual int SetReadOnlyForEveryone(std::string_view /*path*/) { return Absent; }
};

}  // namespace orvane
