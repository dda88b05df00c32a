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
  scripts[1].push_back([this] { stop(); });
  if (timeline())
    for (const auto& track : timeline()->tracks)
      if (ends_with(track.name, "_tr") || ends_with(track.name, "_en"))
        scripts[track.from].push_back([this] { show_language_twins(*this, anasahne().english()); });
  // The end comes last on its frame: it leaves the scene and discards this clip.
  scripts[kEndFrame].push_back([this] {
    stop();
    storyEnd();
  });
  for (auto& [frame, steps] : scripts)
    addFrameScript(frame, [steps = std::move(steps)] {
      for (const auto& step : steps) step();
    });
  gotoAndStop(1);
}

void storyEntry() {
  Anasahne& r = anasahne();
  storyMusic();
  if (auto overlay = r.child("sesveok"))
    if (auto skip = overlay->getChildByName("exitanime"))
      skip->on(platform::PointerKind::Down, [](const platform::PointerEvent&) { exan2(); });
  if (auto anime = r.childAs<platform::MovieClip>("anime")) anime->gotoAndPlay(2);
}

void storyEnd() {
  Anasahne& r = anasahne();
  if (r.scene() != 15) return;  // the story has already ended
  if (r.mapten == 5) {
    r.fonseskis = 1;
    r.oyunmuzkis = 0;
    stopTune();
    r.gotoScene(3);
  } else {
    r.gotoScene(4);
  }
}

void exan2() { storyEnd(); }

void register_story(platform::Library& library) {
  library.register_class(AnimasyonFilm::kClass, [] { return std::make_shared<AnimasyonFilm>(); });
}

}  // namespace shell
