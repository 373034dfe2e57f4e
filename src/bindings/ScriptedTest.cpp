/*
 * Runs a Cartesian test on a detached thread while polling a caller's interruption check, then
 * writes the test's report and lays its results out as typed columns. RunInterruptible shares a
 * Run with the thread and returns the result together with the record the test kept. WriteReport
 * needs that record to write the report file and, optionally, two CSV tables, and it returns their
 * paths. TreatmentColumns and PairColumns turn a result into named columns, one row per treatment
 * or per pair. CopyInterruptible copies large arrays in chunks and checks for interruption between
 * them.
 */
#include "bindings/ScriptedTest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <thread>

#include "report/ResultsCsv.h"
#include "shell/base/RunStopped.h"
#include "shell/base/StopToken.h"

namespace vortel::scripted {

// Copies count doubles into out in chunks of 2^18 (262144) values and checks interrupted before
// each chunk. An interruption throws CommandStopped and leaves out holding only the chunks already
// copied. With count 0 the loop never runs, so out ends empty and interrupted is never called.
void CopyInterruptible(const double* from, std::size_t count, std::vector<double>& out,
                       const std::function<bool()>& interrupted) {
    // About a millisecond of copying between looks.
    constexpr std::size_t Chunk = std::size_t{1} << 18;
    out.clear();
    // Reserving the full size up front keeps the repeated inserts from reallocating.
    out.reserve(count);
    for (std::size_t at = 0; at < count; at += Chunk) {
        if (interrupted()) throw CommandStopped();
        // The last chunk is clipped to count. For example, count 300000 gives the chunks [0,
        // 262144) and [262144, 300000).
        const std::size_t end = std::min(count, at + Chunk);
        out.insert(out.end(), from + at, from + end);
    }
}

namespace {

// What the test's thread works on, owned with it: a test that is interrupted is left to end on
// its own, and nothing it reads may go before it does.
struct Run {
    CartesianRequest Request;
    StopToken Stop;
    std::shared_ptr<const ReportRecord> Record;
    // The thread sets this once, either with the value or with the exception the test threw.
    std::promise<CartesianResult> Result;
};

// How long an interrupted test is waited for before it is left to end alone.
constexpr auto StopWait = std::chrono::milliseconds(300);

// Counts every call to RunInterruptible, including calls that are later interrupted or that fail.
std::atomic<std::uint64_t> testsRun{0};

}  // namespace

FinishedTest RunInterruptible(const CartesianRequest& request,
                              const std::function<bool()>& interrupted) {
    // The Run is shared with the thread, so its request, stop token and record stay alive after
    // this call throws on interruption.
    auto run = std::make_shared<Run>();
    run->Request = request;
    std::future<CartesianResult> result = run->Result.get_future();
    ++testsRun;
    std::thread([run] {
        RunControl control;
        // These pointers point into the Run, which the thread's lambda keeps alive for as long as
        // the test runs.
        control.Stop = &run->Stop;
        control.KeepRecord = &run->Record;
        try {
            run->Result.set_value(RunCartesianTest(run->Request, control));
        } catch (...) {
            run->Result.set_exception(std::current_exception());
        }
    }).detach();
    // Waking every 50 ms means an interruption is noticed within about that long while the test
    // runs.
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (!interrupted()) continue;
        // Asks the test to stop, then waits at most StopWait. Whether or not the test has ended by
        // then, the caller gets CommandStopped, and the thread goes on holding its own Run.
        run->Stop.Request();
        result.wait_for(StopWait);
        throw CommandStopped();
    }
    // The record is set before the result is: get() has seen it.
    CartesianResult found = result.get();
    // The returned record shares ownership with the Run, so it stays valid after the thread
    // releases the Run.
    return {std::move(found), run->Record};
}

std::uint64_t TestsRun() { return testsRun; }

// Writes the report for a finished test into folder, using code when one is given. It returns the
// report path, followed by the pairs and treatments CSV paths when csv is set. test.Record is
// dereferenced, so it must be non-null.
std::vector<std::string> WriteReport(const FinishedTest& test, const std::string& folder,
                                     const std::optional<std::string>& code, bool csv) {
    CartesianRequest request;
    if (code) request.Code = *code;
    request.CsvTables = csv;
    CartesianOutput output;
    output.Folder = folder;
    RunControl control;
    control.Output = &output;
    WriteCartesianReport(test.Result, *test.Record, request, control);
    // The report path is read from output after the write, and the CSV paths are derived from it.
    std::vector<std::string> files{output.Report.string()};
    if (csv) {
        const ResultsCsvPaths paths = ResultsCsvPathsFor(output.Report);
        files.push_back(paths.Pairs.string());
        files.push_back(paths.Treatments.string());
    }
    return files;
}

namespace {

Column Texts(const char* name, std::vector<std::string> texts) {
    Column c{name, Column::Kind::Text};
    c.Texts = std::move(texts);
    return c;
}

Column Numbers(const char* name, Column::Kind kind, std::vector<double> numbers) {
    Column c{name, kind};
    c.Numbers = std::move(numbers);
    return c;
}

Column Flags(const char* name, std::vector<bool> flags) {
    Column c{name, Column::Kind::Logical};
    c.Flags = std::move(flags);
    return c;
}

// One column, each row's value taken by `of`.
template <class Row, class Of>
auto Each(const std::vector<Row>& rows, Of of) {
    // The element type is whatever of returns. rows.front() sits only inside decltype, which does
    // not evaluate it, so empty rows give an empty column.
    std::vector<decltype(of(rows.front()))> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out.push_back(of(r));
    return out;
}

}  // namespace

// Gives one row per treatment, in r.Treatments order. Sample size and bootstrap number become
// doubles tagged Whole.
std::vector<Column> TreatmentColumns(const CartesianResult& r) {
    using T = TreatmentResult;
    const auto& ts = r.Treatments;
    using K = Column::Kind;
    return {
        Texts("treatment", Each(ts, [](const T& t) { return t.Name; })),
        Numbers("original", K::Real, Each(ts, [](const T& t) { return t.Original; })),
        Numbers("bootstrap_mean", K::Real, Each(ts, [](const T& t) { return t.BootstrapMean; })),
        Numbers("variance", K::Real, Each(ts, [](const T& t) { return t.Variance; })),
        Numbers("SE", K::Real, Each(ts, [](const T& t) { return t.SE; })),
        Numbers("n", K::Whole, Each(ts, [](const T& t) { return double(t.SampleSize); })),
        Numbers("B", K::Whole, Each(ts, [](const T& t) { return double(t.BootstrapNumber); })),
        Texts("letters", Each(ts, [](const T& t) { return t.Letters; })),
    };
}

std::vector<Column> PairColumns(const CartesianResult& r) {
    using P = PairResult;
    const auto& ps = r.Pairs;
    using K = Column::Kind;
    // a and b look up a pair's two treatments through r.Treatment, by the pair's Minuend and
    // Subtrahend.
    const auto a = [&](const P& p) -> const TreatmentResult& { return r.Treatment(p.Minuend); };
    const auto b = [&](const P& p) -> const TreatmentResult& { return r.Treatment(p.Subtrahend); };
    // Gives one row per pair. parameter and sidak_alpha repeat the same result-wide value on every
    // row, and the insignificant and significant counts become doubles tagged Real.
    return {
        Texts("parameter", Each(ps, [&](const P&) { return r.Parameter; })),
        Texts("treatment_a", Each(ps, [&](const P& p) { return a(p).Name; })),
        Texts("treatment_b", Each(ps, [&](const P& p) { return b(p).Name; })),
        Numbers("B_a", K::Whole,
                Each(ps, [&](const P& p) { return double(a(p).BootstrapNumber); })),
        Numbers("B_b", K::Whole,
                Each(ps, [&](const P& p) { return double(b(p).BootstrapNumber); })),
        // Up to 4 x 10^12: whole, but past what a 32-bit integer holds.
        Numbers("C", K::Real, Each(ps, [](const P& p) { return p.C; })),
        Numbers("mean_difference", K::Real, Each(ps, [](const P& p) { return p.Mean; })),
        Numbers("variance", K::Real, Each(ps, [](const P& p) { return p.Variance; })),
        Numbers("SE", K::Real, Each(ps, [](const P& p) { return p.SE; })),
        Numbers("t_lower", K::Real, Each(ps, [](const P& p) { return p.TLower; })),
        Numbers("t_upper", K::Real, Each(ps, [](const P& p) { return p.TUpper; })),
        Numbers("percentile_lower", K::Real,
                Each(ps, [](const P& p) { return p.PercentileLower; })),
        Numbers("percentile_upper", K::Real,
                Each(ps, [](const P& p) { return p.PercentileUpper; })),
        Numbers("insignificant", K::Real,
                Each(ps, [](const P& p) { return double(p.Insignificant); })),
        Numbers("significant", K::Real, Each(ps, [](const P& p) { return double(p.Significant); })),
        Numbers("P", K::Real, Each(ps, [](const P& p) { return p.P; })),
        Flags("t_significant", Each(ps, [](const P& p) { return p.TSignificant; })),
        Flags("percentile_significant",
              Each(ps, [](const P& p) { return p.PercentileSignificant; })),
        Flags("P_at_most_0.05", Each(ps, [](const P& p) { return p.AtFivePercent; })),
        Flags("P_below_sidak", Each(ps, [](const P& p) { return p.BelowSidak; })),
        Numbers("sidak_alpha", K::Real, Each(ps, [&](const P&) { return r.SidakAlpha; })),
    };
}

}  // namespace vortel::scripted
