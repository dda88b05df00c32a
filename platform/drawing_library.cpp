#include "platform/drawing_library.h"

namespace platform {

namespace {

// pangocairo brings pango, cairo, gobject and glib: every function is found through it.
constexpr const char* kDrawingLibrary = "libpangocairo-1.0.so.0";

void fill_drawing(void* handle, DrawingFunctions& table, const char*& missing) {
  FAIRY_DRAWING_FUNCTIONS(FAIRY_LOOK_UP)
}

}  // namespace

const DrawingFunctions* load_drawing() { return loaded_table<DrawingFunctions, fill_drawing>(kDrawingLibrary); }

}  // namespace platform
