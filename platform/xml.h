// A small XML reader over pugixml: parse a UTF-8 text, walk elements by name
// in document order, read their text.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node node) : node_(node) {}

  explicit operator bool() const { return !node_.empty(); }
  std::string name() const { return node_.name(); }
  // The element's own text (its first text or CDATA child), "" if none.
  std::string text() const { return node_.text().get(); }
  // An attribute's value, or `fallback` when the element has none by that name.
  std::string attr(std::string_view name, std::string_view fallback = {}) const {
    pugi::xml_attribute a = node_.attribute(std::string(name).c_str());
    return a ? a.value() : std::string(fallback);
  }
  // Where the element starts in the text, for messages.
  ptrdiff_t offset() const { return node_.offset_debug(); }

  // Direct child elements, all or those with this name, in document order.
  std::vector<XmlNode> children(std::string_view name = {}) const;
  XmlNode child(std::string_view name) const { return XmlNode(node_.child(std::string(name).c_str())); }
  // Every element below this one with this name, in document order.
  std::vector<XmlNode> descendants(std::string_view name) const;

 private:
  pugi::xml_node node_;
};

class XmlDocument {
 public:
  // False, with a line on stderr, when the text is not well-formed.
  bool parse(std::string_view utf8);
  // The document element; empty before a successful parse.
  XmlNode root() const;

 private:
  std::unique_ptr<pugi::xml_document> doc_ = std::make_unique<pugi::xml_document>();
  bool ok_ = false;
};

}  // namespace platform
