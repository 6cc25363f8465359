#include <sstream>

#include <pugixml.hpp>

#include "platform/Files.h"
#include "platform/Scramble.h"
#include "platform/Strings.h"
#include "platform/Unicode.h"
#include "platform/Xml.h"

namespace orvane {
namespace {

/// Marks an element whose text is scrambled. The look of the text is not enough: a description that somebody typed
/// could then make a whole file undecodable.
constexpr const char* EncodedMark = "scrambled";

/// Far beyond any of our documents, and well within the stack for everything that walks a tree.
constexpr int MaxDepth = 256;

/// A file of nothing but blanks or zeros is what a crash leaves behind, so it is damaged XML and no other format.
bool IsAnotherFormat(std::string_view bytes) {
    if (bytes.find_first_not_of('\0') == bytes.npos) return false;
    bytes = TrimLeft(WithoutByteOrderMark(bytes));
    if (bytes.empty() || bytes == "<") return false;
    return bytes[0] != '<' || !(IsLetter(bytes[1]) || bytes[1] == '?' || bytes[1] == '!' || bytes[1] == '_');
}

/// Copies a parsed document into a tree of our own, unscrambling on the way.
class TreeReader {
public:
    static XmlResult Read(pugi::xml_node node) {
        TreeReader reader(LeadingInt(node.first_attribute().value()) != 0);
        XmlElement root(node.name());
        reader.Fill(root, node, 0);
        if (reader.error_) return {std::nullopt, *reader.error_};
        return {std::move(root)};
    }

private:
    explicit TreeReader(bool allEncoded) : allEncoded_(allEncoded) {}

    void Fill(XmlElement& element, pugi::xml_node node, int depth) {
        if (depth > MaxDepth) {
            error_ = XmlError::Damaged;
            return;
        }
        const pugi::xml_attribute mark = node.attribute(EncodedMark);
        for (const pugi::xml_attribute attribute : node.attributes()) {
            if (attribute == mark) continue;
            element.SetAttribute(attribute.name(), allEncoded_ ? Decode(attribute.value()) : attribute.value());
        }
        std::string text;
        for (const pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element) {
                Fill(element.Add(child.name()), child, depth + 1);
            } else {
                text += child.value();
            }
        }
        if (mark || (allEncoded_ && IsScrambled(text))) {
            element.SetEncodedText(Decode(text));
        } else {
            element.SetText(text);
        }
    }

    std::string Decode(std::string_view stored) {
        std::optional<std::string> plain = descramble_(stored);
        if (!plain) error_ = XmlError::Undecodable;
        return plain.value_or("");
    }

    bool allEncoded_;
    Descrambler descramble_;
    std::optional<XmlError> error_;
};

pugi::xml_node Append(pugi::xml_node parent, const XmlElement& element) {
    pugi::xml_node node = parent.append_child(element.Name().c_str());
    for (const XmlAttribute& attribute : element.Attributes()) {
        node.append_attribute(attribute.name.c_str()) = attribute.value.c_str();
    }
    if (element.IsEncoded()) node.append_attribute(EncodedMark) = 1;
    if (!element.Text().empty()) {
        const std::string stored = element.IsEncoded() ? EncriptStr(element.Text()) : element.Text();
        node.append_child(pugi::node_cdata).set_value(stored.c_str());
    }
    for (const XmlElement& child : element.Children()) Append(node, child);
    return node;
}

}  // namespace

bool IsPermanentError(XmlError error) {
    return error != XmlError::Unreadable && error != XmlError::Undecodable;
}

XmlResult ParseXml(std::string_view bytes) {
    const std::string text = ToByteText(std::string(bytes));
    if (IsAnotherFormat(text)) return {std::nullopt, XmlError::NotXml};

    // Line ends and white space in values stay as stored, and no declared encoding makes the parser touch the bytes.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_cdata | pugi::parse_escapes, pugi::encoding_utf8);
    if (parsed.status == pugi::status_out_of_memory) return {std::nullopt, XmlError::Unreadable};
    if (!parsed) return {std::nullopt, XmlError::Damaged};
    return TreeReader::Read(document.document_element());
}

XmlResult ReadXmlFile(std::string_view path) {
    if (const std::optional<std::string> bytes = files::Read(path)) return ParseXml(*bytes);
    return {std::nullopt, files::LastError() == files::Error::NotFound ? XmlError::NotFound : XmlError::Unreadable};
}

std::string FormatXml(const XmlElement& root) {
    pugi::xml_document document;
    pugi::xml_node node = Append(document, root);
    // Empty text gives even a childless root an end tag.
    if (!node.first_child()) node.append_child(pugi::node_pcdata);

    std::ostringstream bytes;
    document.save(bytes, "  ", pugi::format_indent, pugi::encoding_utf8);
    return Concat(TrimRight(bytes.str()), "\r\n");
}

bool WriteXmlFile(std::string_view path, const XmlElement& root) {
    return files::Replace(path, FormatXml(root));
}

}  // namespace orvane
