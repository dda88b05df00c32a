// A symbol file: loaded, then the symbols it defines made (the first sixteen,
// so that one input stays quick), their clips run through their frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/clip.h"
#include "platform/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Library lib;
  lib.load_text(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xml");
  auto classes = lib.class_names();
  if (classes.size() > 16) classes.resize(16);
  for (const auto& cls : classes) {
    auto obj = lib.create(cls);
    if (auto clip = std::dynamic_pointer_cast<platform::MovieClip>(obj))
      for (int f = 2; f <= std::min(clip->totalFrames(), 8); ++f) clip->gotoAndStop(f);
    obj->dispose();
  }
  return 0;
}
