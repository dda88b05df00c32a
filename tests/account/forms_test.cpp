// The mechanics every account form shares.
#include "account/account_form.h"
#include "fixture.h"

namespace account_test {
namespace {

// Checks how listenEnter turns the Enter key into a pointer-down on one of the panel's named
// children, given a page predicate and an ordered list of names. Each key press below changes one
// condition, and the handlers append to one shared list, so a single comparison at the end covers
// the whole sequence.
TEST_F(AccountFixture, EnterActsOnlyOnAShownFormPage) {
  auto panel = std::make_shared<platform::MovieClip>();
  auto host = std::make_shared<platform::Sprite>();
  auto giris = std::make_shared<platform::Sprite>();
  auto kaydet = std::make_shared<platform::Sprite>();
  giris->name = "giris";
  kaydet->name = "kaydet";
  panel->addChild(giris);
  panel->addChild(kaydet);
  host->addChild(panel);
  root->addChild(host);
  std::vector<std::string> pressed;
  giris->on(platform::PointerKind::Down, [&](const platform::PointerEvent&) { pressed.push_back("giris"); });
  kaydet->on(platform::PointerKind::Down, [&](const platform::PointerEvent&) { pressed.push_back("kaydet"); });
  bool form_page = false;
  account::listenEnter(*root, *panel, [&] { return form_page; }, {"giris", "kaydet"});

  stage.keyDown(platform::Key::Enter);  // first page
  form_page = true;
  host->visible = false;  // a hidden parent hides the panel
  stage.keyDown(platform::Key::Enter);
  host->visible = true;
  stage.keyDown(platform::Key::Backspace);
  giris->visible = false;
  stage.keyDown(platform::Key::Enter);  // the visible submit
  giris->visible = true;
  stage.keyDown(platform::Key::Enter);
  // Only the last two Enter presses count: with giris hidden the press falls through to kaydet,
  // and with both visible giris, listed first, takes it alone.
  EXPECT_EQ(pressed, (std::vector<std::string>{"kaydet", "giris"}));

  panel->dispose();
  stage.keyDown(platform::Key::Enter);
  EXPECT_EQ(pressed.size(), 2u);
}

}  // namespace
}  // namespace account_test
