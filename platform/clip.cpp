/*
 * Plays timelines: on entering a frame, a clip updates its art, makes, poses or removes the
 * children of its tracks, then runs that frame's script. Go-tos and single steps pass through
 * enter, which holds the clip, while the frame tick calls enterHeld directly; setTimeline goes
 * straight to layout. The slots in track_children_ match the timeline's tracks index by index, and
 * layout relies on that.
 */
#include "platform/clip.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {
// A script that goes to a frame whose script goes to a frame ... ends here.
constexpr int kMaxNestedGotos = 32;
}  // namespace

// Walks back to the nearest entry with art: with art on frames 1 and 4 of four, frame 3 gives
// frame 1's and frame 9 gives frame 4's.
GraphicsPtr Timeline::artFor(int frame) const {
  for (int f = std::min(frame, int(art.size())); f >= 1; --f)
    if (art[size_t(f - 1)]) return art[size_t(f - 1)];
  return nullptr;
}

// One pass carries the last frame with art forward: art on frames 2 and 4 of five gives 0, 2, 2,
// 4, 4.
void Timeline::makeShownTable() const {
  shown_from_.assign(art.size(), 0);
  int last = 0;
  for (size_t i = 0; i < art.size(); ++i) {
    if (art[i]) last = int(i + 1);
    shown_from_[i] = last;
  }
  shown_made_ = true;
}

const GraphicsPtr& Timeline::shownArt(int frame) const {
  // Static, so that the reference handed back for "no art" outlives the call.
  static const GraphicsPtr kNone;
  if (frame < 1 || art.empty()) return kNone;
  int f = std::min(frame, int(art.size()));
  auto stale = [&] {
    if (!shown_made_ || shown_from_.size() != art.size()) return true;
    int from = shown_from_[size_t(f - 1)];
    if (from == 0) return art[size_t(f - 1)] != nullptr;
    return !art[size_t(from - 1)] || (from != f && art[size_t(f - 1)]);
  };
  if (stale()) makeShownTable();
  int from = shown_from_[size_t(f - 1)];
  return from ? art[size_t(from - 1)] : kNone;
}

bool Timeline::stopsAt(int frame) const { return std::find(stops.begin(), stops.end(), frame) != stops.end(); }

MovieClip::MovieClip() : DisplayObject(ClipMark{}) {}

MovieClip::MovieClip(TimelinePtr timeline) : DisplayObject(ClipMark{}) { setTimeline(std::move(timeline)); }

void MovieClip::setTimeline(TimelinePtr timeline) {
  for (auto& slot : track_children_) {
    if (slot && slot->parent() == this) removeChild(slot.get());
  }
  track_children_.clear();
  timeline_ = std::move(timeline);
  if (timeline_) track_children_.resize(timeline_->tracks.size());
  current_ = 1;
  playing_ = !(timeline_ && timeline_->stopsAt(1));
  layout(1);
}

// Playing is set before the frame is entered, so a stop listed for that frame, or its script, can
// still halt the clip. Going to the current frame changes only the playing state and runs no
// script.
void MovieClip::gotoAndPlay(int frame) {
  playing_ = true;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != current_) enter(frame);
}

void MovieClip::gotoAndStop(int frame) {
  playing_ = false;
  frame = std::clamp(frame, 1, totalFrames());
  if (frame != current_) enter(frame);
}

void MovieClip::nextFrame() {
  playing_ = false;
  if (current_ < totalFrames()) enter(current_ + 1);
}

void MovieClip::prevFrame() {
  playing_ = false;
  if (current_ > 1) enter(current_ - 1);
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
  if (frame < 1) frame = 1;
  if (size_t(frame) > scripts_.size()) scripts_.resize(size_t(frame));
  scripts_[size_t(frame - 1)] = std::move(script);
}

void MovieClip::advance() {
  if (disposed() || !playing_) return;
  // With a single frame neither branch below is taken, so its script does not run again on each
  // tick.
  int total = totalFrames();
  // The frame tick holds the clip while it advances.
  if (current_ < total) {
    enterHeld(current_ + 1);
  } else if (total > 1) {
    enterHeld(1);
  }
}

DisplayPtr MovieClip::trackChild(std::string_view track_name) const {
  if (!timeline_) return nullptr;
  for (size_t i = 0; i < timeline_->tracks.size(); ++i)
    if (timeline_->tracks[i].name == track_name && track_children_[i] && track_children_[i]->parent() == this)
      return track_children_[i];
  return nullptr;
}

void MovieClip::onDispose() {
  scripts_.clear();
  track_children_.clear();
}

void MovieClip::enter(int frame) {
  // Keep ourselves alive: the script may remove this clip from the stage.
  auto self = weak_from_this().lock();
  enterHeld(frame);
}

void MovieClip::enterHeld(int frame) {
  if (disposed()) return;
  // depth_ counts the scripts running inside one another. A go-to refused here leaves current_ as
  // it was, but the playing state its caller has set remains.
  if (depth_ >= kMaxNestedGotos) {
    std::fprintf(stderr, "clip %s: frame scripts go to frames too deeply; frame %d not entered\n", name.c_str(), frame);
    return;
  }
  // The frame and its stop are settled before the script runs, so the script sees the new frame
  // and its own play() overrides the stop.
  current_ = frame;
  if (timeline_ && timeline_->stopsAt(frame)) playing_ = false;
  layout(frame);
  if (size_t(frame) <= scripts_.size() && scripts_[size_t(frame - 1)]) {
    auto script = scripts_[size_t(frame - 1)];  // the script may replace itself
    ++depth_;
    script();
    --depth_;
  }
}

void MovieClip::layout(int frame) {
  if (!timeline_) return;
  // A frame with no art at or before it leaves the clip's present art in place.
  const GraphicsPtr& a = timeline_->shownArt(frame);
  if (a && a != art) {
    art = a;
    touchContent();
  }
  const auto& tracks = timeline_->tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Track& tr = tracks[i];
    DisplayPtr& slot = track_children_[i];
    bool inside = frame >= tr.from && frame <= tr.to;
    if (!inside) {
      if (slot) {
        // The local reference keeps the child alive through removal and disposal once the slot is
        // empty. It is disposed even when it has moved to another parent.
        DisplayPtr gone = slot;
        slot.reset();
        if (gone->parent() == this) removeChild(gone.get());
        gone->dispose();
      }
      continue;
    }
    if (!slot) {
      slot = tr.make ? tr.make() : nullptr;
      // An empty sprite fills the slot when nothing was made, so the keyframes have something to
      // pose and the maker is not called again on the next frame.
      if (!slot) slot = make<Sprite>();
      slot->name = tr.name;
      // Above the nearest earlier track child that is ours, else at the bottom.
      int at = 0;
      for (size_t j = i; j-- > 0;) {
        if (track_children_[j] && track_children_[j]->parent() == this) {
          at = getChildIndex(track_children_[j].get()) + 1;
          break;
        }
      }
      addChildAt(slot, at);
      if (tr.keys.empty()) continue;
    }
    if (tr.keys.empty() || slot->parent() != this) continue;
    // The last keyframe at or before this frame (the first one before it),
    // moving towards the next one. Keyframes are in rising frames.
    size_t k = 0;
    while (k + 1 < tr.keys.size() && tr.keys[k + 1].frame <= frame) ++k;
    // A copy, because the mixing below changes it and the timeline is shared and const.
    Keyframe pose = tr.keys[k];
    if (pose.tween && k + 1 < tr.keys.size() && frame > pose.frame) {
      const Keyframe& nx = tr.keys[k + 1];
      // Keyframes on 10 and 20 with x 0 and 50 give, on frame 14, t = 0.4 and x = 20. The search
      // above stopped at a next keyframe later than this frame, so the divisor is positive.
      double t = double(frame - pose.frame) / double(nx.frame - pose.frame);
      auto mix = [t](double a0, double b0) { return a0 + (b0 - a0) * t; };
      pose.x = mix(pose.x, nx.x);
      pose.y = mix(pose.y, nx.y);
      pose.scaleX = mix(pose.scaleX, nx.scaleX);
      pose.scaleY = mix(pose.scaleY, nx.scaleY);
      pose.rotation = mix(pose.rotation, nx.rotation);
      pose.alpha = mix(pose.alpha, nx.alpha);
    }
    slot->x = pose.x;
    slot->y = pose.y;
    slot->scaleX = pose.scaleX;
    slot->scaleY = pose.scaleY;
    slot->rotation = pose.rotation;
    slot->alpha = pose.alpha;
  }
}

}  // namespace platform
