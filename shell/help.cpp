#include "shell/help.h"

#include <algorithm>

#include "platform/find.h"
#include "platform/library.h"
#include "platform/stage.h"

namespace shell {
namespace {

using platform::PointerEvent;
using platform::PointerKind;

constexpr const char* kPageSets[] = {"sayfa1mc", "sayfa2mc"};

// Every handler acts on both page sets; only the current language's is seen.
template <class F>
void forEachPageSet(F f) {
  for (const char* set : kPageSets)
    if (auto page = anasahne().childAs<platform::MovieClip>(set)) f(*page);
}

// The pointer-up that ends a drag is heard on the whole stage (its top
// container), where every pointer-up that lands on something arrives.
platform::DisplayObject* stageTop() {
  platform::Stage* st = anasahne().services().stage;
  return st ? st->top().get() : nullptr;
}

// birak and birak2: the pointer is lifted, the pages stay where they are.
void birak() {
  platform::Stage* st = anasahne().services().stage;
  if (!st) return;
  forEachPageSet([st](platform::MovieClip& page) { st->stopDrag(&page); });
}

void dragHandlers(bool on) {
  platform::DisplayObject* top = stageTop();
  if (on) {
    if (top) top->on(PointerKind::Up, [](const PointerEvent&) { birak(); });
    forEachPageSet([](platform::MovieClip& page) {
      // surukle and surukle2: the page follows the pointer inside the bounds.
      page.on(PointerKind::Down, [&page](const PointerEvent& ev) {
        if (auto* st = page.stage()) st->startDrag(&page, anasahne().dikdortgen, ev.pointer);
      });
    });
  } else {
    if (top) top->off(PointerKind::Up);
    birak();
    forEachPageSet([](platform::MovieClip& page) { page.off(PointerKind::Down); });
  }
}

void showPage() {
  int page = int(anasahne().sayfa);
  forEachPageSet([page](platform::MovieClip& set) { set.gotoAndStop(page); });
}

}  // namespace

void SayfaMc::setup() { gotoAndStop(1); }

void SayfaMc::onDispose() {
  // The scene is left (the page is already off the stage): the pointer-up
  // handler on the stage goes with it.
  if (has_anasahne())
    if (platform::Stage* st = anasahne().services().stage) {
      st->stopDrag(this);
      st->top()->off(PointerKind::Up);
    }
  MovieClip::onDispose();
}

void turnlang() {
  Anasahne& r = anasahne();
  bool eng = r.english();
  platform::setVisible(r, "sayfa1mc", !eng);
  platform::setVisible(r, "sayfa2mc", eng);
}

void helpEntry() {
  Anasahne& r = anasahne();
  turnlang();
  r.sayfa = 1;
  r.dikdortgen = kZoomedDragBounds;
  auto wire = [&r](const char* button, PointerKind kind, void (*fn)()) {
    if (auto b = r.child(button)) b->on(kind, [fn](const PointerEvent&) { fn(); });
  };
  wire("oksag", PointerKind::Click, ok1);
  wire("oksol", PointerKind::Click, ok2);
  wire("buyut", PointerKind::Click, b1);
  wire("kucult", PointerKind::Click, k1);
  wire("evlevel5", PointerKind::Down, kdl5);
  if (platform::DisplayObject* top = stageTop()) top->on(PointerKind::Up, [](const PointerEvent&) { birak(); });
}

void unzoom() {
  dragHandlers(false);
  forEachPageSet([](platform::MovieClip& page) {
    page.scaleX = page.scaleY = 1;
    page.x = page.y = 0;
  });
  Anasahne& r = anasahne();
  platform::setVisible(r, "buyut", true);
  platform::setVisible(r, "kucult", false);
}

void ok1() {
  Anasahne& r = anasahne();
  r.sayfa += 1;
  if (r.sayfa >= kHelpPages + 1) {
    r.mapten = 5;
    r.gotoScene(15);
    return;
  }
  unzoom();
  showPage();
}

void ok2() {
  Anasahne& r = anasahne();
  r.sayfa = std::clamp(r.sayfa - 1, 1.0, double(kHelpPages));
  unzoom();
  showPage();
}

void b1() {
  dragHandlers(true);
  // The page is drawn 800 x 480 at (0, 0): zoomed it is 1200 x 800.
  forEachPageSet([](platform::MovieClip& page) {
    page.scaleX = kZoomedW / kPageW;
    page.scaleY = kZoomedH / kPageH;
    page.x = page.y = 0;
  });
  Anasahne& r = anasahne();
  platform::setVisible(r, "buyut", false);
  platform::setVisible(r, "kucult", true);
}

void k1() { unzoom(); }

void kdl5() {
  unzoom();
  anasahne().gotoScene(2);
}

void register_help(platform::Library& library) {
  for (const char* cls : {"sayfa1mc_420", "sayfa2mc_421"})
    library.register_class(cls, [] { return std::make_shared<SayfaMc>(); });
}

}  // namespace shell
