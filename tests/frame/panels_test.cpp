// The shared panels pick their language at set-up, and again when their
// level sends them from frame 2 back to frame 1.
#include "levels/frame/panels.h"
#include "frame_fixture.h"

namespace frametest {
namespace {

// Enters a level with root->dil set to "trk" or "eng" and reads the panels back through dotted
// paths under the level. Turkish panels rest on frame 1 and English ones on frame 2, so the frame
// number and the visible children must agree. The second test sends single panels back to frame 1
// and checks that their set-up runs again.
struct PanelsTest : FrameFixture {};

TEST_F(PanelsTest, EveryPanelPicksItsLanguageAtEntry) {
  struct Member {
    const char* path;
    bool turkish;  // shown for "trk", hidden for "eng"
  };
  const Member members[] = {
      {"pano.baslik", true},
      {"pano.head", false},
      {"startbtn.basla", true},
      {"startbtn.letsgo", false},
      {"oyunadonmc.donbtn", true},
      {"oyunadonmc.returngame", false},
      {"gameover.yeniden", true},
      {"gameover.playagain", false},
      {"odulbildirmc.evet", true},
      {"odulbildirmc.hayir", true},
      {"odulbildirmc.yes", false},
      {"odulbildirmc.no", false},
      {"oyundancikmc.evet", true},
      {"oyundancikmc.yes", false},
      {"levelsonu.devam", true},
      {"levelsonu.contin", false},
      {"levelsonu2.devam", true},
      {"levelsonu2.contin", false},
      {"exite", true},
      {"gameend", false},
  };
  const char* two_frames[] = {"startbtn", "gameover", "odulbildirmc", "oyundancikmc", "levelsonu", "levelsonu2"};
  for (const char* dil : {"trk", "eng"}) {
    // The language goes into root->dil before enter, because a panel picks it while it is being
    // set up.
    root->gotoScene(2);
    root->dil = dil;
    TestLevel* l = enter(1);
    ASSERT_TRUE(l);
    bool trk = std::string(dil) == "trk";
    // Both flags must agree for a member to show: with "eng", basla gives true == false and is
    // hidden, letsgo gives false == false and shows.
    for (const auto& m : members) EXPECT_EQ(shown(l, m.path), m.turkish == trk) << dil << " " << m.path;
    for (const char* p : two_frames) {
      auto clip = std::dynamic_pointer_cast<platform::MovieClip>(l->find(p));
      ASSERT_TRUE(clip) << p;
      EXPECT_EQ(clip->currentFrame(), trk ? 1 : 2) << dil << " " << p;
    }
    // What shows at entry: the start panel and the HUD, nothing that waits on play.
    EXPECT_TRUE(shown(l, "startbtn"));
    EXPECT_TRUE(shown(l, "pse"));
    EXPECT_TRUE(shown(l, "pause_btn"));
    for (const char* p : {"oyunadonmc", "gameover", "odulbildirmc", "oyundancikmc", "levelsonu", "levelsonu2",
                          "puanhesap", "maskebtn", "ply", "play_btn"})
      EXPECT_FALSE(shown(l, p)) << p;
    EXPECT_EQ(l->state(), SceneState::sceneAwaitingStart);
  }
}

TEST_F(PanelsTest, BackToFrameOneSetsThePanelUpAgain) {
  root->dil = "eng";
  TestLevel* l = enter(3);
  auto start = std::dynamic_pointer_cast<platform::MovieClip>(l->find("startbtn"));
  auto exitc = std::dynamic_pointer_cast<levels::CikisPanel>(l->find("oyundancikmc"));
  ASSERT_TRUE(start && exitc);
  // Hidden by hand first, so that finding it visible below proves the set-up ran again.
  start->find("letsgo")->visible = false;
  start->gotoAndStop(1);
  // Sent to frame 1, the English panel ends on frame 2, since its set-up moves it on.
  EXPECT_EQ(start->currentFrame(), 2);
  EXPECT_TRUE(shown(l, "startbtn.letsgo"));
  EXPECT_FALSE(shown(l, "startbtn.basla"));

  // Counted just before the jump, so the difference is the one request this set-up makes.
  size_t loads = ads->requests().size();
  platform::FullScreenAd* first = exitc->interstitial.get();
  exitc->gotoAndStop(1);
  EXPECT_NE(exitc->interstitial.get(), first);
  EXPECT_EQ(ads->requests().size(), loads + 1);  // a new interstitial, loading
  EXPECT_EQ(exitc->currentFrame(), 2);
  // Level 3 and later use the third end panel.
  EXPECT_TRUE(l->find("levelsonu3"));
  EXPECT_FALSE(l->find("levelsonu2"));
  EXPECT_TRUE(l->find("perdebtn"));
}

}  // namespace
}  // namespace frametest
