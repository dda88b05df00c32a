// The number levels' hazards: the stone field `engel` and the bat launchers.
//
// A stone field holds stones `e1` … `e7`, each with a hit box `engelkutu`;
// `engel5` puts the stones of its level's columns at fresh heights, the rest
// stay parked. A bat launcher holds the bat clip `yarasa` (at rest on frame 1,
// its flight across the field drawn from frame 2) whose inner clip `yarasa`
// is the bat's hit box; the drawn bat rests off the stage.
#pragma once

#include <vector>

#include "platform/clip.h"

namespace platform {
class Library;
}

namespace levels::numbers {

inline constexpr int kStones = 7;

class StoneField : public platform::MovieClip {
 public:
  explicit StoneField(std::vector<double> columns) : columns_(std::move(columns)) {}
  // Places the stones in play, `e1` first, each at its column.
  void engel5();
  void parkAll();
  // The hit box of any stone meets `box` (stage coordinates).
  bool hits(const platform::Rect& box) const;

 private:
  std::vector<double> columns_;
};

class BatLauncher : public platform::MovieClip {
 public:
  // `yarasaf` on the first launcher and `yarasaf2` on the second: the bat at
  // a fresh height, flying from frame 2.
  void yarasaf() { launch(); }
  void yarasaf2() { launch(); }
  void atRest();
  // The bat's hit box meets `box` (stage coordinates).
  bool hits(const platform::Rect& box) const;

 private:
  void launch();
  platform::MovieClip* bat() const;
};

void register_hazards(platform::Library& library);

}  // namespace levels::numbers
