#include "platform/webview.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/stage.h"
#include "platform/text.h"

namespace platform {
namespace {

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

size_t find_nocase(std::string_view text, std::string_view what, size_t from) {
  std::string low = lower_ascii(text);
  return low.find(what, from);
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// "&...;" at the start of s: the text it stands for and its length, or 0 when it is no entity.
size_t decode_entity(std::string_view s, std::string& out) {
  size_t semi = s.find(';');
  if (semi == std::string_view::npos || semi > 10 || semi < 2) return 0;
  std::string_view name = s.substr(1, semi - 1);
  if (name[0] == '#') {
    bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    uint32_t cp = 0;
    for (char c : digits) {
      int v = c >= '0' && c <= '9' ? c - '0'
              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                            : -1;
      if (v < 0) return 0;
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
      if (cp > 0x10FFFF) return 0;
    }
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    append_utf8(out, cp);
    return semi + 1;
  }
  static const std::pair<const char*, const char*> named[] = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  for (const auto& [n, text] : named) {
    if (name == n) {
      out += text;
      return semi + 1;
    }
  }
  return 0;
}

bool is_block_tag(const std::string& tag) {
  static const char* blocks[] = {"br", "p", "div", "tr", "li", "ul", "ol", "table", "title",
                                 "h1", "h2", "h3", "h4", "h5", "h6", "hr", "body"};
  return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return tag == b; });
}

void trim_blanks(std::string& out) {
  while (!out.empty() && out.back() == ' ') out.pop_back();
}

// Word-wraps one paragraph to lines of at most `width` characters.
void wrap(const std::string& para, size_t width, std::vector<std::string>& lines) {
  std::string line;
  size_t pos = 0;
  while (pos <= para.size()) {
    size_t sp = para.find(' ', pos);
    if (sp == std::string::npos) sp = para.size();
    std::string word = para.substr(pos, sp - pos);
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

}  // namespace

std::string html_to_text(std::string_view html) {
  std::string out;
  auto blank = [&out] {
    if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
  };
  auto line_end = [&out] {
    trim_blanks(out);
    if (!out.empty() && out.back() != '\n') out += '\n';
  };
  size_t i = 0, n = html.size();
  while (i < n) {
    char c = html[i];
    if (c == '<') {
      if (html.substr(i, 4) == "<!--") {
        size_t e = html.find("-->", i + 4);
        i = e == std::string_view::npos ? n : e + 3;
        continue;
      }
      size_t e = html.find('>', i + 1);
      if (e == std::string_view::npos) break;  // a tag cut off: the rest is no text
      size_t p = i + 1;
      if (p < e && html[p] == '/') ++p;
      size_t q = p;
      while (q < e && (std::isalnum(static_cast<unsigned char>(html[q])))) ++q;
      std::string tag = lower_ascii(html.substr(p, q - p));
      bool closing = html[i + 1] == '/';
      if (!closing && (tag == "script" || tag == "style")) {
        size_t end = find_nocase(html, "</" + tag, e);
        size_t gt = end == std::string::npos ? std::string_view::npos : html.find('>', end);
        i = gt == std::string_view::npos ? n : gt + 1;
        continue;
      }
      if (is_block_tag(tag))
        line_end();
      else if (tag == "td" || tag == "th")
        blank();
      i = e + 1;
      continue;
    }
    if (c == '&') {
      std::string decoded;
      size_t len = decode_entity(html.substr(i), decoded);
      if (len > 0) {
        if (decoded == " ")
          blank();
        else
          out += decoded;
        i += len;
        continue;
      }
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f')
      blank();
    else
      out += c;
    ++i;
  }
  trim_blanks(out);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

WebView::WebView(Stage& stage, HttpClient& http) : stage_(stage), http_(http) {}

WebView::~WebView() { dispose(); }

void WebView::set_view_port(Rect port) {
  port_ = port;
  if (!port.valid) {
    if (view_ && view_->parent()) view_->parent()->removeChild(view_.get());
    return;
  }
  if (!view_) {
    auto v = make<Sprite>();
    v->name = "webview";
    field_ = make<TextField>();
    field_->multiline = true;
    field_->wordWrap = false;  // lines are wrapped here, so scrolling counts them
    field_->format.size = 16;
    field_->format.color = Color::rgb(0x202020);
    field_->x = 8;
    field_->y = 6;
    v->addChild(field_);
    // Scrolling: drag the page up or down.
    v->on(PointerKind::Down, [this](const PointerEvent& e) {
      drag_from_ = e.stage.y;
      drag_first_ = first_;
      dragging_ = true;
    });
    v->on(PointerKind::Move, [this](const PointerEvent& e) {
      if (dragging_) scroll_to(drag_first_ + int((drag_from_ - e.stage.y) / (field_->format.size * 1.25)));
    });
    v->on(PointerKind::Up, [this](const PointerEvent&) { dragging_ = false; });
    view_ = v;
  }
  if (!view_->parent()) stage_.top()->addChild(view_);
  layout();
}

void WebView::load(std::string path) {
  http_.get_text(std::move(path), [this, alive = alive_](const HttpResult& r) {
    if (!*alive) return;
    text_ = r.ok ? html_to_text(r.body_utf8) : std::string();
    first_ = 0;
    layout();
  });
}

void WebView::dispose() {
  *alive_ = false;
  if (view_) {
    if (view_->parent()) view_->parent()->removeChild(view_.get());
    view_->dispose();
    view_.reset();
    field_.reset();
  }
}

void WebView::scroll_to(int first_line) {
  int most = std::max(0, int(lines_.size()) - 1);
  first_ = std::clamp(first_line, 0, most);
  layout();
}

void WebView::layout() {
  if (!view_ || !port_.valid) return;
  view_->x = port_.x;
  view_->y = port_.y;
  auto g = std::make_shared<Graphics>();
  Shape page;
  page.box = Rect::of(0, 0, port_.w, port_.h);
  page.fill = Paint::solid(Color::rgb(0xffffff));
  page.stroke = Paint::solid(Color::rgb(0x808080));
  page.stroke_width = 1;
  g->shapes.push_back(page);
  view_->art = g;
  view_->touchContent();

  double size = field_->format.size;
  size_t width = std::max<size_t>(10, size_t((port_.w - 16) / (size * 0.55)));
  lines_.clear();
  size_t pos = 0;
  while (pos <= text_.size() && !text_.empty()) {
    size_t nl = text_.find('\n', pos);
    if (nl == std::string::npos) nl = text_.size();
    wrap(text_.substr(pos, nl - pos), width, lines_);
    pos = nl + 1;
  }
  int shown = std::max(1, int((port_.h - 12) / (size * 1.25)));
  first_ = std::clamp(first_, 0, std::max(0, int(lines_.size()) - 1));
  std::string visible;
  for (int i = first_; i < int(lines_.size()) && i < first_ + shown; ++i) {
    if (i > first_) visible += '\n';
    visible += lines_[i];
  }
  field_->boxWidth = port_.w - 16;
  field_->boxHeight = port_.h - 12;
  field_->setText(visible);
}

}  // namespace platform
