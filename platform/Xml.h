#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

struct XmlAttribute {
    std::string name;
    std::string value;

    bool operator==(const XmlAttribute&) const = default;
};

/// An element and everything below it, as a plain value; a document is its root element.
///
///     XmlElement root("XML");
///     XmlElement& vars = root.Add("Vars");
///     vars.AddValue("Version", 285);              // <Version val="285" />
///     vars.AddText("Description", description);   // <Description><![CDATA[...]]></Description>
///     vars.AddEncoded("Password", password);      // scrambled in the file, plain in memory
///
/// Names are case-sensitive and may hold a colon ("tc:01"). Values are bytes: all but NUL come back from a file as they
/// went in. A reference to a child stays good until that child is removed.
class XmlElement {
public:
    explicit XmlElement(std::string_view name) : name_(name) {}

    bool operator==(const XmlElement&) const = default;

    const std::string& Name() const { return name_; }

    /// The element's value, wherever it keeps it: its text or, without text, its first attribute, whatever the name.
    const std::string& GetData() const;
    /// `GetData` as a decimal number, read up to the first other character; 0 when there is none. Narrow it as needed:
    /// both "-1" and "4294967295" cast to the same 32 bits.
    std::int64_t GetNumber() const;

    /// The character data directly inside the element, adjacent sections joined.
    const std::string& Text() const { return text_; }
    /// Whether the text is scrambled in the file.
    bool IsEncoded() const { return encoded_; }
    XmlElement& SetText(std::string_view text);
    XmlElement& SetEncodedText(std::string_view text);

    /// In document order.
    const std::vector<XmlAttribute>& Attributes() const { return attributes_; }
    /// Empty when the element has no such attribute.
    const std::string& Attribute(std::string_view name) const;
    const std::string& AttributeAt(std::size_t index) const;
    /// Replaces the attribute's value, or appends the attribute. Returns this element.
    XmlElement& SetAttribute(std::string_view name, std::string_view value);
    XmlElement& SetAttribute(std::string_view name, std::int64_t value);

    /// In document order. Erase from the list to remove a child.
    const std::list<XmlElement>& Children() const { return children_; }
    std::list<XmlElement>& Children() { return children_; }
    /// The first child of that name, or null.
    const XmlElement* Find(std::string_view name) const;
    XmlElement* Find(std::string_view name);
    XmlElement& FindOrAdd(std::string_view name);
    /// Every element of that name at any depth below this one, in document order. A match is not searched further.
    std::vector<const XmlElement*> FindAll(std::string_view name) const;

    /// Each of these appends a child and returns it.
    XmlElement& Add(std::string_view name);
    /// A child that keeps its value in the attribute "val".
    XmlElement& AddValue(std::string_view name, std::string_view value);
    XmlElement& AddValue(std::string_view name, std::int64_t value);
    XmlElement& AddText(std::string_view name, std::string_view text);
    XmlElement& AddEncoded(std::string_view name, std::string_view text);

private:
    std::string name_;
    std::string text_;
    bool encoded_ = false;
    std::vector<XmlAttribute> attributes_;
    std::list<XmlElement> children_;
};

/// Why a document could not be read. The numbers appear in traces and failure codes.
enum class XmlError {
    NotFound = 0,
    Unreadable = 1,   ///< The file may well be there, but could not be read just now.
    Damaged = 2,      ///< Empty, cut short or otherwise not well-formed.
    Undecodable = 3,  ///< An encoded value was scrambled with another key.
    NotXml = 6,       ///< Some other format, such as a binary file of an older build.
    WrongRoot = 7,    ///< For callers that insist on the name of the root.
};

/// Whether the fault lies in the file itself, so that falling back on a backup makes sense. After any other error the
/// file may be perfectly good and must be neither moved nor overwritten.
bool IsPermanentError(XmlError error);

struct XmlResult {
    std::optional<XmlElement> root;
    XmlError error = XmlError::NotFound;  ///< Meaningful only without a root.
};

/// Reads a document and unscrambles its encoded values: those written by `SetEncodedText` and, when the root's
/// first attribute ("enc") is a number other than 0, every value in scrambled form.
XmlResult ParseXml(std::string_view bytes);
XmlResult ReadXmlFile(std::string_view path);

/// Equal trees give equal bytes. They always end with the root's end tag and CR LF, so a log can be appended to.
std::string FormatXml(const XmlElement& root);
/// Replaces the file in one step; on failure it stays as it was.
bool WriteXmlFile(std::string_view path, const XmlElement& root);

}  // namespace orvane
