// cairo and pango (with the glib under them), loaded on first need (dlopen)
// rather than linked, so a run that draws nothing (headless, no shot) never
// loads them nor the forty libraries they pull in. The headers still give the
// types and the macros; the functions are called through the table below.
//
// load_drawing() loads once per process, from any thread, and returns the
// table, or nullptr (with one line on stderr, said once) when a library or
// one of its functions is missing; a renderer then draws nothing, and the
// window and shots fail to open as they do on any other fault.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/shared_object.h"

namespace platform {

// clang-format off
#define FAIRY_DRAWING_FUNCTIONS(X)                                                                      \
  X(cairo_append_path) X(cairo_arc) X(cairo_clip) X(cairo_clip_extents) X(cairo_close_path)             \
  X(cairo_copy_clip_rectangle_list) X(cairo_copy_path) X(cairo_create) X(cairo_curve_to)                \
  X(cairo_destroy) X(cairo_fill) X(cairo_fill_preserve) X(cairo_font_options_create)                    \
  X(cairo_font_options_destroy) X(cairo_font_options_set_antialias)                                     \
  X(cairo_font_options_set_hint_metrics) X(cairo_font_options_set_hint_style) X(cairo_get_matrix)       \
  X(cairo_get_source) X(cairo_identity_matrix) X(cairo_image_surface_create)                            \
  X(cairo_image_surface_create_from_png) X(cairo_image_surface_get_data)                                \
  X(cairo_image_surface_get_height) X(cairo_image_surface_get_stride) X(cairo_image_surface_get_width)  \
  X(cairo_line_to) X(cairo_matrix_init) X(cairo_matrix_invert) X(cairo_matrix_multiply)                 \
  X(cairo_move_to) X(cairo_new_path) X(cairo_new_sub_path) X(cairo_paint) X(cairo_paint_with_alpha)     \
  X(cairo_path_destroy) X(cairo_pattern_add_color_stop_rgba) X(cairo_pattern_create_linear)             \
  X(cairo_pattern_create_radial) X(cairo_pattern_destroy) X(cairo_pattern_set_extend)                   \
  X(cairo_pattern_set_filter) X(cairo_rectangle) X(cairo_rectangle_list_destroy) X(cairo_reset_clip)    \
  X(cairo_restore) X(cairo_save) X(cairo_scale) X(cairo_set_fill_rule) X(cairo_set_line_cap)            \
  X(cairo_set_line_join) X(cairo_set_line_width) X(cairo_set_matrix) X(cairo_set_operator)              \
  X(cairo_set_source) X(cairo_set_source_rgb) X(cairo_set_source_rgba) X(cairo_set_source_surface)      \
  X(cairo_status) X(cairo_status_to_string) X(cairo_stroke) X(cairo_stroke_preserve)                    \
  X(cairo_surface_destroy) X(cairo_surface_flush) X(cairo_surface_status) X(cairo_surface_write_to_png) \
  X(cairo_translate) X(cairo_user_to_device)                                                            \
  X(pango_cairo_context_set_font_options) X(pango_cairo_font_map_get_default)                           \
  X(pango_cairo_show_layout) X(pango_context_set_round_glyph_positions) X(pango_font_description_free)  \
  X(pango_font_description_new) X(pango_font_description_set_absolute_size)                             \
  X(pango_font_description_set_family) X(pango_font_description_set_weight)                             \
  X(pango_font_map_create_context) X(pango_layout_get_cursor_pos) X(pango_layout_get_extents)           \
  X(pango_layout_get_line_count) X(pango_layout_get_unknown_glyphs_count) X(pango_layout_new)           \
  X(pango_layout_set_alignment) X(pango_layout_set_font_description) X(pango_layout_set_text)           \
  X(pango_layout_set_width) X(pango_layout_set_wrap)                                                    \
  X(g_free) X(g_object_unref) X(g_utf8_make_valid)
// clang-format on

struct DrawingFunctions {
  FAIRY_DRAWING_FUNCTIONS(FAIRY_FUNCTION_POINTER)
};

const DrawingFunctions* load_drawing();

// The table, only where load_drawing() has already succeeded.
inline const DrawingFunctions& drawing() { return *load_drawing(); }

}  // namespace platform
