#pragma once

#include <string_view>

#include "orvcore/projects/RemoteStores.h"

namespace orvane {

/// Keeps a CVS project's data files in the folder "CVS.adm" of its module.
class CvsDataFiles : public CvsStore {
public:
    bool DownloadStpFiles(ProjectData& project) override;
    bool UploadStpFile(CvsUtils& connection, std::string_view name) override;
    bool CommitStpFile(CvsUtils& connection) override;
    bool IsOpenSource(std::string_view host) override;
};

}  // namespace orvane
