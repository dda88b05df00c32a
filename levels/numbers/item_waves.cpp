/*
 * Draws waves of number items at random and tells when one is over, using a flag in the root for
 * each item kind. Laying out a wave parks the field, zeroes its slots' flags, then places and
 * starts the drawn items; an item that reaches its last frame sets its flag to 1, as a pick-up
 * does. The wave is complete once the flags of its placed items are 1. The current wave number is
 * kept in the root's `degl5`, where 0 means none.
 */
#include "levels/numbers/item_waves.h"

#include <algorithm>

#include "levels/frame/random_range.h"
#include "platform/find.h"
#include "platform/library.h"
#include "platform/text.h"
#include "platform/var.h"
#include "shell/anasahne.h"

namespace levels::numbers {

using A = shell::Anasahne;

// The family. `count15_226` is worth 5, and its badge says so.
const ItemKind kItemKinds[9] = {
    {.class_name = "count1_213", .points = 1, .last_frame = 144, .flag = &A::cnum1},
    {.class_name = "count2_217", .points = 2, .last_frame = 154, .flag = &A::cnum2},
    {.class_name = "count5_220", .points = 5, .last_frame = 141, .flag = &A::cnum3},
    {.class_name = "count10_223", .points = 10, .last_frame = 140, .flag = &A::cnum4},
    {.class_name = "count15_226", .points = 5, .last_frame = 148, .flag = &A::cnum5},
    {.class_name = "count20_229", .points = 20, .last_frame = 122, .flag = &A::cnum6},
    {.class_name = "counteksi5_232", .points = -5, .last_frame = 156, .flag = &A::cnum7},
    {.class_name = "counteksi12_235", .points = -12, .last_frame = 155, .flag = &A::cnum8},
    {.class_name = "counteksi1_256", .points = -1, .last_frame = 155, .flag = &A::cnum9},
};

namespace {

Placing at(const char* slot) { return Placing{.slot = slot}; }
// Draws above the cap land on it instead of being drawn again: with x_max 740 and cap 700, 725
// becomes 700.
Placing capped(const char* slot, int x_max, int cap) { return Placing{.slot = slot, .x_max = x_max, .x_cap = cap}; }
Placing wideX(const char* slot) { return Placing{.slot = slot, .x_min = 50, .x_max = 750}; }
Placing lowY(const char* slot) { return Placing{.slot = slot, .y_max = 450}; }

}  // namespace

// Waves are numbered from 1, so the first list is wave 1. A slot used in a wave must also stand in
// `slots`, because parking and flag clearing go by that list.
const FieldRules kField5{
    .slots = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8"},
    .waves =
        {
            {at("c1"), at("c7")},
            {at("c2"), at("c3"), at("c6")},
            {at("c1"), at("c4"), at("c5"), at("c6"), capped("c8", 710, 700)},
            {at("c2"), at("c5"), capped("c8", 740, 700)},
            {at("c1"), at("c2"), at("c3"), at("c4"), wideX("c5"), lowY("c6"), at("c7"), capped("c8", 740, 700)},
        },
};

// Likewise, an object in a set must stand in `objects` to be parked again. `asa` is in no set, so
// drawing a wave never brings it out.
const FieldRules kField7{
    .slots = {"c1", "c2", "c3", "c4", "c5"},
    .waves =
        {
            {at("c1"), at("c2")},
            {at("c2"), at("c3"), at("c4")},
            {at("c1"), at("c4"), at("c5")},
            {at("c2"), at("c5"), capped("c3", 740, 700)},
            {at("c1"), at("c2"), at("c3"), at("c4"), wideX("c5")},
        },
    .objects = {"armut", "elma", "cilek", "muz", "mantar", "radyo", "makas", "kalem", "zmantar", "asa"},
    .object_sets =
        {
            {"armut", "elma", "muz"},
            {"cilek", "elma", "muz", "mantar"},
            {"zmantar", "elma", "makas", "mantar"},
            {"muz", "armut", "kalem", "mantar"},
            {"radyo", "zmantar", "makas", "cilek", "muz"},
        },
};

void park(platform::DisplayObject& o) {
  o.x = kParkX;
  o.y = kParkY;
}

// ---- number item ----

NumberItem::NumberItem(shell::Anasahne& root, const ItemKind& kind) : root_(root), kind_(kind) {
  addFrameScript(kind_.last_frame, [this] {
    stop();
    flag() = 1;
  });
}

// The kind points to a member of the root, so two items of one kind would share a flag.
double& NumberItem::flag() const { return root_.*(kind_.flag); }

// The inner clip's random start keeps items out of step with each other; a draw of 0 becomes frame
// 1.
void NumberItem::popUp() {
  gotoAndPlay(2);
  if (auto an = std::dynamic_pointer_cast<platform::MovieClip>(getChildByName("an")))
    an->gotoAndPlay(std::max(1, randomRounded(40)));
}

// ---- field ----

NumberItem* ItemField::item(const std::string& slot) const {
  return dynamic_cast<NumberItem*>(getChildByName(slot).get());
}

void ItemField::parkAll() {
  for (const char* s : rules_.slots)
    if (auto o = getChildByName(s)) park(*o);
  for (const char* s : rules_.objects)
    if (auto o = getChildByName(s)) park(*o);
}

void ItemField::place(platform::DisplayObject& o, int px, int py) {
  o.x = px;
  o.y = py;
}

// Flags are zeroed before the new items start, as a 1 left from the last wave would make this one
// count as complete at once.
void ItemField::oyun5nums() {
  auto& root = root_;
  parkAll();
  for (const char* s : rules_.slots)
    if (NumberItem* it = item(s)) it->flag() = 0;
  // The draw must be 0 to 4: a 3 gives wave 4, which is index 3 in `waves`. The same wave can come
  // twice running.
  root.degl5 = randomRounded(4) + 1;
  if (!rules_.object_sets.empty()) root.degl7 = randomRounded(4);

  for (const Placing& p : rules_.waves[root.degl5 - 1]) {
    int px = randomRange(p.x_min, p.x_max);
    if (p.x_cap && px > p.x_cap) px = p.x_cap;
    int py = randomRange(p.y_min, p.y_max);
    NumberItem* it = item(p.slot);
    if (!it) continue;
    place(*it, px, py);
    it->popUp();
    // The placed height, for whoever lays the field out by eye.
    platform::setText(*this, std::string("s") + (p.slot + 1), platform::num_to_text(py));
  }
  if (rules_.object_sets.empty()) return;
  for (const char* object : rules_.object_sets[root.degl7]) {
    int px = randomRange(70, 740);
    int py = randomRange(110, 410);
    if (auto o = getChildByName(object)) place(*o, px, py);
  }
}

// Parks the number items without raising their flags. No wave follows, because level 7 sets
// `degl5` to 0 before calling this and waveComplete() is then false.
void ItemField::oyunl7() {
  parkAll();
  if (auto wand = getChildByName("asa")) place(*wand, 160, 280);
}

// A wave number outside 1 to the number of waves is never complete. A slot whose clip is missing
// counts as gone, so it cannot hold up the next wave.
bool ItemField::waveComplete() const {
  int wave = root_.degl5;
  if (wave < 1 || wave > int(rules_.waves.size())) return false;
  for (const Placing& p : rules_.waves[wave - 1]) {
    NumberItem* it = item(p.slot);
    if (it && it->flag() != 1) return false;
  }
  return true;
}

// The makers and the clips keep references to the root, the kinds and the rules, so the root must
// outlive them; the tables are static.
void register_item_waves(platform::Library& library, shell::Anasahne& root) {
  for (const ItemKind& k : kItemKinds)
    library.register_class(k.class_name, [&root, &k] { return std::make_shared<NumberItem>(root, k); });
  library.register_class("countmc1_212", [&root] { return std::make_shared<ItemField>(root, kField5); });
  library.register_class("countmc17_255", [&root] { return std::make_shared<ItemField>(root, kField7); });
}

}  // namespace levels::numbers
