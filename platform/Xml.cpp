/*
 * Builds and searches the element tree in memory. Every element owns its children by value in a
 * list, whose nodes never move, so a reference from `Add` survives later additions. The other
 * adders create the child through `Add`, fill it with a setter and return it for chaining.
 */
#include "platform/Xml.h"

#include <algorithm>
#include <utility>

#include "platform/Strings.h"

namespace orvane {
namespace {

constexpr std::string_view ValueAttribute = "val";
// Lookups return references, so a missing value needs a string that outlives the call.
const std::string NoValue;

// Goes depth first, so matches come in document order. The pointers lead into the tree and end
// with their elements.
void Collect(const XmlElement& parent, std::string_view name, std::vector<const XmlElement*>& found) {
    for (const XmlElement& child : parent.Children()) {
        if (child.Name() == name) {
            found.push_back(&child);
        } else {
            Collect(child, name, found);
        }
    }
}

}  // namespace

const std::string& XmlElement::GetData() const {
    // `<Version val="285" />` has no text and gives "285"; with neither text nor attribute the
    // result is empty.
    return text_.empty() ? AttributeAt(0) : text_;
}

std::int64_t XmlElement::GetNumber() const {
    return LeadingInt64(GetData());
}

XmlElement& XmlElement::SetText(std::string_view text) {
    text_ = text;
    // Cleared because the element may have held encoded text before.
    encoded_ = false;
    return *this;
}

XmlElement& XmlElement::SetEncodedText(std::string_view text) {
    text_ = text;
    encoded_ = true;
    return *this;
}

const std::string& XmlElement::Attribute(std::string_view name) const {
    const auto found = std::ranges::find(attributes_, name, &XmlAttribute::name);
    return found == attributes_.end() ? NoValue : found->value;
}

const std::string& XmlElement::AttributeAt(std::size_t index) const {
    return index < attributes_.size() ? attributes_[index].value : NoValue;
}

XmlElement& XmlElement::SetAttribute(std::string_view name, std::string_view value) {
    const auto found = std::ranges::find(attributes_, name, &XmlAttribute::name);
    if (found == attributes_.end()) {
        attributes_.push_back({std::string(name), std::string(value)});
    } else {
        // Changed in place to keep the order, on which both `GetData` and the comparison of
        // elements depend.
        found->value = value;
    }
    return *this;
}

XmlElement& XmlElement::SetAttribute(std::string_view name, std::int64_t value) {
    // The temporary string lives until the call returns, and the other overload copies it.
    return SetAttribute(name, std::to_string(value));
}

const XmlElement* XmlElement::Find(std::string_view name) const {
    const auto found = std::ranges::find(children_, name, &XmlElement::name_);
    return found == children_.end() ? nullptr : &*found;
}

XmlElement* XmlElement::Find(std::string_view name) {
    // Casting const away is sound, since this element is itself not const.
    return const_cast<XmlElement*>(std::as_const(*this).Find(name));
}

XmlElement& XmlElement::FindOrAdd(std::string_view name) {
    XmlElement* found = Find(name);
    return found ? *found : Add(name);
}

std::vector<const XmlElement*> XmlElement::FindAll(std::string_view name) const {
    std::vector<const XmlElement*> found;
    Collect(*this, name, found);
    return found;
}

XmlElement& XmlElement::Add(std::string_view name) {
    // Appends even when the name is already there; `FindOrAdd` is the one that reuses a child.
    return children_.emplace_back(name);
}

XmlElement& XmlElement::AddValue(std::string_view name, std::string_view value) {
    return Add(name).SetAttribute(ValueAttribute, value);
}

XmlElement& XmlElement::AddValue(std::string_view name, std::int64_t value) {
    return Add(name).SetAttribute(ValueAttribute, value);
}

XmlElement& XmlElement::AddText(std::string_view name, std::string_view text) {
    return Add(name).SetText(text);
}

XmlElement& XmlElement::AddEncoded(std::string_view name, std::string_view text) {
    return Add(name).SetEncodedText(text);
}

}  // namespace orvane
