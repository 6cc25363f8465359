#pragma once

#include "orvcore/setup/RcsSetup.h"

namespace orvane {

/// For as long as it lives the library starts tools itself, even while it serves an automation client. A merge has to
/// wait for its tool.
class DirectLaunches {
public:
    DirectLaunches() : wasServing_(RCSSetup::TheSetup().LaunchedFromCom(false)) {}
    ~DirectLaunches() { RCSSetup::TheSetup().LaunchedFromCom(wasServing_); }
    DirectLaunches(const DirectLaunches&) = delete;
    DirectLaunches& operator=(const DirectLaunches&) = delete;

private:
    bool wasServing_;
};

}  // namespace orvane
