/*
 * Wraps pugixml: parse() loads a document, root() gives its top element, and children() and
 * descendants() list elements by name in document order, passing over text and comments.
 */
#include "platform/xml.h"

#include <cstdio>

namespace platform {

// An empty name takes every child element.
std::vector<XmlNode> XmlNode::children(std::string_view name) const {
  std::vector<XmlNode> out;
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && (name.empty() || name == c.name())) out.emplace_back(c);
  return out;
}

std::vector<XmlNode> XmlNode::descendants(std::string_view name) const {
  std::vector<XmlNode> out;
  struct Collect : pugi::xml_tree_walker {
    std::string_view want;
    std::vector<XmlNode>* out;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && want == n.name()) out->emplace_back(n);
      // Returning false would end the walk at the first node.
      return true;
    }
  } walker;
  walker.want = name;
  walker.out = &out;
  pugi::xml_node n = node_;
  n.traverse(walker);
  return out;
}

bool XmlDocument::parse(std::string_view utf8) {
  // The text is UTF-8 already; a declaration naming another encoding is not obeyed.
  pugi::xml_parse_result r = doc_->load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  // Text can parse without error and still hold no element, which counts as a failure here.
  ok_ = static_cast<bool>(r) && doc_->document_element();
  if (!ok_) {
    std::fprintf(stderr, "xml: not a well-formed document: %s at offset %ld\n",
                 r ? "no document element" : r.description(), static_cast<long>(r.offset));
    // pugixml keeps what it had parsed before an error; this drops it.
    doc_->reset();
  }
  return ok_;
}

XmlNode XmlDocument::root() const { return ok_ ? XmlNode(doc_->document_element()) : XmlNode(); }

}  // namespace platform
