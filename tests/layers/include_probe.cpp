// Compiled, never linked, by the layer checks of CMakeLists.txt: includes the
// one header PROBE_HEADER names with the include folders of one target.
#include PROBE_HEADER
