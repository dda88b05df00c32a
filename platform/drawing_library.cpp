#include "platform/drawing_library.h"

namespace platform {

namespace {

// pangocairo brings pango, cairo, gobject and glib: every function is found through it.
constexpr const char* kDrawingLibrary = "libpangocairo-1.0.so.0";

void fill_drawing(void* handle, DrawingFunctions& table, const char*& missing) {
  FAIRY_DRAWING_FUNCTIONS(FAIRY_LOOK_UP)
}

}  // namespace

const DrawingFunctions* load_drawing() {
  static DrawingFunctions table;
  static const bool loaded = load_table(kDrawingLibrary, table, fill_drawing);
  return loaded ? &table : nullptr;
}

}  // namespace platform
