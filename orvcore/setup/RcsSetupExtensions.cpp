// The table of file types, which grows as new extensions are met.

#include "orvcore/setup/RcsSetup.h"
#include "platform/Ascii.h"

namespace orvane {

// Finds the record for a file's type, and adds one when the extension is new. Access to the table
// is guarded by extensionsMutex_, and lookups hand out copies, so changes have to go through the
// update methods. Local records lie over the table, and what they replaced is kept until
// RemoveLocalExt.
ExtensionData RCSSetup::getExtensionData(std::string_view path) {
    std::string key;
    return getExtensionData(path, key);
}

ExtensionData RCSSetup::getExtensionData(std::string_view path, std::string& key) {
    key = ExtensionData::getExtension(path);
    const std::scoped_lock lock(extensionsMutex_);
    if (const ExtensionData* known = Lookup(extensions_, key)) return *known;

    ExtensionData record = defaultExtension_;
    // With maxExtLen 5, a key of six characters is ignored. It still enters the table, but does
    // not mark it for saving.
    if (std::ssize(key) > sysParam.maxExtLen) {
        record.role = FileRole::Ignored;
    } else {
        record.InitExt(path);
        if (record.role == FileRole::Binary && environment == SetupEnvironment::MultiUserNoQuickLock) {
            record.binMode = BinFilesMode::None;
        }
        extensionsDirty_ = true;
    }
    extensions_.emplace(key, record);
    return record;
}

// Unlike getExtensionData, this adds nothing for an unknown extension.
std::optional<ExtensionData> RCSSetup::GetExtData(std::string_view extension) const {
    const std::scoped_lock lock(extensionsMutex_);
    const ExtensionData* record = Lookup(extensions_, ToLower(extension));
    return record ? std::optional(*record) : std::nullopt;
}

CStrMap<ExtensionData> RCSSetup::GetExtensions() const {
    const std::scoped_lock lock(extensionsMutex_);
    return extensions_;
}

void RCSSetup::UpdateExt(std::string_view key, const ExtensionData& record) {
    const std::scoped_lock lock(extensionsMutex_);
    extensions_.insert_or_assign(std::string(key), record);
}

void RCSSetup::UpdateLocalExt(std::string_view key, const ExtensionData& record) {
    const std::scoped_lock lock(extensionsMutex_);
    const ExtensionData* current = Lookup(extensions_, key);
    // try_emplace keeps the first entry: if A is overridden by B and then by C, removal brings
    // back A. An empty optional records that there was nothing before. This must run before
    // UpdateExt replaces the record.
    overriddenExtensions_.try_emplace(std::string(key), current ? std::optional(*current) : std::nullopt);
    UpdateExt(key, record);
}

void RCSSetup::RemoveLocalExt(std::string_view key) {
    const std::scoped_lock lock(extensionsMutex_);
    const auto replaced = overriddenExtensions_.extract(std::string(key));
    if (!replaced) return;
    if (replaced.mapped()) {
        UpdateExt(key, *replaced.mapped());
    } else {
        // The key existed only as a local record, so it goes altogether.
        extensions_.erase(replaced.key());
    }
    ExtensionData::RemoveExt(key, false);
}

bool RCSSetup::HasLocalData(std::string_view key) const {
    const std::scoped_lock lock(extensionsMutex_);
    return overriddenExtensions_.contains(key);
}

}  // namespace orvane
