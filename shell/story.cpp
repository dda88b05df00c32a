/*
 * Plays the story animation and decides where the game goes after it. Set-up gathers the clip's
 * frame scripts and rests it on frame 1; the scene's entry wires the skip button and starts it
 * from frame 2. The last frame and the skip button both lead to the same ending, which picks the
 * next scene from the root's state.
 */
#include "shell/story.h"

#include <map>
#include <string>
#include <vector>

#include "platform/library.h"
#include "shell/music.h"

namespace shell {
namespace {

bool ends_with(const std::string& s, const char* tail) {
  std::string t = tail;
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

void show_language_twins(platform::DisplayObject& parent, bool english) {
  for (const auto& c : parent.children()) {
    if (ends_with(c->name, "_tr")) c->visible = !english;
    if (ends_with(c->name, "_en")) c->visible = english;
  }
}

void AnimasyonFilm::setup() {
  // Frame scripts by frame; a frame where a caption comes in also picks its language.
  std::map<int, std::vector<std::function<void()>>> scripts;
  // Pushed first, so the stop precedes any caption step on frame 1.
  scripts[1].push_back([this] { stop(); });
  if (timeline())
    for (const auto& track : timeline()->tracks)
      if (ends_with(track.name, "_tr") || ends_with(track.name, "_en"))
        scripts[track.from].push_back([this] { show_language_twins(*this, root_.english()); });
  // The end comes last on its frame: it leaves the scene and discards this clip.
  scripts[kEndFrame].push_back([this] {
    // Stop before ending, since storyEnd returns without a scene change when the root is not on
    // scene 15.
    stop();
    storyEnd(root_);
  });
  // Steps are grouped by frame so that each frame gets one script that runs them in the order they
  // were pushed.
  for (auto& [frame, steps] : scripts)
    addFrameScript(frame, [steps = std::move(steps)] {
      for (const auto& step : steps) step();
    });
  gotoAndStop(1);
}

void storyEntry(Anasahne& root) {
  storyMusic(root);
  if (auto overlay = root.child("sesveok"))
    if (auto skip = overlay->getChildByName("exitanime"))
      skip->on(platform::PointerKind::Down, [&root](const platform::PointerEvent&) { exan2(root); });
  // Starting at frame 2 passes over the stop on frame 1.
  if (auto anime = root.childAs<platform::MovieClip>("anime")) anime->gotoAndPlay(2);
}

void storyEnd(Anasahne& root) {
  // The skip button and the end frame can both arrive here; the scene check lets only the first
  // one act.
  if (root.scene() != 15) return;  // the story has already ended
  // mapten 5 leads to scene 3 with the tune stopped first; any other value leads to scene 4 and
  // leaves the tune alone.
  if (root.mapten == 5) {
    root.fonseskis = 1;
    root.oyunmuzkis = 0;
    stopTune(root);
    root.gotoScene(3);
  } else {
    root.gotoScene(4);
  }
}

void exan2(Anasahne& root) { storyEnd(root); }

void register_story(platform::Library& library, Anasahne& root) {
  library.register_class(AnimasyonFilm::kClass, [&root] { return std::make_shared<AnimasyonFilm>(root); });
}

}  // namespace shell
