// Level 7: the objects table, objects and poison, the poisoning, the wand phase.
#include "number_fixture.h"

namespace numberstest {
namespace {

struct Level7Fixture : NumberFixture {
  void SetUp() override {
    NumberFixture::SetUp();
    enter(7);
  }
  Level7& l7() { return *level7(); }
  void objectOnFairy(const std::string& name) { onFairy("countmc." + name); }
};

// The start shows the table and nothing of the level's runs until it is
// closed; the objects button during play stops all three and brings the
// fairy home; a pause does nothing while the table shows.
TEST_F(Level7Fixture, TheObjectsTableHoldsPlayUntilClosed) {
  press("startbtn.basla");
  EXPECT_EQ(level->state(), SceneState::sceneObjectsTable);
  EXPECT_TRUE(shown("tablolevel5"));
  EXPECT_GE(root->degl5, 1);  // the first wave is laid out meanwhile
  press("pse");
  EXPECT_EQ(level->state(), SceneState::sceneObjectsTable);
  stage.advanceBy(3000);
  EXPECT_EQ(level->saniye, 0);
  EXPECT_FALSE(level->timeline->running());
  press("tablolevel5.tablo.cik");
  EXPECT_FALSE(shown("tablolevel5"));
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
  stage.advanceBy(2100);
  EXPECT_EQ(level->saniye, 2);
  fairy().x = 300;
  press("nesnep");
  EXPECT_EQ(level->state(), SceneState::sceneObjectsTable);
  EXPECT_EQ(fairy().x, 750);
  EXPECT_FALSE(level->engeller5->running());
  EXPECT_FALSE(level->zaman->running());
  press("tablolevel5.tablo.cik");
  EXPECT_TRUE(level->engeller5->running());
  EXPECT_TRUE(level->zaman->running());
}

TEST_F(Level7Fixture, ObjectsAndPoisonMushroomsCountTheirPoints) {
  started();
  const std::pair<const char*, double> worth[] = {{"armut", 5},  {"elma", 3},   {"cilek", 23}, {"muz", 10},
                                                  {"mantar", 4}, {"radyo", 11}, {"makas", 2},  {"kalem", 1}};
  for (const auto& [name, points] : worth) {
    clearField();
    double mine = l7().puanic5, puan = root->puan;
    objectOnFairy(name);
    tick();
    EXPECT_EQ(l7().puanic5, mine + points) << name;
    EXPECT_EQ(root->puan, puan + points) << name;
    EXPECT_EQ(at(std::string("countmc.") + name)->x, -1000);
  }
  clearField();
  double mine = l7().puanic5;
  objectOnFairy("zmantar");
  tick();
  EXPECT_EQ(l7().puanic5, mine - 10);
  EXPECT_EQ(l7().zehir, 1);
  EXPECT_TRUE(shown("zehirtab"));
  EXPECT_EQ(text("zehirtab.zehir_txt"), "10/1");
  EXPECT_EQ(played("zmantarses"), 1);
}

// The tenth mushroom takes a life at once, with no fall sound and no offer
// even with two lives left; the notice comes four seconds later.
TEST_F(Level7Fixture, TheTenthPoisonMushroomPoisonsTheFairy) {
  started();
  root->can = 3;
  l7().zehir = 9;
  clearField();
  objectOnFairy("zmantar");
  onFairy("engel.e1");  // one life, not two
  tick();
  EXPECT_EQ(level->state(), SceneState::scenePoisoned);
  EXPECT_EQ(root->can, 2);
  EXPECT_FALSE(shown("odulbildirmc"));
  EXPECT_EQ(played("dusmeses"), 0);
  EXPECT_FALSE(fairy().visible);
  EXPECT_TRUE(shown("lumozehir"));
  EXPECT_FALSE(level->timeline->running());
  stage.advanceBy(3900);
  EXPECT_FALSE(shown("oyunadonmc"));
  stage.advanceBy(200);
  EXPECT_EQ(level->state(), SceneState::sceneContinuePrompt);
  EXPECT_TRUE(shown("oyunadonmc"));
  EXPECT_FALSE(shown("lumozehir"));
  EXPECT_FALSE(shown("zehirtab"));
  EXPECT_EQ(l7().zehir, 0);
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
}

// After a pause (which lifts the curtain over everything) the poisoning's
// notice still stands above the curtain and its continue takes the tap.
TEST_F(Level7Fixture, PoisonedAfterAPauseTheContinueTakesTheTap) {
  started();
  press("pse");
  press("ply");
  ASSERT_EQ(level->state(), SceneState::sceneRunning);
  l7().zehir = 9;
  clearField();
  objectOnFairy("zmantar");
  tick();
  ASSERT_EQ(level->state(), SceneState::scenePoisoned);
  stage.advanceBy(4100);
  ASSERT_EQ(level->state(), SceneState::sceneContinuePrompt);
  press("oyunadonmc.donbtn");
  EXPECT_EQ(level->state(), SceneState::sceneRunning);
}

// 1000 points clear the field, hold the clock and the bats and play the end
// tune; a pause in the wand phase keeps the clock still; the wand ends the level.
TEST_F(Level7Fixture, TheWandPhaseAndTheWand) {
  root->fonses = sounds->sound("fonmuzigi");  // as boot makes it
  started();
  clearField();
  l7().puanic5 = 999;
  tick();
  EXPECT_EQ(l7().sonmuzik, 0);
  itemOnFairy("c4");  // +5
  tick();
  EXPECT_EQ(l7().sonmuzik, 2);
  EXPECT_EQ(sounds->played("fonmuzigi").plays, 1);
  EXPECT_EQ(at("countmc.asa")->x, 160);
  EXPECT_EQ(at("engel.e1")->x, -1000);
  EXPECT_FALSE(level->zaman->running());
  EXPECT_FALSE(level->engeller5->running());
  EXPECT_TRUE(level->timeline->running());
  double seconds = level->ekzaman;
  press("pse");
  press("ply");
  stage.advanceBy(3000);
  EXPECT_EQ(level->ekzaman, seconds);
  EXPECT_EQ(root->degl5, 0);
  objectOnFairy("asa");
  tick();
  EXPECT_EQ(level->state(), SceneState::sceneEndWalk);
  EXPECT_GE(l7().puanic5, 1100);
  EXPECT_LT(l7().puanic5, 1200);
  EXPECT_EQ(root->levels, 8);
}

// A poisoning in the tick that reaches 1000 puts the wand phase off until
// play runs again, so the level can still be finished.
TEST_F(Level7Fixture, PoisonedAtTheThousandTheLevelStaysFinishable) {
  started();
  clearField();
  l7().puanic5 = 987;
  l7().zehir = 9;
  objectOnFairy("cilek");
  objectOnFairy("zmantar");
  tick();
  EXPECT_EQ(l7().puanic5, 1000);
  EXPECT_EQ(level->state(), SceneState::scenePoisoned);
  EXPECT_EQ(l7().sonmuzik, 0);
  stage.advanceBy(4100);
  press("oyunadonmc.donbtn");
  tick();
  EXPECT_EQ(l7().sonmuzik, 2);
  EXPECT_EQ(at("countmc.asa")->x, 160);
}

}  // namespace
}  // namespace numberstest
