// What a part of the game needs to name the root and to be a scripted clip,
// without the whole root: the header for the parts' own headers. Their
// sources include shell/anasahne.h for the root's fields.
#pragma once

namespace shell {

class Anasahne;

// Game clips run their set-up when their scene shows them.
class Scripted {
 public:
  virtual ~Scripted() = default;
  virtual void setup() = 0;
};

}  // namespace shell
