/*
 * Turns the ad service's show and hide calls into display objects on the stage, and sends taps on
 * the close and agree buttons back to the service. At most one advert, one banner and one consent
 * form exist at a time, each behind a pointer that is null while nothing shows. put_on_top adds a
 * piece and starts a per-frame restack; take_off removes it and ends the restack with the last
 * piece. A set of maker functions gives the looks.
 */
#include "platform/advert_stage.h"

#include <cstdio>

#include "platform/stage.h"
#include "platform/text.h"

namespace platform {
namespace {

GraphicsPtr box(double w, double h, Color fill, double radius = 0, Color edge = Color::rgb(0xffffff)) {
  auto g = std::make_shared<Graphics>();
  Shape s;
  s.kind = radius > 0 ? Shape::Kind::RoundRect : Shape::Kind::Rect;
  s.box = Rect::of(0, 0, w, h);
  s.radius = radius;
  s.fill = Paint::solid(fill);
  s.stroke = Paint::solid(edge);
  s.stroke_width = radius > 0 ? 2 : 0;
  g->shapes.push_back(s);
  return g;
}

std::shared_ptr<TextField> label(const std::string& text, double x, double y, double w, double h, double size,
                                 TextFormat::Align align = TextFormat::Align::Centre) {
  auto t = make<TextField>();
  t->setText(text);
  t->x = x;
  t->y = y;
  t->boxWidth = w;
  t->boxHeight = h;
  t->format.size = size;
  t->format.color = Color::rgb(0xffffff);
  t->format.bold = true;
  t->format.align = align;
  t->mouseEnabled = false;  // taps land on the button or panel below
  return t;
}

DisplayPtr button(const std::string& caption, double x, double y, double w, double h) {
  auto b = make<Sprite>();
  b->x = x;
  b->y = y;
  b->art = box(w, h, Color::rgb(0x2a7d3c), 8);
  b->addChild(label(caption, 0, (h - 24) / 2, w, 24, 18));
  return b;
}

// The plain look, where the game gives none.
AdArt plain_art(double w, double h) {
  AdArt a;
  a.advert = [w, h](FullScreenKind kind) {
    auto ad = make<Sprite>();
    ad->art = box(w, h, Color::rgb(0x3b1f5c));
    bool rewarded = kind == FullScreenKind::rewarded;
    ad->addChild(label(rewarded ? "Rewarded advert" : "Advert", 0, h / 2 - 60, w, 50, 36));
    ad->addChild(label(rewarded ? "Watch to the end for your reward" : "House advert", 0, h / 2, w, 30, 18));
    return DisplayPtr(ad);
  };
  a.close = [w] { return button("X", w - 64, 16, 48, 48); };
  a.banner = [](int width, int height) {
    auto b = make<Sprite>();
    b->art = box(width, height, Color::rgb(0x1f4e79));
    b->addChild(label("Advert", 0, (height - 24) / 2.0, width, 24, 16));
    return DisplayPtr(b);
  };
  a.consent_form = [w, h] {
    auto form = make<Sprite>();
    form->art = box(w, h, Color::rgb(0x000000, 0.6));
    auto panel = make<Sprite>();
    panel->x = w / 2 - 220;
    panel->y = h / 2 - 120;
    panel->art = box(440, 240, Color::rgb(0x26323f), 12);
    panel->addChild(label("Your privacy", 0, 20, 440, 34, 24));
    panel->addChild(label("Adverts in this game are chosen for young players.", 20, 70, 400, 60, 16));
    form->addChild(panel);
    // The button is a child of the form, not of the panel, so its place is in form coordinates. On
    // an 800 by 480 stage the panel covers y 120 to 360 and the button y 290 to 338, inside it.
    auto agree = button("OK", w / 2 - 60, h / 2 + 50, 120, 48);
    agree->name = "agree";
    form->addChild(agree);
    return DisplayPtr(form);
  };
  return a;
}

}  // namespace

StageAdDrawing::StageAdDrawing(Stage& stage, AdService& service)
    : stage_(stage), service_(service), art_(plain_art(stage.stageWidth(), stage.stageHeight())) {
  service_.set_drawing(this);
}

StageAdDrawing::~StageAdDrawing() {
  // The service lets go first, so it can't call a drawing whose pieces are being taken down.
  service_.set_drawing(nullptr);
  take_off(advert_);
  take_off(banner_);
  take_off(form_);
}

// Filling the gaps here means every maker in art_ can be called without a test. Pieces already
// showing keep the look they were drawn with.
void StageAdDrawing::set_art(AdArt art) {
  AdArt plain = plain_art(stage_.stageWidth(), stage_.stageHeight());
  if (!art.advert) art.advert = plain.advert;
  if (!art.close) art.close = plain.close;
  if (!art.banner) art.banner = plain.banner;
  if (!art.consent_form) art.consent_form = plain.consent_form;
  art_ = std::move(art);
}

void StageAdDrawing::put_on_top(const DisplayPtr& obj) {
  stage_.top()->addChild(obj);
  restack();
  stage_.addEnterFrame(nullptr, "adverts.front", [this] { restack(); });
}

// Takes the caller's own pointer by reference and empties it, because show_advert_close,
// show_banner and the test below read a null pointer as nothing showing. A second call on the same
// piece does nothing.
void StageAdDrawing::take_off(DisplayPtr& obj) {
  if (!obj) return;
  if (obj->parent()) obj->parent()->removeChild(obj.get());
  obj->dispose();
  obj.reset();
  // The frame callback serves all three pieces, so it goes only when the last one is gone.
  if (!advert_ && !banner_ && !form_) stage_.removeEnterFrame(nullptr, "adverts.front");
}

// A scene change adds clips above ours, so every frame puts them back on top:
// the banner, over it the consent form, over all the full-screen advert.
void StageAdDrawing::restack() {
  auto& top = stage_.top();
  // Later entries end up higher. With banner and advert both showing, the banner goes to the
  // front, then the advert goes over it; a lone piece already in front is left alone.
  for (DisplayPtr* obj : {&banner_, &form_, &advert_})
    if (*obj && (*obj)->parent() == top.get() && top->getChildIndex(obj->get()) != top->numChildren() - 1)
      top->bringToFront(obj->get());
}

void StageAdDrawing::show_advert(FullScreenKind kind) {
  take_off(advert_);
  advert_ = art_.advert(kind);
  advert_->name = "advert";
  put_on_top(advert_);
}

void StageAdDrawing::show_advert_close() {
  if (!advert_) return;
  DisplayPtr close = art_.close();
  close->name = "close";
  close->on(PointerKind::Down, [this](const PointerEvent&) { service_.press_advert_close(); });
  advert_->addChild(close);
}

void StageAdDrawing::hide_advert() { take_off(advert_); }

void StageAdDrawing::show_banner(int x, int y, int width, int height) {
  // The service calls this again on a move or resize, so the strip is kept and only its content is
  // redrawn at the new size.
  if (!banner_) {
    banner_ = make<Sprite>();
    banner_->name = "adbanner";
    put_on_top(banner_);
  }
  banner_->x = x;
  banner_->y = y;
  banner_->removeChildren();
  banner_->addChild(art_.banner(width, height));
  banner_->touchContent();
}

void StageAdDrawing::hide_banner() { take_off(banner_); }

void StageAdDrawing::show_consent_form() {
  take_off(form_);
  form_ = art_.consent_form();
  form_->name = "consentform";
  if (auto agree = form_->find("agree")) {
    agree->on(PointerKind::Down, [this](const PointerEvent&) { service_.press_consent_agree(); });
  } else {
    std::fprintf(stderr, "adverts: the consent form has no button 'agree'; the plain one stands in\n");
    // The rejected form is not on the stage yet; take_off copes with that, since it checks for a
    // parent first.
    take_off(form_);
    form_ = plain_art(stage_.stageWidth(), stage_.stageHeight()).consent_form();
    form_->name = "consentform";
    form_->find("agree")->on(PointerKind::Down, [this](const PointerEvent&) { service_.press_consent_agree(); });
  }
  put_on_top(form_);
}

void StageAdDrawing::hide_consent_form() { take_off(form_); }

}  // namespace platform
