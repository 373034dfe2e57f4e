/*
 * Opens the main window, first deciding whether it can. A screenshot sets Qt's offscreen platform
 * unless one is already chosen. Without a display on X11 or Wayland systems, it points to the
 * terminal and batch commands and returns 1. A failure to load the window's library is printed and
 * also returns 1. A build without the window prints that it has none and returns 1.
 */
#include <cstdio>
#include <cstdlib>

#include "app/Commands.h"

#ifdef VORTEL_WITH_GUI
#include <exception>

#include "app/WindowLibraryLoader.h"
#endif

namespace vortel {
#ifdef VORTEL_WITH_GUI
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to the empty string counts as unset.
    return value && *value;
}

// Only X11 and Wayland say through the environment whether there is a screen; Windows and
// macOS always have one.
bool HasDisplay() {
#if defined(__unix__) && !defined(__APPLE__)
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

}  // namespace
#endif

int RunWindow(int argc, char** argv, const std::string& screenshotPath) {
#ifdef VORTEL_WITH_GUI
    if (!screenshotPath.empty()) {
        // A picture needs no screen.
        if (!Set("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (!HasDisplay()) {
        std::fputs(
            "vortel: no display to open the window on.\n"
            "Run the same program in this terminal with:  vortel --terminal\n"
            "or one command at a time with:               vortel cartesian ... / vortel "
            "sortcount ...\n"
            "(vortel --help lists them).\n",
            stderr);
        return 1;
    }
    const gui::WindowLibrary* window = nullptr;
    try {
        window = &WindowLibrary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vortel: %s\n", e.what());
        return 1;
    }
    return window->RunWindow(argc, argv, screenshotPath);
#else
    (void)argc;
    (void)argv;
    (void)screenshotPath;
    std::fputs(
        "This build of vortel has no window. Use vortel --terminal or the batch commands "
        "(vortel --help).\n",
        stderr);
    return 1;
#endif
}

}  // namespace vortel
