// A MovieClip is a DisplayObject with a timeline: frames numbered from 1, each
// with its own art, children that exist on a range of frames and move from
// keyframe to keyframe, and scripts that run when a frame is entered.
//
// Entering a frame (by the frame tick or by a go-to) first lays out the
// timeline's children for it, then runs its script. A go-to made inside a
// script enters its target at once, target script included, before the
// calling script goes on.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

namespace platform {

struct Keyframe {
  int frame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool tween = false;  // move evenly from this keyframe to the next one
};

// A child that the timeline places: made by `make` when its span is entered,
// removed when it is left. With keyframes, its place follows them.
struct Track {
  std::string name;
  std::function<DisplayPtr()> make;
  int from = 1, to = INT_MAX;
  std::vector<Keyframe> keys;  // ordered by frame; empty: left where it was made
};

struct Timeline {
  int totalFrames = 1;
  // art[f - 1] is frame f's own art; a null entry repeats the frame before.
  std::vector<GraphicsPtr> art;
  std::vector<Track> tracks;  // in drawing order
  std::vector<int> stops;     // frames on which the clip stops when it enters them

  GraphicsPtr artFor(int frame) const;
  // The same art, looked up in a table of which frame's art each frame shows.
  // The table is made on first use and made again when the art's length
  // changes, when the entry it names is emptied, or when a frame it sends
  // back gains art of its own. Giving art to an empty frame that lies between
  // is seen once a clip enters that frame: give such art before clips play.
  const GraphicsPtr& shownArt(int frame) const;
  bool stopsAt(int frame) const;

 private:
  // shown_from_[f - 1]: the frame whose art frame f shows, 0 for none.
  mutable std::vector<int> shown_from_;
  mutable bool shown_made_ = false;
  void makeShownTable() const;
};

using TimelinePtr = std::shared_ptr<const Timeline>;

class MovieClip : public DisplayObject {
 public:
  MovieClip();
  explicit MovieClip(TimelinePtr timeline);

  // Replaces the timeline and enters frame 1 (no script runs).
  void setTimeline(TimelinePtr timeline);
  const TimelinePtr& timeline() const { return timeline_; }

  int currentFrame() const { return current_; }
  int totalFrames() const { return timeline_ ? timeline_->totalFrames : 1; }
  bool isPlaying() const { return playing_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // Frame 0 (or less) acts as frame 1; past the last acts as the last.
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame);
  // On the last frame nextFrame stays and runs nothing; likewise prevFrame on 1.
  void nextFrame();
  void prevFrame();

  // One script per frame; adding again replaces. A null function removes it.
  void addFrameScript(int frame, std::function<void()> script);
  void clearFrameScripts() { scripts_.clear(); }

  // The frame tick: a playing clip moves one frame and loops after its last.
  // The caller holds the clip meanwhile (its script may drop it).
  void advance();

  // The child that the timeline placed for the named track, if it exists now.
  DisplayPtr trackChild(std::string_view track_name) const;

  void onDispose() override;

 private:
  void enter(int frame);  // keeps the clip alive while the frame's script runs
  void enterHeld(int frame);  // for callers that already hold it
  void layout(int frame);
  TimelinePtr timeline_;
  std::vector<DisplayPtr> track_children_;      // one slot per track
  std::vector<std::function<void()>> scripts_;  // index frame - 1
  int current_ = 1;
  bool playing_ = true;
  int depth_ = 0;  // nested go-tos inside scripts
};

}  // namespace platform
