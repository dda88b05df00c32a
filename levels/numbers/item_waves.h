// Number items and the item fields that pop them up in waves.
//
// A number item rests on frame 1, lives from frame 2 to its last frame (its
// drawn pop-up and run-out, on the frame tick, so a pause does not hold it)
// and on its last frame raises its root flag `cnum…`: the item is gone.
// Taking it raises the same flag at once. The field (`countmc`) makes its
// clips once with the scene and only parks and places them: `oyun5nums`
// draws the next wave (`degl5`, and in level 7 the object set `degl7`) and
// lays it out; the level's main tick asks `waveComplete()` before its
// pick-ups and has the next wave drawn when it holds.
#pragma once

#include <string>
#include <vector>

#include "platform/clip.h"
#include "shell/scripted.h"

namespace platform {
class Library;
}

namespace levels::numbers {

// A clip that is out of play stands here, out of the fairy's reach.
inline constexpr double kParkX = -1000, kParkY = 0;
void park(platform::DisplayObject& o);

// One member of the item family: its class, its points and its root flag.
struct ItemKind {
  const char* class_name;
  double points;
  int last_frame;
  double shell::Anasahne::*flag;
};
extern const ItemKind kItemKinds[9];

class NumberItem : public platform::MovieClip {
 public:
  NumberItem(shell::Anasahne& root, const ItemKind& kind);
  const ItemKind& kind() const { return kind_; }
  double& flag() const;
  // Live from frame 2, its inner animation from a random frame.
  void popUp();

 private:
  shell::Anasahne& root_;
  const ItemKind& kind_;
};

// Where a wave puts one item: x and y ranges, and a cap on x (0: none).
struct Placing {
  const char* slot;
  int x_min = 70, x_max = 740;
  int y_min = 110, y_max = 410;
  int x_cap = 0;
};
using Wave = std::vector<Placing>;

// One field's rules: its slots, its five waves and its object sets (empty
// in levels 5 and 6).
struct FieldRules {
  std::vector<const char*> slots = {};
  std::vector<Wave> waves = {};                            // waves 1 to 5
  std::vector<const char*> objects = {};                   // every object the field parks
  std::vector<std::vector<const char*>> object_sets = {};  // sets 0 to 4
};

class ItemField : public platform::MovieClip, public shell::Scripted {
 public:
  ItemField(shell::Anasahne& root, const FieldRules& rules) : root_(root), rules_(rules) {}

  // The scene is shown: everything parked until the first wave.
  void setup() override { parkAll(); }
  // Parks the field, clears its items' flags, draws and lays out the next wave.
  void oyun5nums();
  // Level 7's wand phase: only the wand `asa`, at (160, 280).
  void oyunl7();
  // Every item the current wave (`degl5`) placed is gone, taken or run out.
  bool waveComplete() const;

  const FieldRules& rules() const { return rules_; }
  NumberItem* item(const std::string& slot) const;

 private:
  shell::Anasahne& root_;
  void parkAll();
  void place(platform::DisplayObject& o, int x, int y);

  const FieldRules& rules_;
};

extern const FieldRules kField5;  // `countmc1_212`, levels 5 and 6
extern const FieldRules kField7;  // `countmc17_255`, level 7

void register_item_waves(platform::Library& library, shell::Anasahne& root);

}  // namespace levels::numbers
