#pragma once

#include "shell/gtk/parts.hpp"

namespace shell::gtk {

// A4 portrait with 15 mm on every side: the paper of the answer sheets.
GtkPageSetup* a4_with_margins();

}  // namespace shell::gtk
