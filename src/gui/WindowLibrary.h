// What the program asks of the window's shared library (libvortel-window.so): the window and
// everything drawn with Qt. The program loads the library only when one of these is wanted, so
// the batch commands, the terminal and --help start without Qt's fifty-odd libraries. The
// library is built with the program from the same sources and is never mixed with another
// build's; the version below stops a stray one all the same. This header includes no Qt.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report/DifferenceHistogram.h"
#include "sortcount/NormalityView.h"

namespace vortel::gui {

struct WindowLibrary {
    // gui::RunMainWindow: the window until the program ends, or a picture of it.
    int (*RunWindow)(int& argc, char** argv, const std::string& screenshotPath);
    // Runs `draw` in a Qt application with no display: the offscreen platform unless the caller
    // chose another. Qt's notes are no news to a batch user and stay quiet; real failures show
    // on standard error under the command's name.
    void (*DrawWithoutDisplay)(const std::string& command, const std::function<void()>& draw);
    // gui::SaveDifferencesFigure, gui::SaveNormalityChart and PngOfSvg; each within
    // DrawWithoutDisplay.
    void (*SaveDifferencesFigure)(const std::vector<PairDifferences>& pairs,
                                  const std::string& path);
    void (*SaveNormalityChart)(const NormalityData& data, const std::string& path);
    std::string (*PngOfSvg)(const std::string& svg, double widthMm, double heightMm, int dpi);
};

// Raised whenever the table above changes.
inline constexpr int WindowLibraryVersion = 1;

// The library's file name, and the one symbol it exports: its table, or null when the caller
// was built against another version.
inline constexpr const char* WindowLibraryFile = "libvortel-window.so";
inline constexpr const char* WindowLibraryEntry = "vortel_window_library";

}  // namespace vortel::gui

extern "C" const vortel::gui::WindowLibrary* vortel_window_library(int version);
