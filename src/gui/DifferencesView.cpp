/*
 * Shows a finished test's differences drawing in a view that covers the whole window, and places a
 * bar of buttons in the display frame. Offer keeps the pairs, the CSV tables and the report path,
 * and enables the bar. Withdraw hides everything again. The SVG is made from the kept pairs on the
 * first show or save after an Offer. ShowFigure and the toggle button keep each other in step, and
 * an event filter on the window keeps the view the window's size while it is shown. Saving and
 * exporting do nothing unless results are offered.
 */
#include "gui/DifferencesView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cctype>
#include <filesystem>

#include "gui/DifferencesFigure.h"
#include "gui/QtDialogues.h"
#include "gui/SvgView.h"
#include "report/DifferencesSvg.h"
#include "shell/base/OutputFile.h"
#include "shell/base/RunStopped.h"

namespace vortel::gui {
namespace {

// The bar's starting height in pixels; the display frame's layout reads it back when placing the
// bar.
constexpr int BarHeight = 30;
// Titles every question and notice of the CSV export.
constexpr const char* ExportTitle = "Export results (CSV)";

}  // namespace

DifferencesView::DifferencesView(QWidget* window, QWidget* frame, QtDialogues& ui)
    : QWidget(window), m_ui(ui) {
    setObjectName("DifferencesView");
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    // Tool buttons: they act on the results shown, they are not commands of the window.
    auto button = [](QWidget* parent, QHBoxLayout* row, const char* name, const QString& text) {
        auto* b = new QToolButton(parent);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    auto* head = new QHBoxLayout;
    auto* back = button(this, head, "HideDifferences", "Back to the grid");
    back->setShortcut(Qt::Key_Escape);
    auto* title = new QLabel("Cartesian differences of each pair", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title);
    head->addStretch();
    // Alt keys as the view for the paper saves with (S, G), none of the window's own.
    auto* svg = button(this, head, "SaveDifferencesSvg", QString::fromUtf8("&Save as SVG\u2026"));
    svg->setToolTip("The drawing as an SVG file (Alt+S)");
    auto* png = button(this, head, "SaveDifferencesPng", QString::fromUtf8("Save as PN&G\u2026"));
    png->setToolTip("The drawing as a PNG picture at twice its size (Alt+G)");
    back->setToolTip("Back to the comparison grid (Esc)");
    layout->addLayout(head);
    // The drawing at its own size, as the page shows it; the view scrolls through the rows.
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName("DifferencesPanels");
    m_scroller->setBackgroundRole(QPalette::Base);
    m_scroller->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_figure = new SvgView(SvgView::Size::Own);
    m_figure->setObjectName("DifferencesFigure");
    m_scroller->setWidget(m_figure);
    layout->addWidget(m_scroller, 1);
    // Filtering the window's events lets a resize of the window resize this view too.
    window->installEventFilter(this);
    hide();

    // The bar is a child of the frame, not of this view, so it stays in sight while the view is
    // hidden.
    m_bar = new QWidget(frame);
    m_bar->setObjectName("ResultsBar");
    m_bar->resize(frame->width(), BarHeight);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    m_toggle = button(m_bar, row, "ShowDifferences", QString::fromUtf8("Differences\u2026"));
    // Checkable, so that its checked state is the shown state: toggling it calls ShowFigure.
    m_toggle->setCheckable(true);
    m_toggle->setToolTip("Every pair's Cartesian differences, in a view of their own (Alt+D)");
    m_toggle->setShortcut(QKeySequence("Alt+D"));
    row->addStretch();
    auto* csv =
        button(m_bar, row, "ExportResultsCsv", QString::fromUtf8("Export results (CSV)\u2026"));
    csv->setToolTip("Both tables of the results as CSV files beside the report (Alt+E)");
    csv->setShortcut(QKeySequence("Alt+E"));
    connect(m_toggle, &QToolButton::toggled, this, &DifferencesView::ShowFigure);
    connect(back, &QToolButton::clicked, this, [this] { ShowFigure(false); });
    connect(png, &QToolButton::clicked, this, [this] { SaveFigure(false); });
    connect(svg, &QToolButton::clicked, this, [this] { SaveFigure(true); });
    connect(csv, &QToolButton::clicked, this, &DifferencesView::ExportCsv);
    // Disabled and hidden until Offer.
    m_bar->setEnabled(false);
    m_bar->hide();
}

DifferencesView::~DifferencesView() = default;

void DifferencesView::Offer(std::vector<PairDifferences> pairs, const AnalysisState& state) {
    m_pairs = std::move(pairs);
    m_tables = ResultsCsvOf(state, state, state);
    m_report = state.ResultFileName;
    // Cleared so that a new Offer's pairs are drawn afresh rather than showing the previous test's
    // drawing.
    m_svg.clear();  // drawn when first shown
    m_offered = true;
    m_bar->setEnabled(true);
    m_bar->show();
    // Raised so that the bar stands above the frame's other children.
    m_bar->raise();
}

void DifferencesView::Withdraw() {
    m_offered = false;
    // Unchecking emits toggled(false), which hides the view through ShowFigure. The hide() that
    // follows covers the case where the toggle was already unchecked.
    m_toggle->setChecked(false);
    hide();
    m_bar->setEnabled(false);
    m_bar->hide();
}

void DifferencesView::ShowFigure(bool shown) {
    // The signal makes a nested call with the same value, which does the work. This call then goes
    // on and repeats it, with the drawing already made.
    if (m_toggle->isChecked() != shown) m_toggle->setChecked(shown);  // comes back here
    // A request to show while nothing is offered is treated as a hide.
    if (!shown || !m_offered) {
        const bool wasShown = isVisible();
        hide();
        // Back where the view was opened, not on whatever control of the window comes next.
        if (wasShown && m_toggle->isVisible()) m_toggle->setFocus();
        return;
    }
    if (m_svg.empty()) {
        m_svg = DifferencesFigureSvg(m_pairs);
        m_figure->Load(m_svg);
    }
    // The parent is the window, so the view covers all of it.
    setGeometry(parentWidget()->rect());
    show();
    raise();
    m_scroller->setFocus();
}

bool DifferencesView::eventFilter(QObject* watched, QEvent* event) {
    // Only while shown; ShowFigure sets the size afresh on each show.
    if (event->type() == QEvent::Resize && watched == parentWidget() && !isHidden())
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void DifferencesView::keyPressEvent(QKeyEvent* event) {
    // The page keys scroll the figure wherever the focus stands in the view.
    QScrollBar* rows = m_scroller->verticalScrollBar();
    // Any key other than Page Down and Page Up goes on to the base class, unaccepted here.
    if (event->matches(QKeySequence::MoveToNextPage))
        rows->triggerAction(QAbstractSlider::SliderPageStepAdd);
    else if (event->matches(QKeySequence::MoveToPreviousPage))
        rows->triggerAction(QAbstractSlider::SliderPageStepSub);
    else
        return QWidget::keyPressEvent(event);
    event->accept();
}

void DifferencesView::SaveFigure(bool svg) {
    if (!m_offered) return;
    namespace fs = std::filesystem;
    // The suggested name is the report path minus its extension: "run.txt" gives "run
    // differences.svg".
    fs::path suggested = m_report;
    suggested.replace_extension();
    suggested += svg ? " differences.svg" : " differences.png";
    const auto chosen = m_ui.PickSaveFile(
        svg ? "Save the differences as SVG" : "Save the differences as PNG",
        svg ? "SVG pictures (*.svg)" : "PNG pictures (*.png)", suggested.string());
    if (!chosen) return;
    std::string path = *chosen;
    const std::string ending = svg ? ".svg" : ".png";
    // The format follows the name, so a name typed without its ending gets it.
    std::string extension = fs::path(path).extension().string();
    // The comparison ignores case, so "fig.SVG" is kept as it is. "fig" becomes "fig.svg", and
    // "fig.png" saved as SVG becomes "fig.png.svg".
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ending) path += ending;
    try {
        // Made here if the figure was never shown since the Offer.
        if (m_svg.empty()) m_svg = DifferencesFigureSvg(m_pairs);
        SaveDifferencesFigure(m_svg, path);
    } catch (const std::exception& e) {
        // Any failure, including a PNG refused for want of a Qt application, becomes a notice
        // instead of escaping the slot.
        m_ui.Notify(e.what(), "VORTEL");
    }
}

void DifferencesView::ExportCsv() {
    if (!m_offered) return;
    const ResultsCsvPaths paths = ResultsCsvPathsFor(m_report);
    std::error_code ec;
    // With the error_code overload, a file whose existence cannot be checked counts as absent.
    if (std::filesystem::exists(paths.Pairs, ec) || std::filesystem::exists(paths.Treatments, ec)) {
        const std::string message = "Files of these names are already beside the report:\n" +
                                    paths.Pairs.string() + "\n" + paths.Treatments.string() +
                                    "\n\nReplace them?";
        // Enter keeps them: a table may have been edited since it was written.
        if (m_ui.AskYesNoAdvised(message, ExportTitle, Answer::No) != Answer::Yes) return;
    }
    try {
        // CommitAll is reached only when both tables have been written without throwing.
        OutputSet files;
        WriteResultsCsv(m_tables, paths, files);
        files.CommitAll();
    } catch (const std::exception& e) {
        m_ui.Notify(e.what(), ExportTitle);
        return;
    }
    m_ui.Notify(
        "The results are written to:\n" + paths.Pairs.string() + "\n" + paths.Treatments.string(),
        ExportTitle);
}

}  // namespace vortel::gui
