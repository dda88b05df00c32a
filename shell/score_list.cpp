#include "shell/score_list.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "platform/find.h"
#include "platform/library.h"
#include "platform/text.h"

namespace shell {
namespace {

// Two frames: 1 waits for the count, 2 fetches the document; both stop. The
// symbol gives the same; this keeps the list working should it lack one.
platform::TimelinePtr two_frames() {
  auto t = std::make_shared<platform::Timeline>();
  t->totalFrames = 2;
  t->stops = {1, 2};
  return t;
}

void set_text(const platform::DisplayPtr& row, const char* field, const std::string& text) {
  if (auto f = platform::findText(*row, field)) {
    f->setText(text);
    f->mouseEnabled = false;  // rows never catch a tap
  }
}

}  // namespace

ScoreList::ScoreList(Anasahne& root, RowLayout layout) : root_(root), layout_(layout) {
  setTimeline(two_frames());
  addFrameScript(2, [this] { xmlYukle2(); });
}

void ScoreList::setup() {
  bool eng = root_.english();
  for (auto [part, shown] : {std::pair{"baslik_tr", !eng}, std::pair{"baslik_en", eng}, std::pair{"sutun_tr", !eng},
                             std::pair{"sutun_en", eng}})
    platform::setVisible(*this, part, shown);
}

void ScoreList::gonder2() {
  // Text on the wire is windows-1254 both ways; the HTTP client converts it.
  std::weak_ptr<ScoreList> self = std::static_pointer_cast<ScoreList>(shared_from_this());
  root_.exchange().boardCount([self](bool ok, const server::Answer& answer) {
    auto list = self.lock();
    if (list && !list->disposed()) list->islemtamam21(ok, answer);
  });
}

void ScoreList::islemtamam21(bool ok, const server::Answer& answer) {
  if (!ok) return;
  root_.dosyano = platform::Var(server::text(answer, "sayi"));
  nextFrame();  // frame 2 fetches the document; on frame 2 already, nothing
}

void ScoreList::xmlYukle2() {
  std::weak_ptr<ScoreList> self = std::static_pointer_cast<ScoreList>(shared_from_this());
  root_.exchange().boardDocument([self](const std::string& text) {
    auto list = self.lock();
    if (list && !list->disposed()) list->xmlYuklendi2(text);
  });
}

void ScoreList::xmlYuklendi2(const std::string& text) {
  if (!xml_.parse(text)) {
    std::fprintf(stderr, "score list %s: %s is not well-formed XML; no rows shown\n", name.c_str(),
                 server::paths::board);
    return;
  }
  xmldekileriGetir2();
}

void ScoreList::xmldekileriGetir2() {
  std::vector<BoardRow> entries = board_rows(xml_.root());
  int n = rows_to_build(root_.dosyano.number(), int(entries.size()), layout_.room);

  platform::Library* library = root_.services().library;
  for (int i = 0; i < n; ++i) {
    platform::DisplayPtr row;
    if (library) row = library->create(kRowClass);
    if (!row) row = platform::make<platform::Sprite>();
    set_text(row, "sira_txt", std::to_string(i + 1) + " *");
    const BoardRow& e = entries[size_t(i)];
    set_text(row, "kulad_txt", e.kulad);
    set_text(row, "tarih_txt", e.tarih);
    set_text(row, "skor_txt", e.skor);
    row->mouseEnabled = false;
    row->x = layout_.x;
    row->y = layout_.y + kRowStep * i;
    addChild(row);
  }
  rows_ += n;
}

void register_score_lists(platform::Library& library, Anasahne& root) {
  library.register_class(ScoreList::kTickerClass, [&root] {
    return std::make_shared<ScoreList>(root, RowLayout{0, 0, 10});
  });
  // The board's rows start under its captions and end at the stage's bottom.
  library.register_class(ScoreList::kBoardClass, [&root] {
    return std::make_shared<ScoreList>(root, RowLayout{5, 150, 10});
  });
}

}  // namespace shell
