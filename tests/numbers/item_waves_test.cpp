// The item fields: wave draws and layouts, completion, the items' life.
#include <map>
#include <set>

#include "number_fixture.h"

namespace numberstest {
namespace {

using levels::numbers::ItemField;
using levels::numbers::NumberItem;

ItemField& field(NumberLevel* l) { return *l->field(); }

// Over many draws every placed item stands in its range, items outside the
// wave stay parked with their flags clear, and waves 1 and 5 come half as
// often as 2, 3 and 4 (level 7's object sets 0 and 4 likewise).
TEST_F(NumberFixture, WavesPlaceTheirItemsInRangeWithTheRoundedWeights) {
  for (int lv : {5, 7}) {
    enter(lv);
    std::map<int, int> waves, sets;
    for (int n = 0; n < 4000; ++n) {
      field(level).oyun5nums();
      int w = root->degl5;
      ASSERT_GE(w, 1);
      ASSERT_LE(w, 5);
      ++waves[w];
      ++sets[root->degl7];
      std::set<std::string> placed;
      for (const auto& p : field(level).rules().waves[w - 1]) {
        placed.insert(p.slot);
        NumberItem* it = field(level).item(p.slot);
        ASSERT_TRUE(it);
        int xmax = p.x_cap ? p.x_cap : p.x_max;
        EXPECT_GE(it->x, p.x_min);
        EXPECT_LE(it->x, xmax) << p.slot;
        EXPECT_GE(it->y, p.y_min);
        EXPECT_LE(it->y, p.y_max);
        EXPECT_EQ(it->currentFrame(), 2);
        EXPECT_EQ(it->flag(), 0);
      }
      for (const char* s : field(level).rules().slots) {
        if (!placed.count(s)) {
          EXPECT_EQ(field(level).item(s)->x, -1000) << s;
        }
      }
    }
    for (int w : {2, 3, 4}) EXPECT_NEAR(waves[w] / 4000.0, 0.25, 0.03) << "wave " << w;
    for (int w : {1, 5}) EXPECT_NEAR(waves[w] / 4000.0, 0.125, 0.03) << "wave " << w;
    if (lv == 7) {
      for (int s : {1, 2, 3}) EXPECT_NEAR(sets[s] / 4000.0, 0.25, 0.03) << "set " << s;
      for (int s : {0, 4}) EXPECT_NEAR(sets[s] / 4000.0, 0.125, 0.03) << "set " << s;
    }
  }
}

TEST_F(NumberFixture, Level5WaveFivePlacesAllEightAndCapsC8At700) {
  enter(5);
  bool seen_cap = false;
  for (int n = 0; n < 3000; ++n) {
    field(level).oyun5nums();
    if (root->degl5 == 5) {
      for (int s = 1; s <= 8; ++s) EXPECT_NE(field(level).item("c" + std::to_string(s))->x, -1000);
    }
    if (root->degl5 >= 3) {
      EXPECT_LE(field(level).item("c8")->x, 700);
      seen_cap = seen_cap || field(level).item("c8")->x == 700;
    }
  }
  EXPECT_TRUE(seen_cap);
}

// Level 7's objects come with their set and nothing else of the field shows.
TEST_F(NumberFixture, Level7ObjectSetsAndTheWandLayout) {
  enter(7);
  const std::map<int, std::set<std::string>> sets = {
      {0, {"armut", "elma", "muz"}},
      {1, {"cilek", "elma", "muz", "mantar"}},
      {2, {"zmantar", "elma", "makas", "mantar"}},
      {3, {"muz", "armut", "kalem", "mantar"}},
      {4, {"radyo", "zmantar", "makas", "cilek", "muz"}},
  };
  for (int n = 0; n < 200; ++n) {
    field(level).oyun5nums();
    for (const char* o : field(level).rules().objects) {
      bool in_set = sets.at(root->degl7).count(o) > 0;
      EXPECT_EQ(at(std::string("countmc.") + o)->x != -1000, in_set) << o << " set " << root->degl7;
    }
  }
  field(level).oyunl7();
  for (const char* o : field(level).rules().objects)
    EXPECT_EQ(at(std::string("countmc.") + o)->x, std::string(o) == "asa" ? 160 : -1000) << o;
  for (const char* s : field(level).rules().slots) EXPECT_EQ(field(level).item(s)->x, -1000);
}

// A wave left alone runs out on the frame tick (a pause does not hold it);
// the main tick finds it complete and draws the next one.
TEST_F(NumberFixture, AnUntouchedWaveRunsOutAndTheNextIsDrawn) {
  enter(5);
  started();
  field(level).oyun5nums();
  auto first = root->degl5;
  std::vector<NumberItem*> live;
  for (const auto& p : field(level).rules().waves[first - 1]) live.push_back(field(level).item(p.slot));
  press("pse");
  ASSERT_EQ(level->state(), SceneState::scenePaused);
  stage.advanceBy(3900);  // the longest life is 3.85 s
  for (NumberItem* it : live) {
    EXPECT_EQ(it->flag(), 1) << it->name;
    EXPECT_EQ(it->currentFrame(), it->kind().last_frame);
    // A spent item leaves nothing to touch.
    EXPECT_LT(it->getChildByName("ic")->stageBounds().x, -1000);
  }
  EXPECT_TRUE(field(level).waveComplete());
  press("ply");
  tick(2);
  EXPECT_FALSE(field(level).waveComplete());
  for (const auto& p : field(level).rules().waves[root->degl5 - 1]) EXPECT_EQ(field(level).item(p.slot)->flag(), 0);
}

}  // namespace
}  // namespace numberstest
