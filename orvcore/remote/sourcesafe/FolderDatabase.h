#pragma once

#include <memory>
#include <string_view>

#include "orvcore/remote/sourcesafe/SourceSafe.h"

namespace orvane {

/// Orvane's own "SourceSafe" server, over plain folders and XML files (see docs/formats.md). It does not read the
/// files of a real SourceSafe database.
class FolderDatabase : public IVSSDatabase {
public:
    void Open(std::string_view iniPath, std::string_view user, std::string_view password) override;
    std::unique_ptr<IVSSItem> VSSItem(std::string_view itemPath) const override;

    /// A login, which the items share.
    struct Session;

private:
    std::shared_ptr<const Session> session_;
};

}  // namespace orvane
