// The game's drawn content against the places the rules give: the fairy of
// the falling-stone and number levels stays whole on the stage and clear of
// the on-screen buttons wherever she can be, and the runner levels' shield
// countdown stays clear of the user badge. Built from the symbols alone, so
// a change of art or registration point that hides the fairy fails here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "shell/scene_table.h"

using namespace platform;

namespace {

struct Place {
  double x, y;
};

struct FairyCase {
  const char* level;                  // the level clip's class
  std::vector<const char*> fairies;   // the clips drawn as the fairy
  const char* hitbox;                 // her unseen hit box, not part of her look
  std::vector<Place> places;          // every kind of place the rules reach
  std::vector<const char*> controls;  // buttons she must never be drawn under
};

// Levels 3 and 4: her lane is x 50 to 750 at y 410 (steps of 12 from 300,
// clamped at both ends). Levels 5 to 7: the main tick keeps her within x 30
// to 780 and y 110 to 450; she starts at (750, 410).
const std::vector<Place> kLane = {{50, 410}, {62, 410}, {300, 410}, {738, 410}, {750, 410}};
const std::vector<Place> kField = {{30, 110}, {780, 110}, {30, 450}, {780, 450}, {750, 410}, {400, 280}};
const char* const kArrowsAndFire[] = {"oksol_3", "oksag_3", "ates_btn"};

const FairyCase kFairyCases[] = {
    {"lev3_165", {"lumo3", "lumoates"}, "kutu", kLane, {std::begin(kArrowsAndFire), std::end(kArrowsAndFire)}},
    {"level4_194", {"lumo3", "lumoates"}, "kutu", kLane, {std::begin(kArrowsAndFire), std::end(kArrowsAndFire)}},
    {"level5_200", {"lumo5"}, "ic", kField, {}},
    {"level6_240", {"lumo5"}, "ic", kField, {}},
    {"level7_250", {"lumo5", "lumozehir"}, "ic", kField, {}},
};

const Rect kStage = Rect::of(0, 0, 800, 480);

bool inside(const Rect& inner, const Rect& outer) {
  return inner.valid && inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.right()) + ", " +
         std::to_string(r.bottom()) + ")";
}

// What the fairy shows on the stage: every part of her look (hidden ones too,
// such as the stick she holds only when armed), but not her hit box.
Rect drawnBounds(const DisplayObject& fairy, const std::string& hitbox) {
  Rect drawn = fairy.stageMatrix().apply(fairy.contentBounds());
  for (const auto& part : fairy.children())
    if (part->name != hitbox) drawn = drawn.united(part->stageBounds());
  return drawn;
}

struct LayoutTest : ::testing::Test {
  Stage stage{800, 480};
  Library library;

  void SetUp() override { ASSERT_GT(library.load_dir(FAIRY_SOURCE_DIR "/assets/symbols"), 0); }

  std::shared_ptr<MovieClip> make(const std::string& class_name) {
    auto clip = library.create_as<MovieClip>(class_name);
    if (clip) stage.top()->addChild(clip);
    return clip;
  }
};

TEST_F(LayoutTest, FairyIsWholeOnStageAndClearOfTheControlsEverywhereSheGoes) {
  for (const auto& c : kFairyCases) {
    auto level = make(c.level);
    ASSERT_TRUE(level) << c.level;
    for (const char* name : c.fairies) {
      auto fairy = std::dynamic_pointer_cast<MovieClip>(level->find(name));
      ASSERT_TRUE(fairy) << c.level << "." << name;
      for (int frame = 1; frame <= fairy->totalFrames(); ++frame) {
        fairy->gotoAndStop(frame);
        for (const Place& p : c.places) {
          fairy->x = p.x;
          fairy->y = p.y;
          Rect drawn = drawnBounds(*fairy, c.hitbox);
          std::string where = std::string(c.level) + "." + name + " frame " + std::to_string(frame) + " at (" +
                              std::to_string(p.x) + ", " + std::to_string(p.y) + ") " + describe(drawn);
          EXPECT_TRUE(inside(drawn, kStage)) << where << " leaves the stage";
          for (const char* control : c.controls) {
            auto button = level->find(control);
            ASSERT_TRUE(button) << c.level << "." << control;
            EXPECT_FALSE(drawn.intersects(button->stageBounds()))
                << where << " lies under " << control << " " << describe(button->stageBounds());
          }
        }
      }
    }
    stage.top()->removeChild(level.get());
  }
}

TEST_F(LayoutTest, ShieldCountdownLeavesTheUserBadgeReadable) {
  shell::SceneTable scenes;
  ASSERT_TRUE(scenes.load(FAIRY_SOURCE_DIR "/assets/scenes.xml"));
  const shell::SceneObject* badge = nullptr;
  for (const auto& o : scenes.objects)
    if (o.name == "usermc") badge = &o;
  ASSERT_TRUE(badge);
  auto user = library.create(badge->class_name);
  user->x = badge->x;
  user->y = badge->y;
  stage.top()->addChild(user);
  const struct {
    const char* level;
    int scene;
  } kRunners[] = {{"o1level1_75", 4}, {"o1l2_154", 5}};
  for (const auto& r : kRunners) {
    ASSERT_TRUE(badge->scenes.test(r.scene)) << "the badge stands on scene " << r.scene;
    auto level = make(r.level);
    ASSERT_TRUE(level) << r.level;
    auto kgos = level->find("kgos");
    ASSERT_TRUE(kgos) << r.level;
    EXPECT_TRUE(inside(kgos->stageBounds(), kStage)) << r.level;
    EXPECT_FALSE(kgos->stageBounds().intersects(user->stageBounds()))
        << r.level << ".kgos " << describe(kgos->stageBounds()) << " covers the badge "
        << describe(user->stageBounds());
    stage.top()->removeChild(level.get());
  }
}

}  // namespace
