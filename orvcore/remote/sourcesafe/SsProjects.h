/*
 * Passes each call of the `SourceSafeStore` interface straight to the static function of the same
 * name in `SSFileActions`, keeping no state of its own, so that the project model can depend on
 * the interface alone.
 */
#pragma once

#include "orvcore/projects/RemoteStores.h"
#include "orvcore/remote/sourcesafe/SsFileActions.h"

namespace orvane {

/// SourceSafe as the project model sees it.
class SSProjects : public SourceSafeStore {
public:
    bool EnumProjectItems(ProjectData& project, const SpecCallback& report, const CStrMap<int>* exclusions) override {
        return SSFileActions::EnumProjectItems(project, report, exclusions);
    }
    std::string OpenProject(const ProjectPrm& prm) override { return SSFileActions::OpenProject(prm); }
    bool ImportProject(std::string_view source, std::string_view target, bool writeRevisionTags) override {
        return SSFileActions::ImportProject(source, target, writeRevisionTags);
    }
};

}  // namespace orvane
