// What a symbol file describes: a `Symbol` (one class's drawn content), the
// text fields it holds and the children its timeline makes. The reader
// (symbol_reader.h) fills these in; the library (library.h) keeps the symbols
// and makes objects from them.
#pragma once

#include <string>

#include "platform/clip.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace platform {

// A text field as a symbol or a child describes it.
struct TextSpec {
  TextField::Type type = TextField::Type::Dynamic;
  TextFormat format;
  double w = 100, h = 24;
  bool multiline = true, password = false;
  int max_chars = 0;
  std::string text;  // initial text
};

// A place in the parent; a keyframe's frame and tween are not used here.
using Pose = Keyframe;

// One child of a symbol: another class, a hit box or a text field.
struct ChildSpec {
  enum class Kind { Class, HitBox, Text };
  Kind kind = Kind::Class;
  std::string class_name;
  GraphicsPtr hit_art;  // HitBox
  TextSpec text;        // Text
  Pose pose;            // where it is made (a track without keyframes)
  bool visible = true;
};

struct Symbol {
  enum class Kind { Clip, Sprite, Button, Text };
  Kind kind = Kind::Clip;
  std::string class_name;
  std::string file;  // where it was read, for messages
  int line = 0;
  TimelinePtr timeline;  // art, children and stops (every kind but Text)
  TextSpec text;         // Text symbols
  // Buttons: the caption centred on the art, as a child field named "caption".
  bool has_caption = false;
  TextSpec caption;
};

}  // namespace platform
