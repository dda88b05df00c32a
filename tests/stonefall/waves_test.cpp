// The falling-object waves of levels 3 and 4: layouts, draws, speeds,
// recycling, the wave length and level 4's zig-zag.
#include <cmath>
#include <map>
#include <set>

#include "levels/stonefall/falling_waves.h"
#include "stonefall_fixture.h"

namespace stonetest {
namespace {

namespace sf = levels::stonefall;

// Each test below runs once on level 3 and once on level 4. The base SetUp must come first,
// because enter() needs the world it builds.
struct WavesTest : StoneFixture, ::testing::WithParamInterface<int> {
  void SetUp() override {
    StoneFixture::SetUp();
    enter(GetParam());
  }
  // The height above the stage where the marker starts a wave and where used sticks and stars are
  // put back.
  double park() const { return number == 3 ? -960 : -500; }
};

// Layouts as tables: stone -> column.
using Columns = std::map<int, double>;
// Row order matters: the draw test expects the first and last rows half as often as the other
// five, so a new row changes those shares.
const std::vector<Columns> kLayouts3 = {
    {{1, 100}, {7, 500}},
    {{1, 300}, {2, 600}},
    {{1, 200}, {2, 400}, {3, 600}},
    {{1, 150}, {2, 300}, {3, 450}, {4, 600}},
    {{1, 100}, {2, 200}, {3, 350}, {4, 500}, {5, 700}},
    {{1, 100}, {2, 220}, {3, 340}, {4, 460}, {5, 580}, {6, 620}},
    {{1, 90}, {2, 180}, {3, 270}, {4, 390}, {5, 470}, {6, 580}, {7, 730}},
};
const std::vector<Columns> kLayouts4 = {
    {{1, 90}, {2, 180}, {4, 390}, {6, 580}, {7, 730}},
    {{2, 220}, {3, 340}, {5, 580}, {6, 620}},
    {{1, 100}, {4, 500}, {5, 700}},
    {{1, 150}, {2, 300}, {3, 450}, {4, 600}},
    {{1, 200}, {2, 400}, {3, 600}},
    {{1, 300}, {2, 600}},
    {{1, 100}, {7, 500}},
};

TEST_P(WavesTest, LayoutsStarsAndSticksAsDrawn) {
  const auto& layouts = number == 3 ? kLayouts3 : kLayouts4;
  // The null in slot 0 lets cols[n] belong to stone n without an offset.
  const double* cols[] = {nullptr,      &root->tas1x, &root->tas2x, &root->tas3x,
                          &root->tas4x, &root->tas5x, &root->tas6x, &root->tas7x};
  std::map<int, int> layout_count, star_count;
  const int waves = 6000;
  for (int w = 0; w < waves; ++w) {
    box().oyun3fonk();
    Columns seen;
    for (int n = 1; n <= 7; ++n) {
      if (!stone(n).visible) {
        EXPECT_EQ(stone(n).x, -1000);
        continue;
      }
      seen[n] = stone(n).x;
      ASSERT_LE(stone(n).y, -park());
      ASSERT_GE(stone(n).y, park() - 98);
    }
    for (int n : {8, 9}) ASSERT_FALSE(stone(n).visible);
    int found = -1;
    // Map equality needs the same stones at exactly the same columns, so an extra, absent or
    // shifted stone leaves found at -1 and stops the test.
    for (size_t l = 0; l < layouts.size(); ++l)
      if (layouts[l] == seen) found = int(l);
    ASSERT_GE(found, 0) << "wave " << w;
    ++layout_count[found];
    // In level 4 each stone's column is also kept on the root, with 0 meaning that the stone is
    // not in this wave.
    if (number == 4) {
      for (int n = 1; n <= 7; ++n) ASSERT_EQ(*cols[n], seen.count(n) ? seen[n] : 0) << n;
    }
    int stars = 0;
    for (int n = 1; n <= 6; ++n) {
      if (!star(n).visible) continue;
      ++stars;
      ASSERT_GE(star(n).x, 0);
      ASSERT_LE(star(n).x, 750);
      ASSERT_EQ(star(n).x, std::floor(star(n).x));
      ASSERT_LE(star(n).y, park());
      ASSERT_GE(star(n).y, park() - 98);
    }
    // The visible stars must be numbered without a gap: with only stars 1 and 3 showing, stars is
    // 2 and the check fails on star 2.
    for (int n = 1; n <= stars; ++n) ASSERT_TRUE(star(n).visible) << "stars 1 to n";
    ++star_count[stars];
    ASSERT_TRUE(stick().visible);
    ASSERT_GE(stick().x, 100);
    ASSERT_LE(stick().x, 700);
    ASSERT_LE(stick().y, -100);
    ASSERT_GE(stick().y, number == 3 ? -960 : -500);
    ASSERT_EQ(box().marker()->y, park());
  }
  // The end values of a rounded draw come half as often.
  for (int l = 0; l < 7; ++l) {
    // A layout that never came up reads as 0 from the map and fails here. With 6000 waves the 0.02
    // margin is about four standard deviations for a share of 1/6.
    double share = double(layout_count[l]) / waves;
    double expected = (l == 0 || l == 6) ? 1.0 / 12 : 1.0 / 6;
    EXPECT_NEAR(share, expected, 0.02) << "layout " << l;
  }
  // Rounding a draw over 1 to 6 gives the four middle counts a fifth each and the two ends a tenth
  // each, which adds up to 1.
  for (int s = 1; s <= 6; ++s) {
    double share = double(star_count[s]) / waves;
    EXPECT_NEAR(share, (s == 1 || s == 6) ? 0.1 : 0.2, 0.02) << s << " stars";
  }
}

TEST_P(WavesTest, AnArmedFairyGetsNoStick) {
  root->cubukac = 1;
  // -321 is no parking height of either level, so the check below can tell a rewritten y from one
  // left alone.
  stick().y = -321;
  for (int w = 0; w < 50; ++w) {
    box().oyun3fonk();
    ASSERT_FALSE(stick().visible);
    ASSERT_EQ(stick().x, -1000);
    ASSERT_EQ(stick().y, number == 3 ? -960 : -321) << "level 4 parks the stick by x only";
  }
}

TEST_P(WavesTest, SpeedsBySet) {
  box().oyun3fonk();
  for (int set = 0; set < 3; ++set) {
    root->deg2 = double(set);
    // Heights are read afresh for each set because the moves add up. Three moves take a star down
    // 30 at most, so none reaches its recycling line and upsets the differences.
    double stones[8], stars[7], stick_y = stick().y;
    for (int n = 1; n <= 7; ++n) stones[n] = stone(n).y;
    for (int n = 1; n <= 6; ++n) stars[n] = star(n).y;
    double m = box().marker()->y;
    sf::move_objects(*root, box(), nullptr);
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(stone(n).y - stones[n], sf::stone_speed(set, n)) << n;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(star(n).y - stars[n], 4 + n) << n;
    const double stick_speeds[] = {5, 7, 9};
    EXPECT_EQ(stick().y - stick_y, stick_speeds[set]);
    EXPECT_EQ(box().marker()->y - m, 5);
  }
  // The loop takes its expected stone speeds from stone_speed itself, so these literals are what
  // pins the actual values.
  EXPECT_EQ(sf::stone_speed(1, 5), 10);
  EXPECT_EQ(sf::stone_speed(1, 7), 5);
  EXPECT_EQ(sf::stone_speed(0, 1), 10);
  EXPECT_EQ(sf::stone_speed(2, 4), 9);
}

TEST_P(WavesTest, AWaveLastsUntilItsMarkerReachesTheBottom) {
  press("startbtn.basla");
  // The marker falls 5 a tick from park() to 480, the stage height: -960 + 5 * 288 = 480 and -500
  // + 5 * 196 = 480. One tick earlier it stands at 475.
  int length = number == 3 ? 288 : 196;
  auto* m = box().marker();
  for (int n = 1; n <= 6; ++n) star(n).x = -1000;   // catch nothing
  for (int n = 1; n <= 9; ++n) stone(n).x = -1000;  // break nothing
  stick().x = -1000;
  root->kulad = kTester;
  ticks(length - 1);
  EXPECT_EQ(m->y, park() + 5 * (length - 1));
  // All stones were moved to -1000 above, so any other x can only come from a newly drawn wave.
  bool any = false;
  for (int n = 1; n <= 7; ++n) any = any || stone(n).x != -1000;
  EXPECT_FALSE(any) << "still the old wave";
  ticks(1);
  EXPECT_EQ(m->y, park()) << "tick " << length << " brings the next wave";
  int shown_stones = 0;
  for (int n = 1; n <= 7; ++n) shown_stones += stone(n).visible && stone(n).x != -1000;
  // Even the smallest layouts in both tables have two stones.
  EXPECT_GE(shown_stones, 2);
  EXPECT_TRUE(root->deg2 == 0 || root->deg2 == 1 || root->deg2 == 2);
}

TEST_P(WavesTest, FastSticksAreRecycled) {
  box().oyun3fonk();
  root->deg2 = 2.0;
  stick().x = 400;
  stick().y = -100;
  double line = number == 3 ? 1940 : 1480;
  // In set 2 the stick falls 9 a tick. Level 3 needs 2040 / 9, rounded up to 227 moves, ending at
  // 1943; level 4 needs 1580 / 9, rounded up to 176, ending at 1484.
  int due = int(std::ceil((line + 100) / 9));
  for (int t = 1; t < due; ++t) sf::move_objects(*root, box(), nullptr);
  EXPECT_EQ(stick().x, 400);
  sf::move_objects(*root, box(), nullptr);
  EXPECT_EQ(stick().x, -1000);
  EXPECT_EQ(stick().y, park());
  if (number == 3) {
    EXPECT_EQ(due, 227);
  }
}

TEST_P(WavesTest, StarsGoBackToTheTopAtTheirLine) {
  box().oyun3fonk();
  root->deg2 = 0.0;
  for (int n = 1; n <= 6; ++n) {
    star(n).x = 100.0 * n;
    // The slowest star moves 5 and the fastest 10, so one move takes them to between 1944 and
    // 1949, beyond the line of every star. Their distinct columns would show up any change of x.
    star(n).y = 1939;
  }
  sf::move_objects(*root, box(), nullptr);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(star(n).y, park()) << n;
    EXPECT_EQ(star(n).x, 100.0 * n);
  }
  if (number == 4) {
    // The lines differ by star here. Star 1 lands exactly on 1480 and goes back, while stars 2 and
    // 4 reach 1481 and 1483 and keep falling.
    for (int n = 1; n <= 6; ++n) star(n).y = 1475;
    sf::move_objects(*root, box(), nullptr);
    for (int n : {1, 3, 5, 6}) EXPECT_EQ(star(n).y, park()) << n;
    for (int n : {2, 4}) EXPECT_GT(star(n).y, 1480) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, WavesTest, ::testing::Values(3, 4),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

// ---- level 4's zig-zag ----

struct ZigZagTest : StoneFixture {
  // The mover keeps each stone's sideways step here between calls, so one table must serve a whole
  // test; every test gets a fresh fixture and with it a fresh table.
  sf::StoneSteps steps;
  void SetUp() override {
    StoneFixture::SetUp();
    enter(4);
    root->deg2 = 0.0;
    box().oyun3fonk();
    // Clears the drawn wave, both positions and kept columns, so that a test moves only the stones
    // it brings in itself.
    for (int n = 1; n <= 7; ++n) stone(n).x = -1000;
    root->tas1x = root->tas2x = root->tas3x = root->tas4x = root->tas5x = root->tas6x = root->tas7x = 0;
  }
  // Mover ticks until stone n's step changes sign; the x at which it turned.
  double turn(int n, double sign) {
    for (int t = 0; t < 200; ++t) {
      double before = stone(n).x;
      sf::move_objects(*root, box(), &steps);
      // A move against sign counts as the turn; standing still does not. The x returned is the
      // turning point, but the stone has already taken its first step back.
      if ((stone(n).x - before) * sign < 0) return before;
    }
    // NAN equals nothing, so a stone that never turns fails the caller's EXPECT_EQ.
    return NAN;
  }
};

TEST_F(ZigZagTest, StoneOneTurnsAtItsWindows) {
  root->tas1x = 100;
  stone(1).x = 100;
  stone(1).y = -600;
  sf::move_objects(*root, box(), &steps);
  EXPECT_EQ(stone(1).x, 106) << "at once to the right";
  EXPECT_EQ(stone(1).y, -590) << "falling 10 a tick";
  // Steps of 6 go from 106 to 304 in 33 moves, and the next move is 7 to the left, to 297. From
  // there 26 moves reach 115.
  EXPECT_EQ(turn(1, +1), 304);
  EXPECT_EQ(stone(1).x, 297);
  EXPECT_EQ(turn(1, -1), 115);
  EXPECT_EQ(stone(1).x, 121);
  // Thirty more steps of 6 from 121 give 301, short of the 304 where it turned before. Starting at
  // -600, the stone has then fallen only to 320 after 92 moves.
  for (int t = 0; t < 30; ++t) sf::move_objects(*root, box(), &steps);
  EXPECT_EQ(stone(1).x, 301) << "and so on";
}

TEST_F(ZigZagTest, StoneSevenGoesOutBeyondTheEdgeAndBack) {
  root->tas7x = 730;
  stone(7).x = 730;
  stone(7).y = -600;
  // The stage is 800 wide, so the stone travels well past the right edge before it returns.
  EXPECT_EQ(turn(7, +1), 980);
  EXPECT_EQ(turn(7, -1), 746);
}

TEST_F(ZigZagTest, EvenStonesFallStraightInEverySet) {
  for (int set = 0; set < 3; ++set) {
    root->deg2 = double(set);
    // Nonzero columns put these stones in the wave, so their straight fall is not just that of
    // parked stones.
    root->tas2x = 200;
    root->tas4x = 400;
    root->tas6x = 600;
    for (int n : {2, 4, 6}) stone(n).x = 100.0 * n;
    for (int t = 0; t < 50; ++t) sf::move_objects(*root, box(), &steps);
    for (int n : {2, 4, 6}) {
      EXPECT_EQ(stone(n).x, 100.0 * n) << n << " in set " << set;
      EXPECT_EQ(steps.zikzak[n], 0);
    }
  }
}

TEST_F(ZigZagTest, AParkedStoneStaysOutOfPlay) {
  root->tas3x = 0;  // not in the wave
  stone(3).x = -1000;
  // A single sideways step would already change x, and repeated ones could carry a parked stone
  // back onto the stage.
  for (int t = 0; t < 100; ++t) sf::move_objects(*root, box(), &steps);
  EXPECT_EQ(stone(3).x, -1000);
}

}  // namespace
}  // namespace stonetest
