// How soon the window is free again after Stop: the main window (offscreen) runs a test of
// eight treatments of 300,000 values on its worker thread, its questions answered as they
// come, and Stop is clicked a given time into the comparisons. The time runs from the click to
// the moment the window's command has ended (nothing written, the Stop button gone); the
// counter "latency_ms" is the longest of the runs, "mean_latency_ms" their mean.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdint>

#include "gui/MainWindow.h"
#include "shell/base/Clock.h"

namespace {

QApplication& Application() {
    static int argc = 1;
    static char name[] = "bench_WindowStopLatencyBench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

// Eight treatment files of 300,000 values each from a fixed generator, made once.
const QStringList& TreatmentFiles() {
    static QTemporaryDir folder;
    static const QStringList files = [] {
        QStringList paths;
        std::uint32_t seed = 17;
        for (int t = 1; t <= 8; ++t) {
            const QString path = QDir(folder.path()).filePath(QString("T%1.txt").arg(t));
            QByteArray text = QString("T%1\nBootstrap results\n30\nLife table\n300000\nr\n30\n2\n")
                                  .arg(t)
                                  .toUtf8();
            for (int k = 0; k < 300000; ++k) {
                seed = seed * 1664525u + 1013904223u;
                const double value = 1.0 + 0.01 * t + (seed >> 8) / double(1u << 24) * 0.5;
                text += QByteArray::number(value, 'f', 6) + '\n';
            }
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(text);
            paths << path;
        }
        return paths;
    }();
    return files;
}

void StopTheWindowsTest(benchmark::State& state) {
    Application();
    const QStringList& files = TreatmentFiles();
    const qint64 after = state.range(0);
    double longest = 0, total = 0;
    int runs = 0;
    for (auto _ : state) {
        vortel::SystemClock clock;
        vortel::gui::MainWindow w(clock);
        w.show();
        // No detail info, no reversed sort, the number of treatments the files hold, no
        // transformation.
        w.Ui().SetBeforeShow([](QDialog& d) {
            QTimer::singleShot(0, &d, [&d] {
                if (auto* box = qobject_cast<QMessageBox*>(&d); box && box->button(QMessageBox::No))
                    box->button(QMessageBox::No)->click();
                else
                    d.accept();
            });
        });
        auto* stop = w.findChild<QPushButton*>("StopCommand");
        auto* status = w.findChild<QLabel*>("Label2");
        QElapsedTimer comparing, sinceStop;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (sinceStop.isValid() || !status->text().contains("(Comparing")) return;
            if (!comparing.isValid()) comparing.start();
            if (comparing.elapsed() < after) return;
            sinceStop.start();
            stop->click();
        });
        ticker.start();
        w.StartTestWith(files);
        const double ms = sinceStop.isValid() ? double(sinceStop.nsecsElapsed()) / 1e6 : -1;
        ticker.stop();
        if (ms < 0 || !w.Program().LastStopped()) {
            state.SkipWithError("the test ended before the stop");
            break;
        }
        longest = std::max(longest, ms);
        total += ms;
        ++runs;
    }
    state.counters["latency_ms"] = longest;
    state.counters["mean_latency_ms"] = runs > 0 ? total / runs : 0;
}
// Stopped early in the comparisons (the first samples being sorted) and deep in them.
BENCHMARK(StopTheWindowsTest)
    ->ArgName("after_ms")
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
