// A small sample game for the runner tests: the sample symbols on the stage, a few
// root fields and handlers, so the harness and the scenario runner have a game to
// drive through a real process.
#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/clip.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/var.h"

namespace {

struct SampleState {
  double puan = 0;
  std::string durum;
  platform::Var dosyano;  // holds nothing until written
  int32_t scene = 1;
  double laps = 0;
  platform::FieldTable fields;
  platform::TimerPtr clock;
};

// Behaviour attached to a drawn class: counts the walks that reach the end.
class Walker : public platform::MovieClip {
 public:
  explicit Walker(SampleState* st) {
    addFrameScript(20, [st] { st->laps += 1; });
  }
};

platform::GameRoot build(platform::Stage&, platform::Library& lib, const platform::LaunchOptions&) {
  auto st = std::make_shared<SampleState>();
  st->fields.bind("puan", &st->puan);
  st->fields.bind("durum", &st->durum);
  st->fields.bind("dosyano", &st->dosyano);
  st->fields.bind("laps", &st->laps);

  lib.register_class("walker_98", [raw = st.get()] { return platform::make<Walker>(raw); });
  platform::DisplayPtr root = lib.create("sample_root");
  root->name = "root";

  auto panel = root->getChildByName("panel");
  auto score = std::dynamic_pointer_cast<platform::TextField>(panel->find("score"));
  auto walker = std::dynamic_pointer_cast<platform::MovieClip>(panel->find("walker"));
  auto show_score = [score, raw = st.get()] {
    if (score) score->setText(platform::num_to_text(raw->puan));
  };
  panel->find("ok")->on(platform::PointerKind::Down, [raw = st.get(), show_score](const platform::PointerEvent&) {
    raw->puan += 1;
    raw->scene = 2;
    show_score();
  });
  panel->find("under")->on(platform::PointerKind::Down, [raw = st.get(), show_score](const platform::PointerEvent&) {
    raw->puan += 100;
    show_score();
  });
  panel->find("ghost")->on(platform::PointerKind::Down,
                           [raw = st.get()](const platform::PointerEvent&) { raw->durum = "ghost"; });
  if (walker) {
    walker->on(platform::PointerKind::Down, [walker](const platform::PointerEvent&) { walker->gotoAndPlay(2); });
  }
  // One point a second once the score has been started, as a level clock would.
  st->clock = platform::Timer::create(root.get(), 1000);
  st->clock->onTick([raw = st.get(), show_score] {
    if (raw->puan > 0) raw->puan += 1;
    show_score();
  });
  st->clock->start();

  platform::GameRoot g;
  g.root = root;
  g.fields = &st->fields;
  g.scene = [st] { return int(st->scene); };  // keeps the state as long as the run
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  platform::GameHooks hooks;
  hooks.build = build;
  hooks.stage_width = 800;
  hooks.stage_height = 480;
  return platform::run_app(argc, argv, hooks);
}
