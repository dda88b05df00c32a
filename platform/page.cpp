#include "platform/page.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/shared_object.h"

namespace platform {
namespace {

bool named(const xmlNode* n, const char* name) {
  return std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

bool named_any(const xmlNode* n, std::initializer_list<const char*> names) {
  for (const char* nm : names)
    if (named(n, nm)) return true;
  return false;
}

// Nothing inside these shows.
bool is_hidden(const xmlNode* n) { return named_any(n, {"head", "title", "script", "style", "noscript", "template"}); }

// These end the paragraph before and after them.
bool is_block(const xmlNode* n) {
  return named_any(n,
                   {"p",  "div", "br",   "li",   "ul",         "ol",      "h1",      "h2",      "h3",     "h4",  "h5",
                    "h6", "hr",  "body", "pre",  "blockquote", "section", "article", "header",  "footer", "nav", "main",
                    "dl", "dt",  "dd",   "form", "center",     "address", "figure",  "caption", "html"});
}

// One walk over the parsed tree, building the page as it goes.
class Reader {
 public:
  void enter_text(const xmlChar* content) {
    if (!content) return;
    std::string& out = cell_open_ ? cell_ : para_;
    for (const unsigned char* p = content; *p; ++p) {
      bool blank = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f';
      if (p[0] == 0xC2 && p[1] == 0xA0) {  // a no-break space is a blank here
        blank = true;
        ++p;
      }
      if (!blank) out += char(*p);
      else if (!out.empty() && out.back() != ' ') out += ' ';
    }
  }

  // False when the walk does not go inside (hidden, not an element).
  bool enter(const xmlNode* n) {
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) enter_text(n->content);
    if (n->type != XML_ELEMENT_NODE || is_hidden(n)) return false;
    if (named(n, "table")) {
      if (table_depth_++ == 0 && !cell_open_) {
        end_paragraph();
        table_ = PageTable{};
      } else {
        blank();
      }
    } else if (in_own_table() && named(n, "tr")) {
      end_row();
      row_open_ = true;
    } else if (in_own_table() && named_any(n, {"td", "th"})) {
      end_cell();
      row_open_ = true;
      cell_open_ = true;
      (named(n, "th") ? row_th_ : row_td_) = true;
    } else {
      ends_text(n);
    }
    return true;
  }

  void leave(const xmlNode* n) {
    if (named(n, "table") && table_depth_ > 0) {
      if (--table_depth_ == 0) end_table();
    } else if (in_own_table() && named_any(n, {"td", "th"})) {
      end_cell();
    } else if (in_own_table() && named(n, "tr")) {
      end_row();
    } else {
      ends_text(n);
    }
  }

  Page finish() {
    if (table_depth_ > 0) end_table();  // cut off inside a table: what came so far
    end_paragraph();
    return std::move(page_);
  }

 private:
  // Cells of nested tables read as text of the outer cell.
  bool in_own_table() const { return table_depth_ == 1; }

  // A block ends the paragraph; inside a cell it (and a nested table's cell) is a blank.
  void ends_text(const xmlNode* n) {
    if (!cell_open_) {
      if (is_block(n)) end_paragraph();
    } else if (is_block(n) || named_any(n, {"tr", "td", "th"})) {
      blank();
    }
  }

  void blank() {
    std::string& out = cell_open_ ? cell_ : para_;
    if (!out.empty() && out.back() != ' ') out += ' ';
  }

  static std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t lead = s.find_first_not_of(' ');
    return lead == std::string::npos ? std::string() : s.substr(lead);
  }

  void end_paragraph() {
    std::string t = trimmed(std::move(para_));
    para_.clear();
    if (t.empty()) return;
    PageBlock b;
    b.text = std::move(t);
    page_.blocks.push_back(std::move(b));
  }

  void end_cell() {
    if (!cell_open_) return;
    row_.push_back(trimmed(std::move(cell_)));
    cell_.clear();
    cell_open_ = false;
  }

  // A leading row of headings is the header; the same row again is not shown twice.
  void end_row() {
    end_cell();
    if (row_open_ && !row_.empty()) {
      bool first = table_.header.empty() && table_.rows.empty();
      if (first && row_th_ && !row_td_) table_.header = std::move(row_);
      else if (row_ != table_.header) table_.rows.push_back(std::move(row_));
    }
    row_.clear();
    row_open_ = row_th_ = row_td_ = false;
  }

  void end_table() {
    end_row();
    table_depth_ = 0;
    end_paragraph();  // loose text inside the table comes before it
    if (table_.header.empty() && table_.rows.empty()) return;
    PageBlock b;
    b.is_table = true;
    b.table = std::move(table_);
    table_ = PageTable{};
    page_.blocks.push_back(std::move(b));
  }

  Page page_;
  std::string para_;
  int table_depth_ = 0;
  PageTable table_;
  std::vector<std::string> row_;
  bool row_open_ = false, row_th_ = false, row_td_ = false;
  std::string cell_;
  bool cell_open_ = false;
};

// libxml2 is loaded when the first page is read (it brings ICU with it), so
// a run that reads no page never loads it. Without it every page reads empty.
#define FAIRY_HTML_FUNCTIONS(X) X(htmlReadMemory) X(xmlFreeDoc) X(xmlInitParser)

struct HtmlFunctions {
  FAIRY_HTML_FUNCTIONS(FAIRY_FUNCTION_POINTER)
};

void fill_html(void* handle, HtmlFunctions& table, const char*& missing) { FAIRY_HTML_FUNCTIONS(FAIRY_LOOK_UP) }

const HtmlFunctions* load_html() { return loaded_table<HtmlFunctions, fill_html>("libxml2.so.2"); }

struct DocFree {
  void operator()(xmlDoc* d) const { load_html()->xmlFreeDoc(d); }
};

// Depth first over the tree by its own links: no recursion, so however deep
// the page nests, the walk needs no more stack.
void walk(xmlDoc* doc, Reader& reader) {
  xmlNode* top = reinterpret_cast<xmlNode*>(doc);
  xmlNode* n = doc->children;
  while (n) {
    bool open = reader.enter(n);
    if (open && n->children) {
      n = n->children;
      continue;
    }
    if (open) reader.leave(n);
    while (n && !n->next) {
      n = n->parent;
      if (!n || n == top) n = nullptr;
      else reader.leave(n);
    }
    if (n) n = n->next;
  }
}

}  // namespace

std::string Page::text() const {
  std::string out;
  auto line = [&out](const std::vector<std::string>& cells) {
    std::string l;
    for (const auto& c : cells) {
      if (c.empty()) continue;
      if (!l.empty()) l += ' ';
      l += c;
    }
    if (l.empty()) return;
    if (!out.empty()) out += '\n';
    out += l;
  };
  for (const auto& b : blocks) {
    if (!b.is_table) {
      line({b.text});
      continue;
    }
    line(b.table.header);
    for (const auto& r : b.table.rows) line(r);
  }
  return out;
}

Page read_page(std::string_view html) {
  const HtmlFunctions* xml = load_html();
  if (!xml) return {};
  xml->xmlInitParser();
  int size = html.size() > size_t(INT_MAX) ? INT_MAX : int(html.size());
  // The text is UTF-8 already, whatever the page's own meta tag says.
  int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT;
  std::unique_ptr<xmlDoc, DocFree> doc(xml->htmlReadMemory(html.data(), size, nullptr, "UTF-8", options));
  Reader reader;
  if (doc) walk(doc.get(), reader);
  return reader.finish();
}

std::string html_to_text(std::string_view html) { return read_page(html).text(); }

}  // namespace platform
