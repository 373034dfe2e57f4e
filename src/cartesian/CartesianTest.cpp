#include "cartesian/CartesianTest.h"

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cartesian/CartesianDifference.h"
#include "cartesian/ExactPairShare.h"
#include "cartesian/GivenTreatments.h"
#include "cartesian/PairComparisons.h"
#include "cartesian/PairsAhead.h"
#include "cartesian/TreatmentTable.h"
#include "report/DifferenceHistogram.h"
#include "report/PrintMultiCIofDifference.h"
#include "report/ResultFileName.h"
#include "shell/base/NumberText.h"
#include "shell/base/OutputFile.h"
#include "shell/base/RunStopped.h"
#include "shell/state/AnalysisState.h"
#include "shell/state/FlowRecord.h"

namespace vortel {

namespace {

// A request's count of treatments; `counted` says what was counted, and how many.
void CheckRequestedCount(std::int64_t n, const std::string& counted, double fewest = 2) {
    CheckTreatmentCount(
        static_cast<double>(n),
        [&] {
            return "A Cartesian paired test compares 2 to " + Text(MostTreatments) +
                   " treatments; " + counted + ".";
        },
        fewest);
}

void CheckRequest(const CartesianRequest& request, bool output, bool questions) {
    if (request.Files.empty() && request.Treatments.empty() && request.TreatmentCount != 0) {
        // Files to be chosen one at a time: the front end has asked how many.
        if (!questions) {
            throw RunStopped(
                "Treatments to be chosen one at a time need a front end to choose them.");
        }
        CheckRequestedCount(request.TreatmentCount,
                            "the request has " + Text(std::int64_t{request.TreatmentCount}));
    } else if (!request.Files.empty()) {
        if (!request.Treatments.empty()) {
            throw RunStopped(
                "The treatments were given both as values and as files; give them one way.");
        }
        // How many treatments the files hold is known once they are read.
        const auto files = static_cast<std::int64_t>(request.Files.size());
        CheckRequestedCount(files, Text(files) + " files were given", 0);
    } else {
        const auto entered = static_cast<std::int64_t>(request.Treatments.size());
        CheckRequestedCount(entered, "the request has " + Text(entered));
    }
    CheckTreatmentSamples(request.Treatments);
    if (!output && (request.DetailFiles || request.FlowRecord || request.CsvTables)) {
        throw RunStopped(
            "Detail files, a flow record or CSV tables were asked for without a folder to write "
            "them to.");
    }
}

// The questions of a test answered from its request: the files it names, the folder and code it
// gives; a notice is kept with the output's, and a code that cannot name the report stops the
// test with the reason.
class RequestQuestions final : public TestQuestions {
public:
    RequestQuestions(std::string code, CartesianOutput* out)
        : m_code(std::move(code)), m_out(out) {}
    // The files a request names are read as a list (ReadTreatmentFiles), never one at a time.
    std::string TreatmentFile(int, int) override { return {}; }
    void Notice(const std::string& message, const std::string&) override {
        if (m_out) m_out->Notes.push_back(message);
    }
    std::filesystem::path OutputFolder() override {
        return m_out ? m_out->Folder : std::filesystem::path();
    }
    std::string ReportCode(const std::string& problem) override {
        if (!problem.empty()) throw RunStopped(problem);
        return m_code;
    }

private:
    std::string m_code;
    CartesianOutput* m_out;
};

}  // namespace

struct ReportRecord {
    ReportHeader Header;
    std::string BaseName;
    std::string ParameterName;
    std::string BeganText;
    DateTime Began;
    // Once the pairs were compared: a report written later tells when the test ended, not when
    // someone asked for its files.
    DateTime Ended;
    // As the run drew it, before any draw for a report's name.
    Random Generator;
};

// The test once its request is checked, in two steps: reading the treatments, then the pairs and
// the report; a test split between instances (ExactPairShare.h) computes its share of the pairs
// in between. `kept` holds what its files replace until they stand.
struct SplitTest::Run {
    Run(const CartesianRequest& request, const RunControl& control, OutputTransaction* kept);
    // What the step about to run reaches the outside by: its events, stop and hooks.
    TestSeams Seams(const RunControl& control);
    CartesianResult Finish(const std::vector<ExactPairOutcome>* given, const RunControl& control);

    // The state is large in fields but small until values are put in it; a front end's session
    // keeps its own, so that table numbers carry on from report to report.
    std::unique_ptr<AnalysisState> fresh;
    AnalysisState& state;
    CartesianOutput* out;
    OutputTransaction* kept;
    RequestQuestions answers;
    TestQuestions& questions;
    SystemClock machineClock;
    Clock& clock;
    // Drawn as a fresh program run draws it, for a report name with a code.
    Random drawn;
    Random& random;
    std::filesystem::path folder;
    TestEvents quiet;
    // The exact pairs, found once with the checks and summaries the pair loop makes first.
    const std::vector<std::pair<std::int16_t, std::int16_t>>& ExactPairs() {
        if (!exact) {
            AnalysisState& s = state;
            exact = ExactPairsOfLoaded(s, s, s);
        }
        return *exact;
    }
    // The exact pairs and their sorted treatments, kept from share to share.
    std::optional<std::vector<std::pair<std::int16_t, std::int16_t>>> exact;
    std::unique_ptr<PairsAhead> shareAhead;
    PairsAhead& Ahead();
};

namespace {

AnalysisState& SessionOrFresh(const RunControl& control, std::unique_ptr<AnalysisState>& fresh) {
    if (control.Session) return *control.Session;
    fresh = std::make_unique<AnalysisState>();
    SetEditionValues(*fresh);
    // The record ends with the test: no later sort reads the group limit its pairs leave.
    fresh->LimitReadLater = false;
    return *fresh;
}

}  // namespace

SplitTest::Run::Run(const CartesianRequest& request, const RunControl& control,
                    OutputTransaction* kept)
    : state(SessionOrFresh(control, fresh)),
      out(control.Output),
      kept(kept),
      answers(request.Code, control.Output),
      questions(control.Questions ? *control.Questions : answers),
      clock(control.Time ? *control.Time : machineClock),
      random(control.Generator ? *control.Generator : drawn) {
    AnalysisState& s = state;
    if (!control.Generator) drawn.Seed(static_cast<std::uint32_t>(clock.Now().Second));
    // Named as a launch in a fresh program run names it, before treatment input sets the base.
    if (out && request.FlowRecord) {
        const std::filesystem::path flow = out->Folder / (s.OutputBaseName + "_0_Flow.txt");
        kept->Keep(std::make_unique<EarlierFiles>(std::vector<std::filesystem::path>{flow}));
        s.FlowRecord = true;
        s.FlowFile = std::make_unique<FlowRecordFile>(flow);
        out->FlowRecordPath = flow;
    }
    s.ReversedSort = request.Reversed;
    s.DetailedDifferences = request.DetailFiles;
    // Detail files that cannot be written for a pair stop the test when there is no one to tell.
    s.DetailFilesRequired = control.Questions == nullptr;
    s.CsvResults = request.CsvTables;

    const auto transformation = static_cast<int>(request.Transform);
    if (!request.Files.empty()) {
        if (!request.TableParameter.empty()) s.TableParameterName = request.TableParameter;
        ReadTreatmentFiles(
            {s, s, s, s, s}, request.Files, transformation,
            [&](const std::string& note) { questions.Notice(note, TableNoteTitle); }, control.Stop);
    } else if (!request.Treatments.empty()) {
        std::vector<TableTreatment> treatments;
        treatments.reserve(request.Treatments.size());
        for (const TreatmentSamples& t : request.Treatments)
            treatments.push_back({t.Name, t.SampleSize, t.Original, t.Parameter, t.Values, 0, 0});
        EnterTreatments({s, s, s, s, s}, treatments, transformation);
    } else {
        ChooseTreatmentFiles({s, s, s, s, s}, static_cast<std::int16_t>(request.TreatmentCount),
                             transformation, questions, control.Stop);
    }
    folder = questions.OutputFolder();
}

TestSeams SplitTest::Run::Seams(const RunControl& control) {
    TestSeams seams{clock, random, control.Events ? *control.Events : quiet, questions};
    seams.stop = control.Stop;
    seams.output = kept;
    seams.folder = folder;
    seams.resultsReady = control.ResultsReady;
    return seams;
}

CartesianResult SplitTest::Run::Finish(const std::vector<ExactPairOutcome>* given,
                                       const RunControl& control) {
    AnalysisState& s = state;
    TestSeams seams = Seams(control);
    OutputSet files(seams.output);
    CartesianResult result = CompareLoadedTreatments({s, s, s, s, s, s}, seams, files, given);
    if (control.KeepRecord) {
        auto record = std::make_shared<ReportRecord>();
        record->Header = static_cast<const ReportHeader&>(s);
        record->BaseName = s.OutputBaseName;
        record->ParameterName = s.CurrentParameterName;
        record->BeganText = s.TestBeganText;
        record->Began = s.TestStartTime;
        record->Ended = clock.Now();
        record->Generator = random;
        *control.KeepRecord = std::move(record);
    }
    if (out) {
        PrintMultiCIofDifference({s, s, s, s, s, s}, result, seams, files);
        out->Report = s.ResultFileName;
        // The test's own result: made again, it would take each treatment's percentiles anew.
        if (out->WantDifferences)
            out->Differences = DifferencesOfPairs(result, WorkingValuesOf(s, s), DifferenceBins,
                                                  nullptr, nullptr, GivenHistograms(given));
    }
    return result;
}

namespace {

// What a failed step leaves: with an output of the caller's own transaction, the caller puts
// the earlier files back; else the split test's own transaction does, at once.
template <class Step>
decltype(auto) Guarded(OutputTransaction& own, const RunControl& control, Step step) {
    if (control.Output && control.Output->Transaction) return step();
    try {
        return step();
    } catch (...) {
        own.Restore();
        throw;
    }
}

// Where a step keeps the files its own replace: the caller's transaction, or `own`.
OutputTransaction* KeptBy(OutputTransaction& own, const RunControl& control) {
    return control.Output && control.Output->Transaction ? control.Output->Transaction : &own;
}

}  // namespace

CartesianResult RunCartesianTest(const CartesianRequest& request, const RunControl& control) {
    CheckRequest(request, control.Output != nullptr, control.Questions != nullptr);
    OutputTransaction own;
    return Guarded(own, control, [&] {
        SplitTest::Run run(request, control, KeptBy(own, control));
        return run.Finish(nullptr, control);
    });
}

SplitTest::SplitTest(const CartesianRequest& request, const RunControl& control) {
    CheckRequest(request, control.Output != nullptr, control.Questions != nullptr);
    Guarded(m_own, control, [&] {
        m_run = std::make_unique<Run>(request, control, KeptBy(m_own, control));
        return 0;
    });
}

SplitTest::~SplitTest() = default;

const std::vector<std::pair<std::int16_t, std::int16_t>>& SplitTest::ExactPairs() {
    return Guarded(
        m_own, {}, [&]() -> const auto& { return m_run->ExactPairs(); });
}

PairsAhead& SplitTest::Run::Ahead() {
    // The pairs take the treatments' working values, which the summaries before them fill.
    ExactPairs();
    if (!shareAhead) shareAhead = std::make_unique<PairsAhead>();
    return *shareAhead;
}

std::vector<std::int16_t> SplitTest::SortShare(int share, int shares, const RunControl& control) {
    CheckShareNumber(share, shares, "the treatments");
    return Guarded(m_own, control, [&] {
        std::set<std::int16_t> paired;
        for (const auto& [i, j] : m_run->ExactPairs()) paired.insert({i, j});
        std::vector<std::int16_t> mine;
        int place = 0;
        for (const std::int16_t t : paired)
            if (place++ % shares == share) mine.push_back(t);
        AnalysisState& s = m_run->state;
        for (const std::int16_t t : mine) {
            StopIfRequested(control.Stop);
            m_run->Ahead().Sorted(s, s, t);
        }
        return mine;
    });
}

const SortedSample& SplitTest::Sorted(std::int16_t t) {
    return Guarded(m_own, {}, [&]() -> const SortedSample& {
        AnalysisState& s = m_run->state;
        return m_run->Ahead().Sorted(s, s, t);
    });
}

void SplitTest::GiveSorted(std::int16_t t, SortedSample sample) {
    Guarded(m_own, {}, [&] {
        AnalysisState& s = m_run->state;
        m_run->Ahead().GiveSorted(s, s, t, std::move(sample));
        return 0;
    });
}

void SplitTest::ComputeShare(ExactPairShare& share, const RunControl& control) {
    Guarded(m_own, control, [&] {
        TestSeams seams = m_run->Seams(control);
        AnalysisState& s = m_run->state;
        const auto& exact = m_run->ExactPairs();
        ComputeShareOfLoaded(s, s, seams, exact, m_run->Ahead(), share);
        return 0;
    });
}

CartesianResult SplitTest::Finish(const std::vector<ExactPairOutcome>& given,
                                  const RunControl& control) {
    // The shares' sorted treatments are not needed past here.
    m_run->shareAhead.reset();
    return Guarded(m_own, control, [&] { return m_run->Finish(&given, control); });
}

namespace {

// The one instant a report written after its test reads for both its name and its end.
class InstantClock final : public Clock {
public:
    explicit InstantClock(DateTime at) : m_at(at) {}
    DateTime Now() override { return m_at; }

private:
    DateTime m_at;
};

}  // namespace

void WriteCartesianReport(const CartesianResult& result, const ReportRecord& record,
                          const CartesianRequest& request, const RunControl& control) {
    if (!control.Output)
        throw RunStopped("A report was asked for without a folder to write it to.");
    if (request.DetailFiles || request.FlowRecord) {
        throw RunStopped(
            "Detail files and a flow record are written while the test runs; run the test "
            "with them.");
    }
    OutputTransaction own;
    OutputTransaction* kept = KeptBy(own, control);
    Guarded(own, control, [&] {
        const auto state = std::make_unique<AnalysisState>();
        AnalysisState& s = *state;
        static_cast<ReportHeader&>(s) = record.Header;
        s.OutputBaseName = record.BaseName;
        s.CurrentParameterName = record.ParameterName;
        s.TestBeganText = record.BeganText;
        s.TestStartTime = record.Began;
        s.CsvResults = request.CsvTables;
        InstantClock clock(record.Ended);
        Random drawn = record.Generator;
        RequestQuestions answers(request.Code, control.Output);
        TestEvents quiet;
        TestSeams seams{clock, control.Generator ? *control.Generator : drawn,
                        control.Events ? *control.Events : quiet, answers};
        seams.stop = control.Stop;
        seams.output = kept;
        seams.folder = control.Output->Folder;
        OutputSet files(kept);
        PrintMultiCIofDifference({s, s, s, s, s, s}, result, seams, files);
        control.Output->Report = s.ResultFileName;
        return 0;
    });
}

}  // namespace vortel
