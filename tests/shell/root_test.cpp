#include <gtest/gtest.h>

#include <memory>

#include "platform/library.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "shell/anasahne.h"

using namespace platform;

namespace {

// A level stand-in that counts its set-ups.
struct CountingLevel : Sprite, shell::Scripted {
  static inline int setups = 0;
  void setup() override { ++setups; }
};

struct RootFixture : ::testing::Test {
  Stage stage;
  Library library;
  std::shared_ptr<shell::Anasahne> root;

  void SetUp() override {
    CountingLevel::setups = 0;
    library.register_class("level_test", [] { return std::make_shared<CountingLevel>(); });
    shell::SceneTable table;
    ASSERT_TRUE(table.loadText(R"(<scenes>
        <object name="acilis" class="plain" scenes="1"/>
        <object name="o1l1" class="level_test" scenes="4"/>
        <object name="o1l2" class="level_test" scenes="5"/>
        <object name="level3" class="level_test" scenes="6"/>
        <object name="usermc" class="plain" scenes="2-12,15"/>
        <object name="mesajanamc2" class="plain" scenes="1-19"/>
      </scenes>)",
                               "test"));
    // The table has loaded by now, so it may name a class before the library knows it.
    library.register_class("plain", [] { return std::make_shared<Sprite>(); });
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
  }
};

TEST_F(RootFixture, ScenesHoldTheirObjectsAndRebuildLevels) {
  root->gotoScene(2);
  auto badge = root->child("usermc");
  auto banner = root->child("mesajanamc2");
  ASSERT_TRUE(badge && banner);
  EXPECT_EQ(root->child("acilis"), nullptr);

  root->gotoScene(4);
  auto level = root->child("o1l1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(CountingLevel::setups, 1);
  EXPECT_EQ(root->child("usermc"), badge);  // one object across scenes
  EXPECT_EQ(stage.frameRate(), 40);

  root->gotoScene(4);  // the scene shown: nothing happens
  EXPECT_EQ(root->child("o1l1"), level);
  EXPECT_EQ(CountingLevel::setups, 1);

  root->gotoScene(5);
  EXPECT_TRUE(level->disposed());
  EXPECT_EQ(root->child("o1l1"), nullptr);
  // Holding the old clip keeps its address in use, so the inequality below can't fail by a new
  // clip landing there.
  auto level2 = root->child("o1l2");
  root->gotoScene(18);  // passes straight on to 5 with a new level-2 clip
  EXPECT_EQ(root->scene(), 5);
  ASSERT_NE(root->child("o1l2"), nullptr);
  EXPECT_NE(root->child("o1l2"), level2);
  EXPECT_TRUE(level2->disposed());
  // One set-up for scene 4, one for scene 5 and a third for the rebuild by way of 18.
  EXPECT_EQ(CountingLevel::setups, 3);
  EXPECT_EQ(root->child("mesajanamc2"), banner);
  // Drawing order follows the table.
  EXPECT_LT(root->getChildIndex(root->child("o1l2").get()), root->getChildIndex(banner.get()));
}

TEST_F(RootFixture, FieldsByNameHoldNothingUntilWritten) {
  auto& f = root->fields();
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*f.get("dosyano")));
  // An unwritten number passes neither comparison, so it can't be taken for 0.
  EXPECT_FALSE(root->atessay < 3);
  EXPECT_FALSE(root->deg2 == 0);
  EXPECT_EQ(std::get<std::string>(*f.get("dil")), "trk");
  EXPECT_EQ(std::get<double>(*f.get("can")), 4);
  // A fractional write succeeds but is stored whole: 2.7 reads back as 2.
  EXPECT_TRUE(f.set("degl5", 2.7));
  EXPECT_EQ(root->degl5, 2);
}

}  // namespace
