// The window's library (libvortel-window.so), loaded the first time the program needs the
// window or a picture drawn with Qt.
#pragma once

#ifdef VORTEL_WITH_GUI
#include "gui/WindowLibrary.h"

namespace vortel {

// The library's table, loading it on the first call. Throws RunStopped saying what is missing
// when the library cannot be loaded or belongs to another build.
const gui::WindowLibrary& WindowLibrary();

}  // namespace vortel
#endif
