/*
 * Tells from owner files whether a document is open, and sets custom properties inside an Office
 * Open XML package. For the latter, three XML parts are read into memory, changed and written back
 * in one call: the list of content types, the package's relationships and the properties
 * themselves. The first two must refer to the third, or an application would not find it, so a
 * package without it gains an entry in each. The checks on the parts come before the write, so a
 * failed one leaves the file alone.
 */
#include "platform/office/OfficeFiles.h"

#include <algorithm>
#include <climits>
#include <sstream>

#include <pugixml.hpp>

#include "platform/Files.h"
#include "platform/Strings.h"
#include "platform/Zip.h"

namespace orvane::office {
namespace {

constexpr const char* ContentTypesPart = "[Content_Types].xml";
constexpr const char* RelationshipsPart = "_rels/.rels";
constexpr const char* UsualPropertiesPart = "docProps/custom.xml";

constexpr const char* PropertiesContentType = "application/vnd.openxmlformats-officedocument.custom-properties+xml";
constexpr const char* PropertiesRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties";
constexpr const char* TypesNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
constexpr const char* NoProperties =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\r\n"
    R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"/>)";

/// Marks a property as one that a user has defined. Their ids begin at 2.
constexpr const char* UserDefinedFormat = "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}";
constexpr int FirstPropertyId = 2;

/// One XML part, written back as it was read but for the changes.
class XmlPart {
public:
    // pugixml may leave a partial tree after an error, so it is dropped and Root() becomes null.
    // Empty input ends the same way, which lets callers pass "" for a missing entry.
    explicit XmlPart(std::string_view bytes) {
        constexpr unsigned KeepAll = pugi::parse_full | pugi::parse_ws_pcdata;
        const pugi::xml_parse_result result = document_.load_buffer(bytes.data(), bytes.size(), KeepAll);
        encoding_ = result.encoding;
        if (!result) document_.reset();
    }

    /// Null for a part that is not well-formed.
    pugi::xml_node Root() const { return document_.document_element(); }

    /// Appends an element of the root's namespace to the root.
    pugi::xml_node Append(std::string_view name) {
        // A root "ct:Types" gives the prefix "ct:", so "Override" becomes "ct:Override". Without a
        // colon, npos + 1 is 0 and the prefix is empty.
        const std::string_view rootName = Root().name();
        return Root().append_child(Concat(rootName.substr(0, rootName.find(':') + 1), name).c_str());
    }

    std::string Bytes() const {
        std::ostringstream out;
        const unsigned byteOrderMark = encoding_ == pugi::encoding_utf8 ? 0 : pugi::format_write_bom;
        // The source's own declaration is a node of the tree and is written as such; the flag only
        // keeps pugixml from adding one where there was none.
        document_.save(out, "", pugi::format_raw | pugi::format_no_declaration | byteOrderMark, encoding_);
        return out.str();
    }

private:
    pugi::xml_document document_;
    pugi::xml_encoding encoding_;
};

pugi::xml_node ChildWith(pugi::xml_node parent, const char* attribute, std::string_view value) {
    return parent.find_child(
        [&](pugi::xml_node child) { return EqualsNoCase(child.attribute(attribute).value(), value); });
}

/// The name of the part that holds the custom properties. A package without one is made to refer to it.
std::string LinkPropertiesPart(XmlPart& relationships) {
    for (const pugi::xml_node relationship : relationships.Root()) {
        // The two endings are those of the transitional and the strict form of the standard. A
        // target may begin with a slash, while entry names in the package do not.
        const std::string_view type = relationship.attribute("Type").value();
        if (type.ends_with("/custom-properties") || type.ends_with("/customProperties"))
            return std::string(TrimLeft(relationship.attribute("Target").value(), "/"));
    }
    // Ids must be unique within the part: if "rIdCustom" is taken, "rIdCustom1" is tried, then
    // "rIdCustom11".
    std::string id = "rIdCustom";
    while (ChildWith(relationships.Root(), "Id", id)) id += '1';
    pugi::xml_node added = relationships.Append("Relationship");
    added.append_attribute("Id") = id.c_str();
    added.append_attribute("Type") = PropertiesRelationship;
    added.append_attribute("Target") = UsualPropertiesPart;
    return UsualPropertiesPart;
}

void DeclarePropertiesPart(XmlPart& contentTypes, std::string_view part) {
    const std::string absolute = Concat("/", part);
    if (ChildWith(contentTypes.Root(), "PartName", absolute)) return;
    pugi::xml_node added = contentTypes.Append("Override");
    added.append_attribute("PartName") = absolute.c_str();
    added.append_attribute("ContentType") = PropertiesContentType;
}

void SetProperty(XmlPart& properties, const std::string& name, const std::string& text) {
    pugi::xml_node property = ChildWith(properties.Root(), "name", name);
    if (!property) {
        int id = FirstPropertyId;
        // One above the highest id in use: 2 and 5 give 6. The remainder turns INT_MAX into 0, so
        // adding 1 cannot overflow.
        for (const pugi::xml_node other : properties.Root())
            id = std::max(id, other.attribute("pid").as_int() % INT_MAX + 1);
        property = properties.Append("property");
        property.append_attribute("fmtid") = UserDefinedFormat;
        property.append_attribute("pid") = id;
        property.append_attribute("name") = name.c_str();
    }
    if (!properties.Root().attribute("xmlns:vt")) properties.Root().append_attribute("xmlns:vt") = TypesNamespace;
    // The old value goes whatever its type, so a number or date of this name becomes text.
    property.remove_children();
    property.append_child("vt:lpwstr").text() = text.c_str();
}

bool HasEntry(const std::vector<std::string>& names, std::string_view part) {
    const std::string wanted = ReplaceAll(part, "/", "\\");
    return std::ranges::any_of(names, [&](const std::string& name) { return EqualsNoCase(name, wanted); });
}

}  // namespace

bool IsFileOpen(std::string_view document) {
    const std::size_t nameStart = document.find_last_of("\\/") + 1;
    const std::string_view folder = document.substr(0, nameStart), name = document.substr(nameStart);
    // Excel puts "~$" before the name. Word lets it overwrite what a stem has beyond six characters, two at most.
    constexpr std::size_t ShortStem = 6, MarkLength = 2;
    const std::size_t stemLength = std::min(name.rfind('.'), name.size());
    // "document.docx" has a stem of 8, so two characters are lost and "~$cument.docx" is looked
    // for. A stem of 7 loses one, and a stem of 6 or fewer loses none.
    const std::size_t overwritten = std::clamp(stemLength, ShortStem, ShortStem + MarkLength) - ShortStem;
    return files::Exists(Concat(folder, ".~lock.", name, "#")) || files::Exists(Concat(folder, "~$", name)) ||
           files::Exists(Concat(folder, "~$", name.substr(overwritten)));
}

bool SetCustomProperties(std::string_view package, const Properties& properties) {
    const auto names = ListZip(package);
    XmlPart contentTypes(ReadZipEntry(package, ContentTypesPart).value_or(""));
    XmlPart relationships(ReadZipEntry(package, RelationshipsPart).value_or(""));
    if (!names || !contentTypes.Root() || !relationships.Root()) return false;

    const std::string part = LinkPropertiesPart(relationships);
    // A part that is listed but cannot be read yields "" and so false, rather than being replaced
    // by an empty set that would lose its properties.
    XmlPart custom(HasEntry(*names, part) ? ReadZipEntry(package, part).value_or("") : NoProperties);
    if (!IsSafeEntryName(part) || !custom.Root()) return false;
    DeclarePropertiesPart(contentTypes, part);
    for (const auto& [name, text] : properties) SetProperty(custom, name, text);

    return WriteZipEntries(
        package,
        {{ContentTypesPart, contentTypes.Bytes()}, {RelationshipsPart, relationships.Bytes()}, {part, custom.Bytes()}});
}

}  // namespace orvane::office
