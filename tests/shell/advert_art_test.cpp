// The advert stand-in wears the game's look and speaks `dil`: the consent
// form, the banner strip, the house advert, the rewarded advert with its
// reward text, and the close button, each in the language in force when it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/adverts.h"
#include "platform/text.h"
#include "shell/whole_game.h"

namespace {

struct AdvertArt : testsupport::WholeGame {
  std::string text(const std::string& path) {
    auto f = std::dynamic_pointer_cast<platform::TextField>(stage.top()->find(path));
    return f && f->onStage() ? f->text() : "<no " + path + ">";
  }
  void tap(const std::string& path) {
    auto o = stage.top()->find(path);
    ASSERT_TRUE(o) << path;
    platform::Point c = o->stageBounds().centre();
    stage.pointerDown(1, c.x, c.y);
    stage.pointerUp(1, c.x, c.y);
  }
};

TEST_F(AdvertArt, EveryPieceSpeaksTheGamesLanguage) {
  struct Case {
    const char* dil;
    const char* suffix;
    const char* consent_title;
    const char* agree;
    const char* strip;
    const char* advert;
    const char* reward;
    const char* close;
  } cases[] = {
      {"trk", "_tr", "GİZLİLİĞİN", "TAMAM", "REKLAM · Perinin Yolculuğu", "REKLAM",
       "Sonuna kadar izle,\nekstra can kazan!", "KAPAT"},
      {"eng", "_en", "YOUR PRIVACY", "OK", "ADVERT · The Fairy's Journey", "ADVERT",
       "Watch to the end\nand win extra lives!", "CLOSE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dil);
    std::string s = c.suffix;
    build(platform::LaunchOptions::Consent::Required);  // a new run: consent is required again
    root().dil = c.dil;
    // The main screen asks for consent while it is required.
    root().gotoScene(2);
    stage.advanceBy(100);
    EXPECT_EQ(text("consentform.baslik" + s), c.consent_title);
    EXPECT_EQ(text("consentform.agree.yazi" + s), c.agree);
    tap("consentform.agree");
    stage.advanceBy(100);
    EXPECT_FALSE(stage.top()->find("consentform"));

    // The banner on the scoreboard.
    root().gotoScene(16);
    stage.advanceBy(100);
    EXPECT_EQ(text("adbanner.#0.yazi" + s), c.strip);
    root().gotoScene(2);

    // The root's house advert, then a rewarded one; the close button comes after the count.
    ASSERT_TRUE(root().interstitial && root().interstitial->is_loaded());
    auto rewarded = root().services().ads->create_rewarded("r");
    rewarded->on_loaded = [&] { rewarded->show(); };
    struct Shown {
      std::function<void()> show;
      std::string path, text;
    } shows[] = {
        {[&] { root().interstitial->show(); }, "advert.baslik" + s, c.advert},
        {[&] { rewarded->load(); }, "advert.alt" + s, c.reward},
    };
    for (const auto& shown : shows) {
      shown.show();
      stage.advanceBy(100);
      EXPECT_EQ(text(shown.path), shown.text);
      stage.advanceBy(3000);
      EXPECT_EQ(text("advert.close.yazi" + s), c.close);
      tap("advert.close");
      stage.advanceBy(100);
      EXPECT_FALSE(stage.top()->find("advert"));
    }
    rewarded.reset();  // the service outlives every advert it made
    drop();
  }
}

}  // namespace
