/*
 * Fills the one table the program fetches through vortel_window_library: the window runner, a
 * headless drawing frame, the two figure savers and the SVG-to-PNG step. DrawWithoutDisplay picks
 * the offscreen platform when QT_QPA_PLATFORM is unset and records the command's name for QuietQt.
 * It then runs the drawing inside a QApplication that lives only for that call.
 */
#include "gui/WindowLibrary.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "gui/DifferencesFigure.h"
#include "gui/GuiMain.h"
#include "gui/NormalityChart.h"
#include "gui/SvgPicture.h"

namespace vortel::gui {
namespace {

std::string& DrawingCommand() {
    static std::string command;
    return command;
}

// Installed as Qt's message handler, so Qt messages of every lower level are dropped rather than
// printed.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Notes of the offscreen platform (no runtime folder, no window sizes) are no news to a
    // batch user; real failures still show.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "vortel %s: %s\n", DrawingCommand().c_str(),
                     message.toLocal8Bit().constData());
}

void DrawWithoutDisplay(const std::string& command, const std::function<void()>& draw) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    DrawingCommand() = command;
    qInstallMessageHandler(QuietQt);
    // Static because QApplication keeps references to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "vortel";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    draw();
}

void SaveDifferences(const std::vector<PairDifferences>& pairs, const std::string& path) {
    SaveDifferencesFigure(pairs, path);
}

void SaveNormality(const NormalityData& data, const std::string& path) {
    SaveNormalityChart(data, path);
}

constexpr WindowLibrary Library{RunMainWindow, DrawWithoutDisplay, SaveDifferences, SaveNormality,
                                vortel::PngOfSvg};

}  // namespace
}  // namespace vortel::gui

// Any version other than WindowLibraryVersion gets null, so a caller built against another table
// layout never calls through mismatched pointers.
extern "C" const vortel::gui::WindowLibrary* vortel_window_library(int version) {
    return version == vortel::gui::WindowLibraryVersion ? &vortel::gui::Library : nullptr;
}
