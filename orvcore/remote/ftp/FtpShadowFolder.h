#pragma once

#include "orvcore/core/history/FtpReference.h"

namespace orvane {

/// Makes a connection of its own for each copy.
class FtpShadowFolder final : public FtpReference {
public:
    bool Copy2FtpReference(std::string_view source, std::string_view work, ProjectData& project) override;
    void RemoveFromFtpReference(std::string_view work, ProjectData& project) override;
};

}  // namespace orvane
