// The end of the game: level 8's end routine `l8sonu` after the dragon's
// death, and the two legs of its walk. The fairy walks left to the open book
// (`lumoson`), then carries it off to the right (`lumosonkitap`); the frame
// moves them (the row's two walk legs), then shows the tally and the single
// end panel `levelsonu`, whose continue leads to scene 3 with `mapac` 1.
#include <memory>

#include "levels/dragon/dragon_clips.h"
#include "levels/dragon/level8.h"
#include "shell/anasahne.h"
#include "shell/music.h"

namespace levels::dragon {

void Level8::l8sonu() {
  auto& root = root_;
  if (state() != SceneState::sceneEndWalk || !dragon_dead_ || ended_) return;
  ended_ = true;
  if (auto* d = dragon()) {
    d->visible = false;
    d->x = 0;
    d->y = -1000;
  }
  // Taken off the level, kept until the level goes: the death clip that called
  // us is still running inside the dragon.
  for (const char* gone : {"engelmc", "ejder", "atestopu"})
    if (auto o = part(gone)) ending_.push_back(removeChild(o.get()));
  root.ejdergorun = 0;
  if (auto p = part("puls")) {
    p->x = -500;
    ending_.push_back(removeChild(p.get()));
  }
  if (auto w = part("lumoson")) {
    w->x = kFairyX;
    w->y = kFairyY;
  }
  gerisay = ejdersay = 0;
  for (const char* away : {"up", "fire", "bas", "okalti", row().curtain})
    if (auto o = part(away)) o->y = -1000;
  showPart("kristaltable", false);
  showPart("asa", true);
  if (auto* pose = clip("lumoates")) pose->gotoAndStop(1);
  if (auto* fall = clip("lumodus8")) fall->gotoAndStop(1);  // a fall under way ends here, without its notice
  for (const char* who : {"lumo8", "lumoates", "lumodus8"})
    if (auto o = part(who)) {
      o->visible = false;
      o->y = -1000;
    }
  if (auto b = part("isinmc")) b->y = -1000;
  stopDragonMusic();
  if (seskis == 0 && sonmuzik == 1) {
    sonmuzik = 2;
    root.oyunmuzkis = 1;
    root.fonseskis = 0;
    shell::playTune(root);
  }
  showPart("lumoson", true);
  writeHud();
  // The frame's level end from here: `levels` to 9 and the walk.
  setState(SceneState::sceneRunning);
  sonyurume();
}

void Level8::actorsAtWalkLeg(int leg) {
  if (leg == 0) {
    // At the book: the fairy picks it up.
    for (const char* gone : {"lumoson", "openbook"}) showPart(gone, false);
    if (auto k = part("lumosonkitap")) {
      k->x = 160;
      k->y = kFairyY;
      k->visible = true;
    }
  } else if (auto k = part("lumosonkitap")) {
    k->visible = false;
  }
}

}  // namespace levels::dragon
