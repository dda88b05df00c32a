// Libraries loaded on first need: a table is filled whole or not at all, and
// a missing library or function is said on stderr.
#include <gtest/gtest.h>

#include <string>

#include "platform/drawing_library.h"
#include "platform/shared_object.h"

using namespace platform;

namespace {

struct TwoFunctions {
  FAIRY_FUNCTION_POINTER(cairo_create)
  FAIRY_FUNCTION_POINTER(cairo_destroy)
};

void fill_real(void* handle, TwoFunctions& table, const char*& missing) {
  FAIRY_LOOK_UP(cairo_create)
  FAIRY_LOOK_UP(cairo_destroy)
}

// As a library of another version would be: one name it does not have.
void fill_with_a_stranger(void* handle, TwoFunctions& table, const char*& missing) {
  FAIRY_LOOK_UP(cairo_create)
  table.cairo_destroy = reinterpret_cast<decltype(table.cairo_destroy)>(dlsym(handle, "cairo_no_such_function"));
  if (!table.cairo_destroy && !missing) missing = "cairo_no_such_function";
}

}  // namespace

TEST(LoadedLibrary, FillsTheTableOrSaysWhatIsMissing) {
  struct Case {
    const char* soname;
    void (*fill)(void*, TwoFunctions&, const char*&);
    bool loads;
    std::string said;
  } cases[] = {
      {"libpangocairo-1.0.so.0", fill_real, true, ""},
      {"libfairy-no-such-library.so.9", fill_real, false, "platform: cannot load libfairy-no-such-library.so.9"},
      {"libpangocairo-1.0.so.0", fill_with_a_stranger, false,
       "platform: libpangocairo-1.0.so.0 has no cairo_no_such_function\n"},
  };
  for (const Case& c : cases) {
    TwoFunctions table;
    testing::internal::CaptureStderr();
    bool loaded = load_table(c.soname, table, c.fill);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.loads) << c.soname;
    EXPECT_EQ(said.substr(0, c.said.size()), c.said) << c.soname;
    if (c.loads) {
      EXPECT_TRUE(said.empty()) << said;
      EXPECT_TRUE(table.cairo_create && table.cairo_destroy);
    }
  }
}

// The drawing functions come through one library, the same the headers describe.
TEST(LoadedLibrary, DrawingTableIsWholeAndLoadedOnce) {
  const DrawingFunctions* first = load_drawing();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(load_drawing(), first);
  EXPECT_EQ(first->cairo_create, &cairo_create) << "the table calls the library the headers describe";
  EXPECT_NE(first->pango_layout_set_text, nullptr);
}
