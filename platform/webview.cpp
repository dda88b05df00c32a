/*
 * Shows a fetched page in a rectangle of the stage as a list of lines of equal height. load()
 * fetches the text, read() parses it on a worker thread, and show(), reached through the stage's
 * inbox, stores the page and calls layout(). layout() builds lines_ and columns_ anew only when
 * the port's width differs from lines_width_, then makes display fields for just the lines in
 * sight. The fetch and inbox callbacks share the alive_ flag, which dispose() clears, so a late
 * answer is dropped.
 */
#include "platform/webview.h"

#include <algorithm>

#include "platform/inbox.h"
#include "platform/stage.h"
#include "platform/text.h"

namespace platform {

struct WebView::Line {
  enum class Kind { Text, Header, Row } kind = Kind::Text;
  // An index stays good when columns_ grows and moves its elements; a pointer would not.
  int table = -1;                  // Header, Row: which of columns_
  bool header_end = false;         // the header's last line: a rule under it
  std::vector<std::string> cells;  // Text: one
};

struct WebView::Columns {
  std::vector<double> x, w;
  std::vector<bool> right;  // numbers stand to the right
};

namespace {

constexpr double kTextSize = 16, kTableSize = 14, kLineHeight = 20;
constexpr double kMarginX = 8, kMarginY = 6, kCellPad = 10;
// Text is laid out by characters: about this much of the size a character.
constexpr double kTextChar = 0.55, kTableChar = 0.62, kHeadChar = 0.7;  // headings are bold
const Color kInk = Color::rgb(0x202020);

// Word-wraps one paragraph to lines of at most `width` characters.
void wrap(const std::string& para, size_t width, std::vector<std::string>& lines) {
  std::string line;
  size_t pos = 0;
  // The test is <= so that an empty paragraph still gives one empty line.
  while (pos <= para.size()) {
    size_t sp = para.find(' ', pos);
    if (sp == std::string::npos) sp = para.size();
    std::string word = para.substr(pos, sp - pos);
    // The 1 is the joining space: at width 10, "hello" and "world" need 5 + 1 + 5 = 11, so the
    // second starts a new line. A word longer than the width is not split and runs over on a line
    // of its own.
    if (!line.empty() && utf8_length(line) + 1 + utf8_length(word) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    pos = sp + 1;
  }
  lines.push_back(line);
}

// At most `chars` characters, the last one "…" when something is cut.
std::string fit(const std::string& s, size_t chars) {
  if (utf8_length(s) <= chars) return s;
  if (chars == 0) return "";
  size_t i = 0;
  // Steps over whole UTF-8 characters, skipping continuation bytes (10xxxxxx) so the cut never
  // falls inside one. It stops at chars - 1 to leave room for the ellipsis: "abcdef" at 4 becomes
  // "abc…".
  for (size_t n = 0; i < s.size() && n + 1 < chars; ++n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return s.substr(0, i) + "…";
}

// One optional sign, then at least one digit, point or comma: "-1,234.5" passes, "-" and "12%" do
// not.
bool is_number(const std::string& s) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
  return i < s.size() && s.find_first_not_of("0123456789.,", i) == std::string::npos;
}

size_t longest_word(const std::string& s) {
  size_t most = 0, pos = 0;
  while (pos <= s.size()) {
    // npos is the largest size_t, so min() turns "no more spaces" into the end of the string.
    size_t sp = std::min(s.find(' ', pos), s.size());
    most = std::max(most, utf8_length(s.substr(pos, sp - pos)));
    pos = sp + 1;
  }
  return most;
}

// Undoes the width sum of columns_for(): a column of 97 at size 14 and 0.62 holds 87 / 8.68, so 10
// characters. The floor of 1 keeps fit() from returning an empty string.
size_t chars_in(double width, double size, double per_char) {
  return size_t(std::max(1.0, (width - kCellPad) / (size * per_char)));
}

// Each column as wide as its longest cell (a heading by its longest word); all
// narrowed alike when the table is wider than the view, the room left shared
// out evenly when it is narrower.
WebView::Columns columns_for(const PageTable& t, double width) {
  // A row may have more cells than the header, so the longest of them all sets the column count.
  size_t n = t.header.size();
  for (const auto& r : t.rows) n = std::max(n, r.size());
  std::vector<size_t> want(n, 1);
  // A column counts as numeric until a cell disproves it. Empty cells are passed over, so filled
  // is needed to keep a wholly empty column from standing to the right.
  std::vector<bool> numbers(n, true), filled(n, false);
  for (const auto& r : t.rows) {
    for (size_t c = 0; c < r.size(); ++c) {
      want[c] = std::max(want[c], utf8_length(r[c]));
      if (r[c].empty()) continue;
      filled[c] = true;
      if (!is_number(r[c])) numbers[c] = false;
    }
  }
  // Only the longest word counts here because build_lines() wraps headings at spaces, while row
  // cells stay on one line.
  std::vector<double> heads(n, 0);
  for (size_t c = 0; c < t.header.size(); ++c) heads[c] = double(longest_word(t.header[c])) * kHeadChar;
  WebView::Columns cols;
  double total = 0;
  for (size_t c = 0; c < n; ++c) {
    cols.w.push_back(std::max(double(want[c]) * kTableChar, heads[c]) * kTableSize + kCellPad);
    total += cols.w.back();
    cols.right.push_back(numbers[c] && filled[c]);
  }
  // At most one of scale and spare has an effect. A total of 400 in a width of 300 is scaled by
  // 0.75; a total of 240 over 3 columns gets 20 more for each.
  double scale = total > width ? width / total : 1;
  double spare = n > 0 && total < width ? (width - total) / double(n) : 0;
  double x = kMarginX;
  for (double& w : cols.w) {
    w = w * scale + spare;
    cols.x.push_back(x);
    x += w;
  }
  return cols;
}

std::shared_ptr<TextField> line_field(const std::string& text, double x, double y, double w, double size) {
  auto f = make<TextField>();
  // The text arrives already wrapped or cut to one line, so the field must not break it again.
  f->multiline = false;
  f->wordWrap = false;
  f->mouseEnabled = false;  // a drag anywhere on the page scrolls it
  f->format.size = size;
  f->format.color = kInk;
  f->x = x;
  f->y = y;
  f->boxWidth = w;
  f->boxHeight = kLineHeight;
  f->setText(text);
  return f;
}

Shape bar(double x, double y, double w, double h, Color c) {
  Shape s;
  s.kind = Shape::Kind::Rect;
  s.box = Rect::of(x, y, w, h);
  s.fill = Paint::solid(c);
  return s;
}

}  // namespace

WebView::WebView(Stage& stage, HttpClient& http) : stage_(stage), http_(http) {}

WebView::~WebView() { dispose(); }

// An invalid port only takes the sprite off its parent. The sprite, the page and the scroll
// position are kept, so a later valid port brings the same view back.
void WebView::set_view_port(Rect port) {
  port_ = port;
  if (!port.valid) {
    if (view_ && view_->parent()) view_->parent()->removeChild(view_.get());
    return;
  }
  if (!view_) {
    auto v = make<Sprite>();
    v->name = "webview";
    // Scrolling: drag the page up or down.
    v->on(PointerKind::Down, [this](const PointerEvent& e) {
      drag_from_ = e.stage.y;
      drag_first_ = first_;
      dragging_ = true;
    });
    // Counts from where the press began, not from the last move, so rounding does not add up. A
    // drag 50 upwards gives 50 / 20, cut to 2 lines further down the page.
    v->on(PointerKind::Move, [this](const PointerEvent& e) {
      if (dragging_) scroll_to(drag_first_ + int((drag_from_ - e.stage.y) / kLineHeight));
    });
    v->on(PointerKind::Up, [this](const PointerEvent&) { dragging_ = false; });
    view_ = v;
  }
  if (!view_->parent()) stage_.top()->addChild(view_);
  layout();
}

void WebView::load(std::string path) {
  http_.get_text(std::move(path), [this, alive = alive_](const HttpResult& r) {
    // Must come before any member is touched: the flag is shared and can still be read when the
    // view itself is gone.
    if (!*alive) return;
    if (r.ok) read(r.body_utf8);
    else show(Page{});
  });
}

// The page is read beside the main loop; the stage's inbox brings it back.
void WebView::read(std::string html) {
  // Assigning to a std::thread that is still joinable terminates the program, so the previous
  // reader is joined first, which waits if it is still at work.
  if (reader_.joinable()) reader_.join();
  Inbox& inbox = stage_.inbox();
  // Called before the thread starts, and matched by end_work() only after the result is posted, so
  // the work is announced for the whole time it runs.
  inbox.begin_work();
  reader_ = std::thread([this, &inbox, alive = alive_, html = std::move(html)] {
    // Shared so that the posted lambda can be copied without copying the page.
    auto page = std::make_shared<Page>(read_page(html));
    inbox.post([this, alive, page] {
      if (*alive) show(std::move(*page));
    });
    inbox.end_work();
  });
}

void WebView::show(Page page) {
  page_ = std::move(page);
  text_ = page_.text();
  first_ = 0;
  // Makes layout() build the lines anew even though the port's width has not changed. Without a
  // valid port layout() returns early, and the page waits for set_view_port().
  lines_width_ = -1;
  layout();
}

// The flag is cleared before the join, so whatever the reader still posts is ignored when its turn
// comes. A second call, as from the destructor after an explicit one, finds nothing left to do.
void WebView::dispose() {
  *alive_ = false;
  if (reader_.joinable()) reader_.join();
  if (view_) {
    if (view_->parent()) view_->parent()->removeChild(view_.get());
    view_->dispose();
    view_.reset();
  }
}

int WebView::line_count() const { return int(lines_.size()); }

void WebView::scroll_to(int first_line) {
  // The last line may be scrolled to the top of the view. With no lines the limit would be -1, and
  // std::clamp needs an upper limit no lower than its lower one.
  int most = std::max(0, int(lines_.size()) - 1);
  first_ = std::clamp(first_line, 0, most);
  layout();
}

void WebView::build_lines() {
  lines_.clear();
  columns_.clear();
  double width = port_.w - 2 * kMarginX;
  // A port 800 wide leaves 784 between the margins, and 784 / 8.8 gives 89 characters.
  size_t text_chars = std::max<size_t>(10, size_t(width / (kTextSize * kTextChar)));
  for (const auto& b : page_.blocks) {
    if (!b.is_table) {
      std::vector<std::string> wrapped;
      wrap(b.text, text_chars, wrapped);
      for (auto& w : wrapped) lines_.push_back({.cells = {std::move(w)}});
      continue;
    }
    // This reference is good only within this turn of the loop: the next table's emplace_back()
    // may move the elements.
    const Columns& cols = columns_.emplace_back(columns_for(b.table, width));
    int table = int(columns_.size()) - 1;
    auto chars = [&](size_t c) { return chars_in(cols.w[c], kTableSize, kTableChar); };
    auto head_chars = [&](size_t c) { return chars_in(cols.w[c], kTableSize, kHeadChar); };
    // The header's cells wrap within their columns: as many lines as the tallest.
    std::vector<std::vector<std::string>> heads(b.table.header.size());
    size_t tall = 0;
    for (size_t c = 0; c < heads.size(); ++c) {
      wrap(b.table.header[c], head_chars(c), heads[c]);
      tall = std::max(tall, heads[c].size());
    }
    for (size_t k = 0; k < tall; ++k) {
      Line l{.kind = Line::Kind::Header, .table = table, .header_end = k + 1 == tall, .cells = {}};
      // Headings that wrapped to fewer lines are filled up with empty cells, so that a cell's
      // index stays its column's index. "Unit price" beside "Total" may give the lines "Unit",
      // "Total" and "price", "". l.cells.size() is the column about to be filled.
      for (const auto& h : heads) l.cells.push_back(k < h.size() ? fit(h[k], head_chars(l.cells.size())) : "");
      lines_.push_back(std::move(l));
    }
    for (const auto& r : b.table.rows) {
      Line l{.kind = Line::Kind::Row, .table = table, .cells = {}};
      // Row cells are cut, not wrapped, so a table row takes exactly one line.
      for (size_t c = 0; c < r.size(); ++c) l.cells.push_back(fit(r[c], chars(c)));
      lines_.push_back(std::move(l));
    }
  }
  lines_width_ = port_.w;
}

void WebView::layout() {
  if (!view_ || !port_.valid) return;
  view_->x = port_.x;
  view_->y = port_.y;
  if (lines_width_ != port_.w) build_lines();
  auto g = std::make_shared<Graphics>();
  Shape page = bar(0, 0, port_.w, port_.h, Color::rgb(0xffffff));
  page.stroke = Paint::solid(Color::rgb(0x808080));
  page.stroke_width = 1;
  g->shapes.push_back(page);

  view_->removeChildren();
  // Whole lines only, and at least one: a port 480 high gives 468 / 20, so 23.
  int shown = std::max(1, int((port_.h - 2 * kMarginY) / kLineHeight));
  // Clamped again here because a rebuild for another width may have left fewer lines than before.
  first_ = std::clamp(first_, 0, std::max(0, int(lines_.size()) - 1));
  for (int i = first_; i < int(lines_.size()) && i < first_ + shown; ++i) {
    const Line& l = lines_[size_t(i)];
    double y = kMarginY + (i - first_) * kLineHeight;
    if (l.kind == Line::Kind::Text) {
      view_->addChild(line_field(l.cells[0], kMarginX, y, port_.w - 2 * kMarginX, kTextSize));
      continue;
    }
    const Columns& cols = columns_[size_t(l.table)];
    for (size_t c = 0; c < l.cells.size() && c < cols.x.size(); ++c) {
      // Half the cell padding goes on each side of the text, the same padding that columns_for()
      // added to the width.
      auto f = line_field(l.cells[c], cols.x[c] + kCellPad / 2, y + 2, cols.w[c] - kCellPad, kTableSize);
      f->format.bold = l.kind == Line::Kind::Header;
      if (cols.right[c]) f->format.align = TextFormat::Align::Right;
      view_->addChild(f);
    }
    double right = cols.x.back() + cols.w.back();
    if (l.kind == Line::Kind::Row)
      g->shapes.push_back(bar(kMarginX, y + kLineHeight - 1, right - kMarginX, 1, Color::rgb(0xdddddd)));
    else if (l.header_end)
      g->shapes.push_back(bar(kMarginX, y + kLineHeight - 1, right - kMarginX, 1.5, Color::rgb(0x808080)));
  }
  view_->art = g;
  view_->touchContent();
}

}  // namespace platform
