// The two extensions files: everybody's, and the overrides of one user.

#include <mutex>
#include <type_traits>

#include "orvcore/setup/OthersChanges.h"
#include "orvcore/setup/RcsSetup.h"
#include "orvcore/setup/SetupXml.h"

namespace orvane {
namespace {

constexpr std::string_view ExtensionsFile = "VHEXT.stp";
// Marks the default record among the others. File names on Windows cannot contain a question mark,
// so no extension clashes with it.
constexpr std::string_view DefaultRecordName = "?????";

/// Where a field is kept below `Ext`.
struct Place {
    std::string_view tool;  ///< The element that holds its element; empty for `Ext` itself.
    std::string_view element;
    std::string_view attribute = "val";
};

/// Calls `visit(place, field)` for every field, in the order of the file.
template <class Record, class Visit>
void ForEachField(Record& record, Visit visit) {
    visit({"", "SupportKeyword", "name"}, record.supportKeyword);
    visit({"", "Role", "name"}, record.role);
    visit({"", "BinMode"}, record.binMode);
    // A tool's own entry must come before the entries inside it. `AddRecord` adds `DiffTool` here
    // and finds it again for `DiffLongNames`; the other way round it would add a second
    // `DiffTool`.
    visit({"", "DiffTool", "type"}, record.diffTool);
    visit({"DiffTool", "DiffLongNames"}, record.diffLongNames);
    visit({"DiffTool", "UserDiff"}, record.userDiff);
    visit({"", "MergeTool", "type"}, record.mergeTool);
    visit({"MergeTool", "MergeLongNames"}, record.mergeLongNames);
    visit({"MergeTool", "UserMerge"}, record.userMerge);
    visit({"", "ViewerTool", "type"}, record.viewerTool);
    visit({"ViewerTool", "ViewerLongNamesTag"}, record.viewerLongNamesTag);
    visit({"ViewerTool", "UserViewer"}, record.userViewer);
}

void AddRecord(XmlElement& list, std::string_view name, const ExtensionData& record) {
    XmlElement& ext = list.Add("Ext").SetAttribute("name", name);
    ForEachField(record, [&]<class Field>(const Place& place, const Field& field) {
        XmlElement& element = (place.tool.empty() ? ext : ext.FindOrAdd(place.tool)).Add(place.element);
        if constexpr (std::is_same_v<Field, std::string>) {
            element.SetAttribute(place.attribute, field);
        } else {
            element.SetAttribute(place.attribute, static_cast<int>(field));
        }
    });
}

ExtensionData ReadRecord(const XmlElement& ext) {
    ExtensionData record;
    ForEachField(record, [&]<class Field>(const Place& place, Field& field) {
        const XmlElement* parent = place.tool.empty() ? &ext : ext.Find(place.tool);
        const XmlElement* element = parent ? parent->Find(place.element) : nullptr;
        // A field that the file lacks keeps the value that a new `ExtensionData` has.
        if (!element) return;
        if constexpr (std::is_same_v<Field, std::string>) {
            field = element->GetData();
        } else {
            field = static_cast<Field>(static_cast<int>(element->GetNumber()));
        }
    });
    record.DoFixup(ext.Attribute("name"), false);
    return record;
}

/// Old builds kept a user's overrides in the registry. They leave it only once the user's file holds them.
ExtensionList MoveOverridesOutOfRegistry(const CStrMap<ExtensionData>& shared) {
    ExtensionList overrides;
    for (auto [key, record] : shared) {
        if (record.LoadLocalSettings(key)) overrides.records.emplace(key, std::move(record));
    }
    // Written even when there are no overrides: the file then exists, and the next
    // `ReadExtensions` does not turn to the registry. After a failed write the registry keeps its
    // entries, and the overrides still serve this load.
    if (SetupXml::SaveExtensionList(overrides, false)) {
        for (const auto& [key, record] : shared) ExtensionData::RemoveLocalRegistrySettings(key);
    }
    return overrides;
}

}  // namespace

bool SetupXml::SaveExtensionList(const ExtensionList& list, bool shared) {
    XmlElement document = NewDocument();
    // Leaves out the default record: two extensions in the shared file give a `num` of 2 but three
    // `Ext` elements.
    XmlElement& records = document.Add("ExtensionList").SetAttribute("num", std::ssize(list.records));
    if (shared) AddRecord(records, DefaultRecordName, list.defaultRecord.value_or(ExtensionData()));
    for (const auto& [key, record] : list.records) AddRecord(records, key, record);
    return WriteSafe(document, FilePath(ExtensionsFile, shared));
}

SetupXml::Reading SetupXml::ReadLocalExtensions(ExtensionList& list, bool shared) {
    const XmlResult file = ReadXml(FilePath(ExtensionsFile, shared));
    if (!file.root) return ReadingOf(file);

    // Cleared only once the file has been read, so a failure leaves the caller's list alone. Of
    // repeated names the last one wins.
    list = {};
    for (const XmlElement* ext : file.root->FindAll("Ext")) {
        const std::string& name = ext->Attribute("name");
        if (name == DefaultRecordName) {
            list.defaultRecord = ReadRecord(*ext);
        } else {
            list.records.insert_or_assign(name, ReadRecord(*ext));
        }
    }
    return Reading::Done;
}

bool SetupXml::SaveExtensions() {
    const std::scoped_lock lock(setup_.extensionsMutex_);
    if (setup_.extensionsUnread_) return false;

    ExtensionList list{.defaultRecord = setup_.sharedDefaultExtension_};
    for (const auto& [key, inForce] : setup_.extensions_) {
        // Where the user overrides a record, the one it replaced goes to the shared file. If that
        // one is empty, there was none to replace, and the extension is left out.
        const auto* replaced = Lookup(setup_.overriddenExtensions_, key);
        const std::optional<ExtensionData> record = replaced ? *replaced : inForce;
        // With a `maxExtLen` of 5, an ignored type of six characters is dropped and one of five is
        // kept.
        if (!record || (record->IgnoreType() && std::ssize(key) > setup_.sysParam.maxExtLen)) continue;
        list.records.emplace(key, *record);
    }

    // Copied before others' changes come in, because this is the base for the next save. Say a
    // record is A here and another process wrote B: B is saved and the base stays A, so next time
    // B again shows as their change. With B as the base, the A still held here would look like a
    // new edit and undo theirs.
    CStrMap<ExtensionData> own = list.records;
    if (setup_.storedExtensions_) {
        ExtensionList inFile;
        const Reading reading = ReadLocalExtensions(inFile, true);
        if (reading == Reading::Unreadable) return false;
        if (reading == Reading::Done) {
            TakeOthersChanges(list.records, *setup_.storedExtensions_, inFile.records);
            list.defaultRecord = inFile.defaultRecord;
        }
    }
    if (!SaveExtensionList(list, true)) return false;
    setup_.storedExtensions_ = std::move(own);
    return true;
}

SetupXml::Reading SetupXml::ReadExtensions() {
    ExtensionList shared;
    if (const Reading reading = ReadLocalExtensions(shared, true); reading != Reading::Done) return reading;
    ExtensionList own;
    // Only an absent file sends the search to the registry. One that cannot be read may still be
    // good, so it is not replaced, and the load goes on with the shared records alone.
    if (ReadLocalExtensions(own, false) == Reading::Absent) own = MoveOverridesOutOfRegistry(shared.records);

    const std::scoped_lock lock(setup_.extensionsMutex_);
    // `storedExtensions_` keeps the records as the file has them, before the overrides below, for
    // `SaveExtensions` to compare with.
    setup_.storedExtensions_ = setup_.extensions_ = std::move(shared.records);
    setup_.sharedDefaultExtension_ = shared.defaultRecord.value_or(ExtensionData());
    setup_.defaultExtension_ = own.defaultRecord.value_or(setup_.sharedDefaultExtension_);
    for (const auto& [key, record] : own.records) setup_.UpdateLocalExt(key, record);
    return Reading::Done;
}

}  // namespace orvane
