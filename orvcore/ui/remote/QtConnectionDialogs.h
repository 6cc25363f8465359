#pragma once

#include "orvcore/ui/projects/ConnectionDialogs.h"

namespace orvane {

/// Each member is defined beside its dialog.
class QtConnectionDialogs : public ConnectionDialogs {
public:
    bool EditCvs(CvsUtils& connection, CvsOptionFields& fields) override;
    bool EditFtp(FtpOptionFields& fields) override;
    bool EditInternet(InternetOptionFields& fields) override;
    bool EditSourceSafe(SourceSafeOptionFields& fields) override;
};

}  // namespace orvane
