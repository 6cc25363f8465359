#include "orvcore/projects/RemoteFolderParams.h"

#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/SafeFileName.h"

namespace orvane {

std::string RemoteFolderParams::StpLocalPath() const {
    return RCSSetup::GetLocalDataPath() + SafeFileName(Module);
}

}  // namespace orvane
