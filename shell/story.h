// Holds class AnimasyonFilm.
// The story (scene 15): the animation `anime` that tells how the fairy sets
// out, under the overlay `sesveok` with the music pair and the skip button
// `exitanime`.
//
// The clip rests on frame 1 until the scene's entry plays it from frame 2; the
// story runs once to frame 640 (about 21 s at 30 frames a second) and frame 641
// ends it. The way on: the saved-games scene (3) when the story was started
// from the help pages (`mapten` 5), with the tune stopped; otherwise level 1
// (scene 4), with the tune still playing until the level's start.
#pragma once

#include "platform/clip.h"
#include "shell/anasahne.h"

namespace platform {
class Library;
}

namespace shell {

class AnimasyonFilm : public platform::MovieClip, public Scripted {
 public:
  static constexpr const char* kClass = "animasyonfilm_322";
  static constexpr int kEndFrame = 641;
  explicit AnimasyonFilm(Anasahne& root) : root_(root) {}
  void setup() override;

 private:
  Anasahne& root_;
};

// Scene 15's own entry steps: the music rule, the overlay wired, the story played.
void storyEntry(Anasahne& root);
// The end of the story, by its last frame or by the skip button (`exan2`).
void storyEnd(Anasahne& root);
void exan2(Anasahne& root);

// Children named "..._tr" are shown in Turkish, "..._en" in English.
void show_language_twins(platform::DisplayObject& parent, bool english);

void register_story(platform::Library& library, Anasahne& root);

}  // namespace shell
