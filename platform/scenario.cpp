/*
 * Parses a line-based test script completely into commands, then plays them against a stage by
 * feeding it pointer, key and text input, moving its clock, reading values and writing
 * screenshots. Each line passes through the tokenizer and the line parser into a Command; a second
 * pass links repeat blocks by index, and only then does the first command run. The runner resolves
 * paths and values afresh whenever a command needs them, so scripts can refer to objects that
 * appear later. Two kinds of trouble stay apart throughout: an unmet condition comes back as a
 * message and gives status 1, while a script error is thrown and gives status 2.
 */
#include "platform/scenario.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <variant>
#include <vector>

#include "platform/clip.h"
#include "platform/stage.h"
#include "platform/text.h"
#include "platform/var.h"

#include "platform/render.h"

namespace platform {
namespace {

// The whole script is parsed before the first line runs, so a typo on the last
// line is found before a long run, not after it.

using Val = std::variant<std::monostate, double, std::string>;

// A value as the script spells it, still unevaluated. Runner::value reads it anew on every use,
// which is what lets an until condition see changes.
struct Operand {
  enum class Kind { Number, String, Scene, Field, Prop };
  Kind kind = Kind::Number;
  double number = 0;
  std::string text;  // String: the text; Field: its name; Prop: the path
  // Set for Prop only: the part after the last dot, already checked against kProps.
  std::string prop;
};

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

// One comparison, shared by expect and until. Both sides stay operands, so they are looked up when
// the command runs and not while parsing.
struct Expr {
  Operand lhs, rhs;
  Op op = Op::Eq;
  std::string source;  // as written, for messages
};

enum class Cmd {
  Tap,
  Down,
  Up,
  Over,
  Move,
  Press,
  Release,
  Drag,
  Key,
  Type,
  Wait,
  Until,
  Expect,
  Print,
  Shot,
  Set,
  Repeat,
  End
};

// One parsed line. A single flat struct serves all commands, and which fields mean something
// depends on cmd; the rest keep their defaults.
struct Command {
  int line = 0;
  Cmd cmd = Cmd::Wait;
  // Stays 1 unless the command word carries a suffix, as in tap@2.
  int pointer = 1;
  std::string path;
  // x and y are stage coordinates for the pointer commands; ms is the length of a wait or the time
  // limit of an until.
  double x = 0, y = 0, ms = 0;
  Key key = Key::Enter;
  std::string text;  // type: the text; shot: the file; set: the field
  Expr expr;
  Operand value;     // print, set
  long count = 0;    // repeat: how many times its block runs
  // Filled in by match_blocks, not by parse_line. These are positions in the command vector, so
  // nothing may be inserted or removed after pairing.
  size_t match = 0;  // repeat: the index of its end; end: the index of its repeat
};

// Thrown for mistakes in the script, both while parsing and while running. It carries no line
// number; run_scenario adds that where it catches it.
struct ScriptError {
  std::string what;
};

// The property names the parser accepts. Runner::value needs a branch for each one except text,
// which is what it falls through to, and the error message in parse_operand spells the list out
// again, so the three change together.
const char* const kProps[] = {"x",           "y",           "width", "height",  "visible", "currentFrame",
                              "totalFrames", "numChildren", "text",  "onStage", "playing"};

bool is_prop(std::string_view s) { return std::find(std::begin(kProps), std::end(kProps), s) != std::end(kProps); }

// ---- tokens ----

struct Token {
  std::string text;
  // Kept so that "5" stays a text where a bare 5 is a number, and so that a quoted word cannot
  // pass as a path, operator or command.
  bool quoted = false;
  // Lets callers cut the original text out of the line, blanks and quotes included: type uses it
  // for its text, parse_expr for its message.
  size_t end = 0;  // offset just past the token in the line
};

// Whitespace-separated words; "..." is one word with \n, \" and \\ read as such.
std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    Token t;
    // A quote opens a string only at the start of a word; inside a bare word, as in a"b, it is an
    // ordinary character. The string ends at its closing quote even when no blank follows, so "a"b
    // gives two words.
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash as the very last character has nothing to escape and is kept as text, but
        // the string is then unclosed and the line is refused below.
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          if (e == 'n') t.text += '\n';
          else if (e == '"' || e == '\\') t.text += e;
          else throw ScriptError{std::string("unknown escape \\") + e + " in a string"};
        } else {
          t.text += c;
        }
      }
      if (!closed) throw ScriptError{"a string is not closed"};
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) t.text += line[i++];
    }
    t.end = i;
    out.push_back(std::move(t));
  }
  return out;
}

// Gives a number only when the whole word is one: 12px stops strtod at p and is refused, and so is
// a lone minus sign or dot.
std::optional<double> as_number(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char c = s[0];
  // strtod alone would also take words such as inf and nan and skip leading blanks. The first
  // character has to look like a number, so a field with such a name stays a field; the finite
  // check below catches the signed forms.
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.')) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

double need_number(const Token& t, const char* what) {
  auto v = t.quoted ? std::nullopt : as_number(t.text);
  if (!v) throw ScriptError{std::string(what) + " '" + t.text + "' is not a number"};
  return *v;
}

// Decides what a word means, in this order: quoted text, number, the word scene, a name without a
// dot (a field), a dotted path ending in a property. Numbers go before the dot test, or 1.5 would
// be read as property 5 of object 1.
Operand parse_operand(const Token& t) {
  Operand o;
  if (t.quoted) {
    o.kind = Operand::Kind::String;
    o.text = t.text;
    return o;
  }
  if (auto v = as_number(t.text)) {
    o.number = *v;
    return o;
  }
  if (t.text == "scene") {
    o.kind = Operand::Kind::Scene;
    return o;
  }
  // The last dot splits the word, since the path may hold dots itself: a.b.x becomes path a.b and
  // property x.
  size_t dot = t.text.rfind('.');
  if (dot == std::string::npos) {
    o.kind = Operand::Kind::Field;
    o.text = t.text;
    return o;
  }
  o.kind = Operand::Kind::Prop;
  o.text = t.text.substr(0, dot);
  o.prop = t.text.substr(dot + 1);
  if (o.text.empty() || !is_prop(o.prop))
    throw ScriptError{"'" + o.prop + "' in '" + t.text +
                      "' is not a property (x, y, width, height, visible, "
                      "currentFrame, totalFrames, numChildren, text, onStage, playing)"};
  return o;
}

// Reads three tokens starting at index at. Operators must stand apart from their operands by
// blanks, because the tokenizer does not split a word such as x==5.
Expr parse_expr(const std::vector<Token>& toks, size_t at, std::string_view line) {
  if (toks.size() < at + 3) throw ScriptError{"expected VALUE OP VALUE"};
  static const std::pair<const char*, Op> ops[] = {{"==", Op::Eq}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                   {"<=", Op::Le}, {">", Op::Gt},  {">=", Op::Ge}};
  Expr e;
  e.lhs = parse_operand(toks[at]);
  const Token& op = toks[at + 1];
  bool found = false;
  for (auto& [name, o] : ops)
    if (!op.quoted && op.text == name) e.op = o, found = true;
  if (!found) throw ScriptError{"'" + op.text + "' is not one of == != < <= > >="};
  e.rhs = parse_operand(toks[at + 2]);
  // The source text runs from the end of the token before the expression to the end of its right
  // side. For until a == b 500 that yields a == b, without the time limit.
  size_t from = at == 0 ? 0 : toks[at - 1].end;
  e.source = std::string(line.substr(from, toks[at + 2].end - from));
  e.source.erase(0, e.source.find_first_not_of(" \t"));
  return e;
}

// Turns one line into a Command or throws ScriptError. The line must hold at least one token, as
// the first is read unchecked. Blocks are not paired here, since that needs all the lines.
Command parse_line(std::string_view line, int number) {
  std::vector<Token> toks = tokenize(line);
  Command c;
  c.line = number;
  std::string word = toks[0].text;
  // Cuts a pointer suffix off the command word: tap@2 gives pointer 2 and the word tap. Fractions,
  // values below 1 or above 1000 and an empty suffix are refused.
  if (size_t at = word.find('@'); at != std::string::npos) {
    auto n = as_number(word.substr(at + 1));
    if (!n || *n < 1 || *n != std::floor(*n) || *n > 1000)
      throw ScriptError{"'" + word.substr(at) + "' is not a pointer number (@1, @2, ...)"};
    c.pointer = int(*n);
    word.resize(at);
  }
  static const std::pair<const char*, Cmd> names[] = {
      {"tap", Cmd::Tap},       {"down", Cmd::Down},   {"up", Cmd::Up},           {"over", Cmd::Over},
      {"move", Cmd::Move},     {"press", Cmd::Press}, {"release", Cmd::Release}, {"drag", Cmd::Drag},
      {"key", Cmd::Key},       {"type", Cmd::Type},   {"wait", Cmd::Wait},       {"until", Cmd::Until},
      {"expect", Cmd::Expect}, {"print", Cmd::Print}, {"shot", Cmd::Shot},       {"set", Cmd::Set},
      {"repeat", Cmd::Repeat}, {"end", Cmd::End}};
  bool known = false;
  for (auto& [name, cmd] : names)
    if (word == name) c.cmd = cmd, known = true;
  if (!known || toks[0].quoted) throw ScriptError{"unknown command '" + toks[0].text + "'"};
  bool pointer_cmd = c.cmd == Cmd::Tap || c.cmd == Cmd::Down || c.cmd == Cmd::Up || c.cmd == Cmd::Over ||
                     c.cmd == Cmd::Move || c.cmd == Cmd::Press || c.cmd == Cmd::Release || c.cmd == Cmd::Drag;
  // The word differs from its token only when a suffix was cut off, so this refuses wait@2 and
  // even wait@1.
  if (word != toks[0].text && !pointer_cmd) throw ScriptError{"'" + word + "' takes no @pointer"};

  // Wants exactly n tokens after the command word, so surplus words are an error and not silently
  // ignored.
  auto args = [&](size_t n, const char* usage) {
    if (toks.size() != n + 1) throw ScriptError{std::string("usage: ") + usage};
  };
  auto path_arg = [&](const Token& t) {
    if (t.quoted || t.text.empty()) throw ScriptError{"'" + t.text + "' is not a path"};
    return t.text;
  };
  switch (c.cmd) {
    case Cmd::Tap:
    case Cmd::Down:
    case Cmd::Up:
    case Cmd::Over:
      args(1, "tap|down|up|over PATH");
      c.path = path_arg(toks[1]);
      break;
    case Cmd::Move:
    case Cmd::Press:
    case Cmd::Release:
      args(2, "move|press|release X Y");
      c.x = need_number(toks[1], "X");
      c.y = need_number(toks[2], "Y");
      break;
    case Cmd::Drag:
      args(3, "drag PATH X Y");
      c.path = path_arg(toks[1]);
      c.x = need_number(toks[2], "X");
      c.y = need_number(toks[3], "Y");
      break;
    case Cmd::Key: {
      args(1, "key enter|backspace|escape");
      const std::string& k = toks[1].text;
      if (k == "enter") c.key = Key::Enter;
      else if (k == "backspace") c.key = Key::Backspace;
      else if (k == "escape") c.key = Key::Escape;
      else throw ScriptError{"'" + k + "' is not a key (enter, backspace, escape)"};
      break;
    }
    case Cmd::Type: {
      if (toks.size() < 2) throw ScriptError{"usage: type PATH TEXT"};
      c.path = path_arg(toks[1]);
      // The rest of the line as it stands; one quoted string may stand for it
      // (for blanks at the ends, escapes, or nothing at all).
      if (toks.size() == 3 && toks[2].quoted) {
        c.text = toks[2].text;
      } else {
        std::string_view rest = line.substr(toks[1].end);
        size_t b = rest.find_first_not_of(" \t");
        rest = b == std::string_view::npos ? std::string_view() : rest.substr(b);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        c.text = std::string(rest);
      }
      break;
    }
    case Cmd::Wait:
      args(1, "wait MS");
      c.ms = need_number(toks[1], "MS");
      if (c.ms < 0) throw ScriptError{"wait MS must not be negative"};
      break;
    case Cmd::Until:
      if (toks.size() != 4 && toks.size() != 5) throw ScriptError{"usage: until VALUE OP VALUE [MS]"};
      c.expr = parse_expr(toks, 1, line);
      // Without a limit of its own an until gives up after 120000 ms, two minutes of the stage's
      // clock.
      c.ms = toks.size() == 5 ? need_number(toks[4], "MS") : 120000;
      if (c.ms < 0) throw ScriptError{"until MS must not be negative"};
      break;
    case Cmd::Expect:
      args(3, "expect VALUE OP VALUE");
      c.expr = parse_expr(toks, 1, line);
      break;
    case Cmd::Print:
      args(1, "print VALUE");
      c.value = parse_operand(toks[1]);
      break;
    case Cmd::Shot:
      args(1, "shot FILE");
      c.text = toks[1].text;
      break;
    case Cmd::Set:
      args(2, "set FIELD VALUE");
      // A dot would make the word a property path, and set writes only to the field table.
      if (toks[1].quoted || toks[1].text.find('.') != std::string::npos)
        throw ScriptError{"'" + toks[1].text + "' is not a root field"};
      c.text = toks[1].text;
      c.value = parse_operand(toks[2]);
      // Only literals may be assigned. A bare word parses as a field reference and is refused
      // here, so text values need their quotes.
      if (c.value.kind != Operand::Kind::Number && c.value.kind != Operand::Kind::String)
        throw ScriptError{"set takes a number or a \"string\""};
      break;
    case Cmd::Repeat: {
      args(1, "repeat N");
      double n = need_number(toks[1], "N");
      // The upper bound keeps the conversion to long in range even where long has 32 bits, whose
      // largest value is 2147483647.
      if (n < 0 || n != std::floor(n) || n > 1e9) throw ScriptError{"repeat N takes a whole number from 0"};
      c.count = long(n);
      break;
    }
    case Cmd::End: args(0, "end"); break;
  }
  return c;
}

// Pairs every `repeat` with its `end` (blocks may nest). Returns the line of
// the first one left unpaired, 0 when all pair.
int match_blocks(std::vector<Command>& commands) {
  // Indices of the repeats not yet closed, innermost last, so an end always pairs with the nearest
  // one. When several are still open after the last command, the innermost one's line is returned.
  // Zero can mean success because script lines count from 1.
  std::vector<size_t> open;
  for (size_t i = 0; i < commands.size(); ++i) {
    if (commands[i].cmd == Cmd::Repeat) open.push_back(i);
    if (commands[i].cmd != Cmd::End) continue;
    if (open.empty()) return commands[i].line;
    commands[i].match = open.back();
    commands[open.back()].match = i;
    open.pop_back();
  }
  return open.empty() ? 0 : commands[open.back()].line;
}

// ---- running ----

std::string show(const Val& v) {
  if (std::holds_alternative<std::monostate>(v)) return "undefined";
  if (auto* d = std::get_if<double>(&v)) return num_to_text(*d);
  return std::get<std::string>(v);
}

// For failure messages, where the quotes tell the text "5" from the number 5.
std::string show_quoted(const Val& v) {
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  return show(v);
}

template <class T>
bool relate(const T& a, Op op, const T& b) {
  switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
  }
  return false;
}

// Nothing against a number is always false; a text against a number goes by
// its numeric value; two texts (or nothing and a text) compare as texts.
bool compare(const Val& a, Op op, const Val& b) {
  bool a_none = std::holds_alternative<std::monostate>(a), b_none = std::holds_alternative<std::monostate>(b);
  bool a_num = std::holds_alternative<double>(a), b_num = std::holds_alternative<double>(b);
  // This holds for != too: undefined != 5 is false, so an until with != does not pass merely
  // because a value is still undefined.
  if ((a_none && b_num) || (b_none && a_num)) return false;
  if (a_num || b_num) {
    double x = a_num ? std::get<double>(a) : text_to_num(std::get<std::string>(a));
    double y = b_num ? std::get<double>(b) : text_to_num(std::get<std::string>(b));
    return relate(x, op, y);
  }
  // Texts compare character by character, so "10" < "9" holds. Two undefined values are equal, as
  // both show as the same word.
  return relate(show(a), op, show(b));
}

// Carries out single commands against the target. It keeps references to the target and the output
// stream, so both must outlive it; it keeps no script state, and the position and loop counts live
// in run_scenario.
class Runner {
 public:
  Runner(const ScenarioTarget& t, std::ostream& out) : t_(t), out_(out) {}

  // Searches from the root first and then from the stage's top object, so the root wins when a
  // path fits both. Returns null when neither has it; need turns that into a script error.
  DisplayPtr resolve(const std::string& path) const {
    if (t_.root)
      if (auto o = t_.root->find(path)) return o;
    if (t_.stage && t_.stage->top())
      if (auto o = t_.stage->top()->find(path)) return o;
    return nullptr;
  }

  DisplayPtr need(const std::string& path) const {
    auto o = resolve(path);
    if (!o) throw ScriptError{"no object at path '" + path + "'"};
    return o;
  }

  // Evaluates an operand at this moment. Throws ScriptError when the thing does not exist, which
  // ends an expect at once but which until catches and retries.
  Val value(const Operand& o) const {
    switch (o.kind) {
      case Operand::Kind::Number: return o.number;
      case Operand::Kind::String: return o.text;
      case Operand::Kind::Scene:
        if (!t_.scene) throw ScriptError{"this game has no scene number"};
        return double(t_.scene());
      case Operand::Kind::Field: {
        auto v = t_.fields ? t_.fields->get(o.text) : std::nullopt;
        if (!v) throw ScriptError{"'" + o.text + "' is not a root field"};
        // The field's value has its own variant type; visiting it rebuilds whichever alternative
        // it holds as a Val.
        return std::visit([](const auto& x) -> Val { return x; }, *v);
      }
      case Operand::Kind::Prop: break;
    }
    DisplayPtr obj = resolve(o.text);
    if (!obj) {
      // This makes x.onStage == 0 usable to check that an object is gone, where any other property
      // of a missing object is an error.
      if (o.prop == "onStage") return 0.0;  // gone or not made yet: not on the stage
      throw ScriptError{"no object at path '" + o.text + "'"};
    }
    const std::string& p = o.prop;
    auto* clip = dynamic_cast<MovieClip*>(obj.get());
    if (p == "x") return obj->x;
    if (p == "y") return obj->y;
    if (p == "width") return obj->width();
    if (p == "height") return obj->height();
    if (p == "visible") return obj->visible ? 1.0 : 0.0;
    if (p == "onStage") return obj->onStage() ? 1.0 : 0.0;
    if (p == "numChildren") return double(obj->numChildren());
    // Objects that are not movie clips answer as a single stopped frame: frame 1 of 1, not
    // playing.
    if (p == "currentFrame") return clip ? double(clip->currentFrame()) : 1.0;
    if (p == "totalFrames") return clip ? double(clip->totalFrames()) : 1.0;
    if (p == "playing") return clip && clip->isPlaying() ? 1.0 : 0.0;
    // Only text is left of the accepted property names by now, so what follows needs no name test.
    auto* tf = dynamic_cast<TextField*>(obj.get());
    if (!tf) throw ScriptError{"'" + o.text + "' is not a text field"};
    return tf->text();
  }

  // The point that tap, down, up, over and drag aim at, in stage coordinates. An object without
  // valid bounds, such as one with nothing to measure, is aimed at by its own origin.
  Point centre(const std::string& path) const {
    DisplayPtr o = need(path);
    Rect r = o->stageBounds();
    return r.valid ? r.centre() : o->localToGlobal(Point{0, 0});
  }

  // At 25 frames a second this waits 40 ms. The lower bound of 1 avoids a division by zero and
  // caps the wait at one second.
  void one_frame() { wait(1000.0 / std::max(1.0, t_.stage->frameRate())); }

  bool ended() const { return t_.ended && t_.ended(); }

  // Moves the clock event by event, so that a run which ends meanwhile (the
  // game quit, a stop signal) stops at once.
  void wait(double ms) {
    Stage& s = *t_.stage;
    // Milliseconds become whole microseconds, rounded to nearest by the added half: 33.3333 ms
    // gives 33333.
    const int64_t until = s.nowMicros() + int64_t(ms * 1000.0 + 0.5);
    while (!ended()) {
      // Goes to the next due event but never past the end of the wait. An event already overdue
      // would give a time in the past, so the present is the lower bound.
      s.advanceTo(std::min(std::max(s.nextDueMicros(), s.nowMicros()), until));
      if (s.nowMicros() >= until) break;
    }
  }

  // Returns the failure message, or "" when the command ran.
  std::string run(const Command& c) {
    Stage& s = *t_.stage;
    switch (c.cmd) {
      case Cmd::Tap: {
        Point p = centre(c.path);
        s.pointerDown(c.pointer, p.x, p.y);
        s.pointerUp(c.pointer, p.x, p.y);
        // Lets the stage run a frame's time before the next command looks at the result. The plain
        // down, up, over, move, press and release commands leave the clock where it is, so a
        // script has to wait for itself after them.
        one_frame();
        break;
      }
      case Cmd::Down: {
        Point p = centre(c.path);
        s.pointerDown(c.pointer, p.x, p.y);
        break;
      }
      case Cmd::Up: {
        Point p = centre(c.path);
        s.pointerUp(c.pointer, p.x, p.y);
        break;
      }
      case Cmd::Over: {
        Point p = centre(c.path);
        s.pointerMove(c.pointer, p.x, p.y);
        break;
      }
      case Cmd::Move: s.pointerMove(c.pointer, c.x, c.y); break;
      case Cmd::Press: s.pointerDown(c.pointer, c.x, c.y); break;
      case Cmd::Release: s.pointerUp(c.pointer, c.x, c.y); break;
      case Cmd::Drag: {
        // Steps of at most 10 units, a frame apart, as a finger slides.
        Point a = centre(c.path);
        s.pointerDown(c.pointer, a.x, a.y);
        double dist = std::hypot(c.x - a.x, c.y - a.y);
        // For a distance of 25 this gives 3 steps, at one third, two thirds and the full way. A
        // drag to where the pointer already is still makes one move and takes one frame.
        int steps = std::max(1, int(std::ceil(dist / 10.0)));
        for (int i = 1; i <= steps; ++i) {
          double f = double(i) / steps;
          s.pointerMove(c.pointer, a.x + (c.x - a.x) * f, a.y + (c.y - a.y) * f);
          one_frame();
        }
        s.pointerUp(c.pointer, c.x, c.y);
        break;
      }
      case Cmd::Key: s.keyDown(c.key); break;
      case Cmd::Type: {
        auto* tf = dynamic_cast<TextField*>(need(c.path).get());
        if (!tf || tf->type() != TextField::Type::Input) throw ScriptError{"'" + c.path + "' is not an input field"};
        // Focus comes first because textInput is given no field to write to. The old content is
        // cleared, so type replaces the text and does not append.
        s.setFocus(tf);
        tf->setText("");
        s.textInput(c.text);
        break;
      }
      case Cmd::Wait: wait(c.ms); break;
      case Cmd::Expect: {
        Val a = value(c.expr.lhs), b = value(c.expr.rhs);
        if (!compare(a, c.expr.op, b))
          return "expect failed: " + c.expr.source + " (left " + show_quoted(a) + ", right " + show_quoted(b) + ")";
        break;
      }
      case Cmd::Until: return until(c);
      case Cmd::Print: out_ << show(value(c.value)) << std::endl; break;  // seen at once by a watcher
      case Cmd::Shot: {
        std::string why;
        if (!write_png(s, c.text, &why)) throw ScriptError{"shot " + c.text + ": " + why};
        break;
      }
      case Cmd::Repeat:
      case Cmd::End: break;  // the block's flow is the caller's
      case Cmd::Set: {
        // Checked apart from the assignment below, so that an unknown field and a value the field
        // refuses get different messages.
        if (!t_.fields || !t_.fields->has(c.text)) throw ScriptError{"'" + c.text + "' is not a root field"};
        Val v = value(c.value);
        FieldTable::Value fv = std::visit([](const auto& x) -> FieldTable::Value { return x; }, v);
        if (!t_.fields->set(c.text, fv)) throw ScriptError{"root field '" + c.text + "' cannot hold " + show_quoted(v)};
        break;
      }
    }
    return "";
  }

  // Moves the clock event by event until the condition holds. A path that does
  // not resolve yet is waited for too (the game may not have made it yet); if it
  // still does not at the end, that is a script error.
  std::string until(const Command& c) {
    Stage& s = *t_.stage;
    const int64_t deadline = s.nowMicros() + int64_t(c.ms * 1000.0 + 0.5);
    for (;;) {
      // Fresh on each pass, so only an error that still stands at the deadline is reported. Any
      // script error in evaluating the two sides is held back this way, not just a missing path.
      std::optional<ScriptError> missing;
      Val a, b;
      try {
        a = value(c.expr.lhs);
        b = value(c.expr.rhs);
        if (compare(a, c.expr.op, b)) return "";
      } catch (const ScriptError& e) {
        missing = e;
      }
      // The condition is tested before this and before the deadline, so it may still come true at
      // the last moment, and a limit of 0 tests it exactly once. A run that ended meanwhile counts
      // as no failure.
      if (ended()) return "";
      if (s.nowMicros() >= deadline) {
        if (missing) throw *missing;
        return "until timed out after " + num_to_text(c.ms) + " ms: " + c.expr.source + " (left " + show_quoted(a) +
               ", right " + show_quoted(b) + ")";
      }
      // At least one microsecond ahead, so that an event due now or overdue cannot keep the loop
      // at the same time, and at most the deadline. The range is valid because the present is
      // before the deadline here.
      int64_t next = std::clamp(s.nextDueMicros(), s.nowMicros() + 1, deadline);
      s.advanceTo(next);
    }
  }

 private:
  const ScenarioTarget& t_;
  std::ostream& out_;
};

}  // namespace

ScenarioResult run_scenario(std::string_view script, const std::string& source, const ScenarioTarget& target,
                            std::ostream& out, std::ostream& err) {
  auto finish = [&](int status, int line, const std::string& what) {
    ScenarioResult r{status, line, source + ":" + std::to_string(line) + ": " + what};
    err << r.message << '\n';
    return r;
  };
  std::vector<Command> commands;
  int number = 0;
  size_t pos = 0;
  // The bound includes the size itself so that an empty script or a trailing newline yields one
  // last empty line, which is skipped; after the final line pos is set one past the size to stop.
  // Blank lines and comments still count, which keeps the numbers those of an editor.
  while (pos <= script.size()) {
    size_t nl = script.find('\n', pos);
    std::string_view line = script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string_view::npos || line[b] == '#') continue;
    try {
      commands.push_back(parse_line(line, number));
    } catch (const ScriptError& e) {
      return finish(2, number, e.what);
    }
  }
  if (int line = match_blocks(commands)) return finish(2, line, "'repeat' and 'end' do not pair here");
  if (!target.stage) return finish(2, 0, "no stage to run on");
  Runner runner(target, out);
  std::vector<long> left;  // runs still to go of each open repeat block, innermost last
  for (size_t pc = 0; pc < commands.size(); ++pc) {
    const Command& c = commands[pc];
    if (c.cmd == Cmd::Repeat) {
      // A count of 0 jumps to the matching end, and the loop's increment then steps past it.
      // Nothing is pushed, so that end must not run.
      if (c.count == 0) pc = c.match;
      else left.push_back(c.count);
      continue;
    }
    if (c.cmd == Cmd::End) {
      // Jumping to the repeat's index and letting the loop increment lands on the first command of
      // the block, so the count is not pushed again. With repeat 3 the counter goes 3, 2, 1, 0 and
      // the block runs three times.
      if (--left.back() > 0) pc = c.match;
      else left.pop_back();
      continue;
    }
    try {
      std::string failed = runner.run(c);
      if (!failed.empty()) {
        // Output printed so far is pushed out before the message goes to err, so the two appear in
        // order.
        out.flush();
        return finish(1, c.line, failed);
      }
      // A game that has ended stops the script without an error; the remaining commands, expects
      // among them, are not run.
      if (runner.ended()) break;
    } catch (const ScriptError& e) {
      out.flush();
      return finish(2, c.line, e.what);
    }
  }
  out.flush();
  return ScenarioResult{};
}

// Reads the whole file and runs it, with its path as the source name in messages. Binary mode
// leaves line endings as they are, and run_scenario drops a carriage return at a line's end.
ScenarioResult run_scenario_file(const std::string& path, const ScenarioTarget& target, std::ostream& out,
                                 std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScenarioResult r{2, 0, path + ": cannot be read"};
    err << r.message << '\n';
    return r;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  return run_scenario(buf.str(), path, target, out, err);
}

}  // namespace platform
