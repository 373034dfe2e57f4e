/*
 * Writes the differences drawing to a file: the SVG text as it stands when the path ends in .svg
 * (in any case), otherwise a PNG rendered from it at DifferencesPngScale.
 */
#include "gui/DifferencesFigure.h"

#include <QCoreApplication>
#include <QString>

#include "gui/SvgPicture.h"
#include "report/DifferencesSvg.h"
#include "shell/base/RunStopped.h"

namespace vortel::gui {

std::string DifferencesFigurePng(const std::string& svg) {
    return PngOfPixelSvg(svg, DifferencesPngScale);
}

void SaveDifferencesFigure(const std::string& svg, const std::string& path) {
    const bool asSvg = QString::fromStdString(path).endsWith(".svg", Qt::CaseInsensitive);
    // Only the PNG needs a running Qt application to render, so an SVG can still be written
    // without one.
    if (!asSvg && QCoreApplication::instance() == nullptr)
        throw RunStopped("Cannot write the figure \"" + path + "\": no Qt application is running.");
    SaveDifferencesFigureFile(path, [&] { return asSvg ? svg : DifferencesFigurePng(svg); });
}

void SaveDifferencesFigure(const std::vector<PairDifferences>& pairs, const std::string& path) {
    SaveDifferencesFigure(DifferencesFigureSvg(pairs), path);
}

}  // namespace vortel::gui
