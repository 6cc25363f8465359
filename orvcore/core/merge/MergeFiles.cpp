#include "orvcore/core/merge/MergeFiles.h"

#include <optional>
#include <string>

#include "orvcore/core/file/RcsFile.h"
#include "orvcore/core/merge/Version.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/util/PathUtils.h"
#include "platform/Files.h"
#include "platform/TempFiles.h"

namespace orvane {
namespace {

/// Tells whether a file has been saved since this object was made.
class SaveWatch {
public:
    explicit SaveWatch(std::string_view path)
        : path_(path), time_(files::ModifiedTime(path)), content_(files::Read(path)) {}

    bool WasSaved() const {
        const std::time_t time = files::ModifiedTime(path_);
        // Times are whole seconds, and a tool can be quicker than that.
        return time > time_ || (time == time_ && files::Read(path_) != content_);
    }

private:
    std::string_view path_;
    std::time_t time_;
    std::optional<std::string> content_;
};

bool PrefersToResolveInFile() {
    return RCSSetup::GetUserKey("ManualCvsConflicsResolve", 0) != 0;
}

}  // namespace

bool RCSFile::MergeFiles(const MergeFilesRequest& request) {
    if (!request.inputs.IsComplete()) return false;
    const auto& [base, first, second] = request.inputs;
    const ExtensionData type = RCSSetup::TheSetup().getExtensionData(request.target);
    const SaveWatch target(request.target);
    if (type.IsCustomMerge()) {
        type.DisplayCustomeMerge(base.path, first.path, second.path);
        return target.WasSaved();
    }

    Scratch merged(GetScratchName("mrg", GetFileExtension(request.target)));
    if (MergeInfo::GetMergeStatus(request.inputs, merged.Path()) == MergeStatus::Manual) return false;
    if (request.wait && request.allowManualResolve && PrefersToResolveInFile()) {
        return PutInPlace(merged.Path(), request.target);
    }

    // A display that is not waited for needs the file after this call.
    const std::string shown = request.wait ? merged.Path() : merged.Release();
    type.DisplayDiffs(second.path, shown, second.label, "Merged Changes", request.remove, true, request.wait, false,
                      request.target);
    return target.WasSaved();
}

}  // namespace orvane
