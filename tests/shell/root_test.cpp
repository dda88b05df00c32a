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
    library.register_class("plain", [] { return std::make_shared<Sprite>(); });
    shell::Services s;
    s.stage = &stage;
    s.library = &library;
    root = std::make_shared<shell::Anasahne>(s, table);
    stage.top()->addChild(root);
  }

  std::shared_ptr<TextField> text(DisplayObject* parent, const char* name) {
    auto f = std::make_shared<TextField>();
    f->name = name;
    parent->addChild(f);
    return f;
  }
  std::shared_ptr<Sprite> sprite(DisplayObject* parent, const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    parent->addChild(s);
    return s;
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
  auto level2 = root->child("o1l2");
  root->gotoScene(18);  // passes straight on to 5 with a new level-2 clip
  EXPECT_EQ(root->scene(), 5);
  ASSERT_NE(root->child("o1l2"), nullptr);
  EXPECT_NE(root->child("o1l2"), level2);
  EXPECT_TRUE(level2->disposed());
  EXPECT_EQ(CountingLevel::setups, 3);
  EXPECT_EQ(root->child("mesajanamc2"), banner);
  // Drawing order follows the table.
  EXPECT_LT(root->getChildIndex(root->child("o1l2").get()), root->getChildIndex(banner.get()));
}

TEST_F(RootFixture, LifeLostNoticeFillsTheLevelPanels) {
  root->gotoScene(6);
  auto L = root->child("level3");
  auto exite = sprite(L.get(), "exite");
  auto gameend = sprite(L.get(), "gameend");
  auto gameover = sprite(L.get(), "gameover");
  auto cont = sprite(L.get(), "oyunadonmc");
  auto mesaj = text(cont.get(), "mesaj_txt");
  auto pano = sprite(L.get(), "pano");
  auto can_txt = text(pano.get(), "can_txt");
  auto puan_txt = text(pano.get(), "puan_txt");
  can_txt->setText("2");
  puan_txt->setText("40");
  gameover->visible = cont->visible = false;

  root->dil = "trk";
  root->can = 2;
  root->cikis3();
  EXPECT_TRUE(cont->visible);
  EXPECT_FALSE(gameover->visible);
  EXPECT_EQ(mesaj->text(), "BİR CANINIZ GİTTİ!! \n2 TANE CANINIZ KALDI!!!");
  EXPECT_TRUE(exite->visible);
  EXPECT_FALSE(gameend->visible);

  root->dil = "eng";
  root->can = 0;
  root->cikis3();
  EXPECT_TRUE(gameover->visible);
  EXPECT_FALSE(cont->visible);
  EXPECT_EQ(can_txt->text(), "");
  EXPECT_EQ(puan_txt->text(), "");
  EXPECT_FALSE(exite->visible);
  EXPECT_TRUE(gameend->visible);

  // Another level's notice touches nothing here.
  cont->visible = false;
  root->cikis5();
  EXPECT_FALSE(cont->visible);
}

TEST_F(RootFixture, BigStoneHintShowsOncePerArming) {
  root->gotoScene(4);
  auto L = root->child("o1l1");
  auto hint = sprite(L.get(), "tasmesaj");
  auto cont = sprite(L.get(), "oyunadonmc");
  text(cont.get(), "mesaj_txt");
  hint->visible = false;
  root->dil = "eng";
  root->can = 3;
  root->tmsj = 0;
  root->cikis();
  EXPECT_TRUE(hint->visible);
  EXPECT_EQ(root->tmsj, 1);
  hint->visible = false;
  root->can = 2;
  root->cikis();
  EXPECT_FALSE(hint->visible);
  EXPECT_EQ(std::dynamic_pointer_cast<TextField>(L->find("oyunadonmc.mesaj_txt"))->text(),
            "YOU LOST A LİVE!! \n YOU HAVE JUST 2 LİVES !!");
}

TEST_F(RootFixture, FieldsByNameHoldNothingUntilWritten) {
  auto& f = root->fields();
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*f.get("dosyano")));
  EXPECT_FALSE(root->atessay < 3);
  EXPECT_FALSE(root->deg2 == 0);
  EXPECT_EQ(std::get<std::string>(*f.get("dil")), "trk");
  EXPECT_EQ(std::get<double>(*f.get("can")), 4);
  EXPECT_TRUE(f.set("degl5", 2.7));
  EXPECT_EQ(root->degl5, 2);
}

}  // namespace
