/*
 * Asks on the terminal for the files a finished test's result gives for a paper, then writes them.
 * There are two: a treatments' table whose format follows its name's ending, and a means figure as
 * SVG, or as PNG where the window's library is built in. Each question is asked again until its
 * answer is accepted, and a cancel at any question returns with nothing written. Both files are
 * created in one OutputSet and committed together with CommitAll. Any exception while drawing or
 * writing is shown as a notice instead of the list of written paths.
 */
#include "app/TerminalPaper.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>

#include "report/MeansFigure.h"
#include "report/PaperTable.h"
#include "shell/base/OutputFile.h"

#ifdef VORTEL_WITH_GUI
#include "app/BatchSupport.h"
#include "app/WindowLibraryLoader.h"
#endif

namespace vortel {
namespace {

namespace fs = std::filesystem;

constexpr const char* Title = "For the paper";
#ifdef VORTEL_WITH_GUI
// Resolution of a PNG figure: what journals ask of line art with text.
constexpr int FigureDpi = 600;
#endif

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Asks until `accept` takes the answer (it says why not otherwise); nothing when cancelled.
template <typename Accept>
std::optional<std::string> AskUntil(Dialogues& ui, std::ostream& out, const std::string& prompt,
                                    const std::string& defaultText, Accept accept) {
    for (;;) {
        const std::string answer = Trimmed(ui.AskText(prompt, Title, defaultText));
        // An answer that is blank after trimming counts as a cancel too, since AskText gives no
        // other sign of one.
        if (answer.empty()) return std::nullopt;  // cancelled
        if (const std::string problem = accept(answer); problem.empty())
            return answer;
        else
            out << problem << "\n";
    }
}

bool CanDrawPng() {
#ifdef VORTEL_WITH_GUI
    return true;
#else
    return false;
#endif
}

}  // namespace

void AskAndWritePaperFiles(Dialogues& ui, std::ostream& out, const PaperSource& source) {
    // A report "run/out.txt" gives the default names "run/out paper.md" and "run/out means.svg".
    fs::path base = source.Report;
    base.replace_extension();
    // A bare name goes beside the report, where Enter's names go.
    const auto beside = [&source](const std::string& name) {
        const fs::path path = name;
        // With the report "run/out.txt", "t.csv" becomes "run/t.csv", while an absolute name is
        // kept as typed.
        return (path.is_relative() ? fs::path(source.Report).parent_path() / path : path).string();
    };
    const auto table = AskUntil(
        ui, out,
        "The treatments' table: its name's ending chooses the format (.md, .csv, .html or .tex).",
        base.string() + " paper.md", [](const std::string& name) {
            return PaperFormatOf(name)
                       ? std::string()
                       : "The name must end in " + std::string(PaperFormatEndings) + ".";
        });
    if (!table) return;
    // PNG is offered only where it can be drawn, so the prompt and the check below agree.
    const std::string pngNote = CanDrawPng() ? ", or .png at 600 dpi" : "";
    const auto figure =
        AskUntil(ui, out, "The means figure: .svg" + pngNote + ".", base.string() + " means.svg",
                 [](const std::string& name) {
                     // The ending is compared in lower case, so "Means.SVG" is accepted.
                     const std::string ending = Lower(fs::path(name).extension().string());
                     if (ending == ".svg" || (ending == ".png" && CanDrawPng()))
                         return std::string();
                     return std::string(CanDrawPng() ? "The name must end in .svg or .png."
                                                     : "The name must end in .svg.");
                 });
    if (!figure) return;
    const int chosen = PaperDecimals(source.Result);
    int decimals = chosen;
    const auto decimalsText = AskUntil(
        ui, out,
        "Decimals of the estimates (0 to " + std::to_string(MostPaperDecimals) + "; " +
            std::to_string(chosen) + " shows the smallest difference the letters call real).",
        std::to_string(chosen), [&decimals](const std::string& text) {
            // Only one or two digits reach std::stoi, so it neither throws nor overflows. "07" is
            // taken as 7 when MostPaperDecimals allows it.
            if (text.size() <= 2 && text.find_first_not_of("0123456789") == std::string::npos &&
                std::stoi(text) <= MostPaperDecimals) {
                // decimals changes only when an answer is accepted; a refused answer leaves the
                // last one in place.
                decimals = std::stoi(text);
                return std::string();
            }
            return "Give a whole number from 0 to " + std::to_string(MostPaperDecimals) + ".";
        });
    if (!decimalsText) return;
    MeansFigureOptions options;
    const auto kind = AskUntil(
        ui, out,
        "The figure: points or bars (P or B), and one column of 85 mm or two of 175 mm (85 or "
        "175).",
        "P 85", [&options](const std::string& text) {
            const std::string t = Lower(text);
            // The letters and widths are looked for anywhere in the answer: "bars, 175" gives bars
            // on two columns. Because "175" is checked first, "85 175" is taken as wide.
            const bool bars = t.find('b') != std::string::npos;
            const bool points = t.find('p') != std::string::npos;
            const bool wide = t.find("175") != std::string::npos;
            const bool narrow = t.find("85") != std::string::npos && !wide;
            // Exactly one style and one width must be named, so "P B 85" or "P" alone is asked
            // again.
            if (bars == points || wide == narrow)
                return std::string("Answer as \"P 85\", \"B 175\" and so on.");
            options.Style = bars ? MeansStyle::Bars : MeansStyle::Points;
            options.Column = wide ? FigureColumn::Double : FigureColumn::Single;
            return std::string();
        });
    if (!kind) return;

    const std::string tablePath = beside(*table), figurePath = beside(*figure);
    try {
        const std::string svg = MeansFigureSvg(source.Result, options);
        // The picture stays the SVG text unless the figure's name ends in .png.
        std::string picture = svg;
#ifdef VORTEL_WITH_GUI
        if (Lower(fs::path(figurePath).extension().string()) == ".png") {
            const FigureSizeMm mm = MeansFigureSize(source.Result, options);
            DrawWithoutDisplay("--terminal", [&] {
                picture = WindowLibrary().PngOfSvg(svg, mm.Width, mm.Height, FigureDpi);
            });
        }
#endif
        OutputSet files;
        // PaperFormatOf is dereferenced without a check because the table's name passed it at the
        // first question, and beside() keeps the ending.
        files.Create(tablePath).Writer().Text(
            PaperTableOf(source.Result, *PaperFormatOf(tablePath), decimals));
        files.Create(figurePath).Writer().Text(picture);
        files.CommitAll();
    } catch (const std::exception& e) {
        ui.Notify(std::string("Nothing is written: ") + e.what(), Title);
        return;
    }
    // This line is reached only after CommitAll has returned.
    out << "Written:\n" << tablePath << "\n" << figurePath << "\n";
}

}  // namespace vortel
