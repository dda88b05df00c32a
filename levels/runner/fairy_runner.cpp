/*
 * Keeps the root's jump and standing fields in step with the clip through scripts on the frames
 * where its movements begin, loop or end. A finished fall sets `lumofirst` and goes to the idle
 * frame, whose script reports it to the level. The level also decides whether a landing leads to
 * walking or standing.
 */
#include "levels/runner/fairy_runner.h"

#include "shell/anasahne.h"

namespace levels::runner {

RunnerFairy::RunnerFairy(shell::Anasahne& root, const FairyScript& script) : root_(root), script_(script) {
  addFrameScript(kIdle, [this] { idle(); });
  addFrameScript(kWalk, [this] { walk(); });
  addFrameScript(kWalkLoop, [this] { gotoAndPlay(kWalk); });
  addFrameScript(kJump, [this] {
    root_.lumodur = 0;
    root_.ziplanmis = 0;
  });
  addFrameScript(kJumpLow, [this] { lowPoint(); });
  addFrameScript(kJumpEnd, [this] { landed(); });
  addFrameScript(kFall, [this] { root_.lumodur = 1; });
  addFrameScript(kFallEnd, [this] {
    stop();
    // Must be set before the move to the idle frame, whose script reads it.
    root_.lumofirst = 1;
    gotoAndStop(kIdle);
  });
  addFrameScript(kBack, [this] {
    y = kHomeY;
    root_.lumodur = 0;
  });
  addFrameScript(kBackEnd, [this] { stop(); });
}

// The nearest level up the tree: level 1 holds the fairy itself, level 2 in
// its world container.
RunnerLevel* RunnerFairy::level() const {
  for (platform::DisplayObject* p = parent(); p; p = p->parent())
    if (auto* l = dynamic_cast<RunnerLevel*>(p)) return l;
  return nullptr;
}

void RunnerFairy::idle() {
  auto& root = root_;
  stop();
  if (script_.clears_both_counts) root.ziplama = 0;
  root.ziplanmis = 0;
  root.lumodur = 1;
  // Only an idle frame reached from a fall goes on. The mark is cleared before the call, so one
  // fall is reported once.
  if (root.lumofirst != 1) return;
  root.lumofirst = 0;
  if (RunnerLevel* l = level()) l->fallEnded();
}

void RunnerFairy::walk() {
  auto& root = root_;
  if (script_.clears_both_counts) root.ziplama = 0;
  root.ziplanmis = 0;
  root.lumodur = 0;
}

// From here on a press starts a new first jump.
void RunnerFairy::lowPoint() {
  auto& root = root_;
  root.ziplama = 0;
  if (script_.clears_both_counts) root.ziplanmis = 0;
  x = 180;
  if (script_.moves_y) y = 330;
}

void RunnerFairy::landed() {
  auto& root = root_;
  stop();
  // Without a level up the tree the fairy lands standing.
  RunnerLevel* l = level();
  if (l && l->walksOn()) gotoAndPlay(kWalk);
  else gotoAndStop(kIdle);
  if (script_.clears_both_counts) root.ziplama = 0;
  root.ziplanmis = 0;
  x = kHomeX;
  if (script_.moves_y) y = kHomeY;
}

}  // namespace levels::runner
