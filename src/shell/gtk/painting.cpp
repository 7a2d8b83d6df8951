// How the web process paints. It paints through OpenGL by default; on a machine without a graphics device that
// OpenGL is Mesa's software renderer, which rasterises the same pictures several times more slowly than the web
// view's own processor painting, keeps its buffers in the web process's memory, and has been seen to crash the web
// process there. Such a machine has no device that a graphics driver could open, so that absence decides; a machine
// with one keeps its GPU painting.

#include "shell/gtk/parts.hpp"

namespace shell::gtk {
namespace {

// Mesa's drivers open a render node; NVIDIA's own driver may run without one.
bool has_graphics_device() {
  if (g_file_test("/dev/nvidiactl", G_FILE_TEST_EXISTS)) return true;
  GDir* devices = g_dir_open("/dev/dri", 0, nullptr);
  if (!devices) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(devices))
    if (g_str_has_prefix(name, "renderD")) found = true;
  g_dir_close(devices);
  return found;
}

}  // namespace

void choose_painting() {
  // The web process reads this when it starts, from the environment it inherits; a value the user set stays.
  if (!has_graphics_device()) g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
}

}  // namespace shell::gtk
