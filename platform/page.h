// The web view's page reader: an HTML page, read by libxml2's HTML parser,
// becomes what the stand-in web view shows: paragraphs of text and tables of
// cells. The head (title included), scripts, styles and comments show nothing;
// entities are decoded; runs of blanks become one. A broken page reads as far
// as it can and never fails. Time and memory grow with the page's length only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PageTable {
  std::vector<std::string> header;             // the heading cells (a leading row of <th>), once
  std::vector<std::vector<std::string>> rows;  // the other rows, cells in order
};

// One paragraph of text, or one table.
struct PageBlock {
  bool is_table = false;
  std::string text;  // a paragraph: one line, no line ends
  PageTable table;
};

struct Page {
  std::vector<PageBlock> blocks;
  // Paragraphs one a line; a table's rows one a line, cells separated by a blank.
  std::string text() const;
};

// `html` is UTF-8 (whatever charset the page itself declares).
Page read_page(std::string_view html);

// The plain text of a page: read_page(html).text().
std::string html_to_text(std::string_view html);

}  // namespace platform
