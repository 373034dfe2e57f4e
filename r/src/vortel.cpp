// The package's one native entry: R's values in, the test run where R can still take an
// interrupt, and the result back as columns for R to make data frames of.
#include <R_ext/Rdynload.h>
#include <Rcpp.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/ScriptedTest.h"
#include "cartesian/GivenTreatments.h"
#include "report/ResultsCsv.h"
#include "shell/base/NumberText.h"
#include "shell/base/RunStopped.h"
#include "shell/base/StopToken.h"

namespace {

using vortel::scripted::Column;

void CheckInterrupt(void*) { R_CheckUserInterrupt(); }

// R_CheckUserInterrupt jumps out of C++ when there is an interrupt; run at R's top level, it
// returns here instead, and the interrupt is raised once the test has stopped.
bool Interrupted() { return R_ToplevelExec(CheckInterrupt, nullptr) == FALSE; }

Rcpp::List ColumnsOf(const std::vector<Column>& columns) {
    Rcpp::List list(columns.size());
    Rcpp::CharacterVector names(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const Column& col = columns[c];
        names[c] = col.Name;
        switch (col.Type) {
            case Column::Kind::Text:
                list[c] = Rcpp::CharacterVector(col.Texts.begin(), col.Texts.end());
                break;
            case Column::Kind::Whole:
                list[c] = Rcpp::IntegerVector(col.Numbers.begin(), col.Numbers.end());
                break;
            case Column::Kind::Real:
                list[c] = Rcpp::NumericVector(col.Numbers.begin(), col.Numbers.end());
                break;
            case Column::Kind::Logical:
                list[c] = Rcpp::LogicalVector(col.Flags.begin(), col.Flags.end());
                break;
        }
    }
    list.names() = names;
    return list;
}

// The core's result held by R, freed when R collects it.
using Finished = Rcpp::XPtr<vortel::scripted::FinishedTest>;

SEXP Failure(const std::string& message) {
    return Rcpp::List::create(Rcpp::Named("error") = message);
}

// What an R value of type `type` is, for the refusal of values that are not real numbers; empty
// for a type that converts to real numbers as it is.
const char* NotReal(int type) {
    switch (type) {
        case REALSXP:
        case INTSXP:
            return "";
        case CPLXSXP:
            return "complex numbers";
        case STRSXP:
            return "text";
        case LGLSXP:
            return "TRUE and FALSE";
        case VECSXP:
            return "a list";
        default:
            return "not a vector of numbers";
    }
}

// A treatment's values as the core takes them, copied in chunks so that an interrupt is heard
// while millions are copied.
std::vector<double> ValuesOf(std::size_t entry, const std::optional<std::string>& name, SEXP v) {
    if (*NotReal(TYPEOF(v)) || Rf_isFactor(v)) {
        vortel::RefuseGivenValues(entry, name, Rf_isFactor(v) ? "a factor" : NotReal(TYPEOF(v)));
    }
    const Rcpp::NumericVector numbers(v);
    std::vector<double> out;
    vortel::scripted::CopyInterruptible(numbers.begin(), static_cast<std::size_t>(numbers.size()),
                                        out, Interrupted);
    return out;
}

// An option as the caller wrote it, for its refusal.
std::string Shown(SEXP x) {
    if (TYPEOF(x) == STRSXP && Rf_length(x) == 1)
        return '"' + std::string(CHAR(STRING_ELT(x, 0))) + '"';
    if (Rf_length(x) != 1) return "a vector of length " + std::to_string(Rf_length(x));
    if (TYPEOF(x) == LGLSXP) return "NA";
    if (Rf_isNumeric(x)) return vortel::NumberText(Rf_asReal(x));
    return Rf_type2char(TYPEOF(x));
}

// The options as the core takes them: the transformation's exact name, reversed TRUE or FALSE.
vortel::GivenOptions OptionsOf(SEXP parameterS, SEXP transformS, SEXP reversedS) {
    vortel::GivenOptions options;
    options.Parameter = Rcpp::as<std::string>(parameterS);
    if (TYPEOF(transformS) != STRSXP || Rf_length(transformS) != 1 ||
        STRING_ELT(transformS, 0) == NA_STRING)
        throw vortel::RunStopped(vortel::UnknownTransformation(Shown(transformS)) + ".");
    options.Transformation = CHAR(STRING_ELT(transformS, 0));
    if (TYPEOF(reversedS) != LGLSXP || Rf_length(reversedS) != 1 ||
        LOGICAL(reversedS)[0] == NA_LOGICAL)
        vortel::RefuseGivenOption("reversed", "TRUE or FALSE", Shown(reversedS));
    options.Reversed = LOGICAL(reversedS)[0] != 0;
    return options;
}

}  // namespace

// From R's side: the names (NA for a missing one), each treatment's values as given, n and the
// original estimate as lists of the numbers each treatment's rows give. Returns the result's
// columns and `finished`, the core's result to write the report from, or a list holding only
// `error`, the core's message, for R to raise as its own error.
extern "C" SEXP vortel_run(SEXP namesS, SEXP valuesS, SEXP nS, SEXP originalS, SEXP parameterS,
                           SEXP transformS, SEXP reversedS) {
    BEGIN_RCPP
    const Rcpp::CharacterVector names(namesS);
    const Rcpp::List values(valuesS), n(nS), original(originalS);
    std::vector<vortel::GivenTreatment> given(static_cast<std::size_t>(names.size()));
    vortel::CartesianRequest request;
    try {
        const vortel::GivenOptions options = OptionsOf(parameterS, transformS, reversedS);
        for (R_xlen_t t = 0; t < names.size(); ++t) {
            auto& g = given[static_cast<std::size_t>(t)];
            if (STRING_ELT(namesS, t) != NA_STRING) g.Name = Rcpp::as<std::string>(names[t]);
            const Rcpp::NumericVector nt(n[t]), ot(original[t]);
            g.SampleSize.assign(nt.begin(), nt.end());
            g.Original.assign(ot.begin(), ot.end());
            g.Values = ValuesOf(static_cast<std::size_t>(t) + 1, g.Name, values[t]);
        }
        request = vortel::RequestOfGiven(std::move(given), options);
    } catch (const vortel::CommandStopped&) {
        throw Rcpp::internal::InterruptedException();
    } catch (const vortel::RunStopped& e) {
        return Failure(e.what());
    }
    auto finished = std::make_unique<vortel::scripted::FinishedTest>();
    try {
        *finished = vortel::scripted::RunInterruptible(request, Interrupted);
    } catch (const vortel::CommandStopped&) {
        throw Rcpp::internal::InterruptedException();
    } catch (const vortel::RunStopped& e) {
        return Failure(e.what());
    }
    const vortel::CartesianResult& result = finished->Result;
    Rcpp::List out = Rcpp::List::create(
        Rcpp::Named("parameter") = result.Parameter,
        Rcpp::Named("treatments") = ColumnsOf(vortel::scripted::TreatmentColumns(result)),
        Rcpp::Named("pairs") = ColumnsOf(vortel::scripted::PairColumns(result)),
        Rcpp::Named("F") = result.F,
        Rcpp::Named("df") = Rcpp::NumericVector::create(Rcpp::Named("between") = result.DfBetween,
                                                        Rcpp::Named("within") = result.DfWithin),
        Rcpp::Named("sidak") = result.SidakAlpha);
    // The report is written from this, not from the values: the test does not run again.
    out["finished"] = Finished(finished.release());
    return out;
    END_RCPP
}

// Writes the report (and with csv the CSV tables) of `finished` into folder under code (NULL
// for none); the paths, report first, or a list holding only `error`.
extern "C" SEXP vortel_write_report(SEXP finishedS, SEXP folderS, SEXP codeS, SEXP csvS) {
    BEGIN_RCPP
    // A result restored from a saved session has lost the core's part; R runs the test again.
    if (TYPEOF(finishedS) != EXTPTRSXP || R_ExternalPtrAddr(finishedS) == nullptr)
        return R_NilValue;
    const Finished finished(finishedS);
    std::optional<std::string> code;
    if (!Rf_isNull(codeS)) code = Rcpp::as<std::string>(codeS);
    try {
        const std::vector<std::string> files = vortel::scripted::WriteReport(
            *finished, Rcpp::as<std::string>(folderS), code, Rcpp::as<bool>(csvS));
        return Rcpp::CharacterVector(files.begin(), files.end());
    } catch (const vortel::RunStopped& e) {
        return Failure(e.what());
    }
    END_RCPP
}

// How many tests the package has run in this session: write_report runs none.
extern "C" SEXP vortel_tests_run() {
    BEGIN_RCPP
    return Rf_ScalarReal(static_cast<double>(vortel::scripted::TestsRun()));
    END_RCPP
}

// The core's shortest text of each number, as the CSV tables write it.
extern "C" SEXP vortel_csv_number(SEXP xS) {
    BEGIN_RCPP
    const Rcpp::NumericVector x(xS);
    Rcpp::CharacterVector out(x.size());
    for (R_xlen_t k = 0; k < x.size(); ++k) out[k] = vortel::CsvNumber(x[k]);
    return out;
    END_RCPP
}

extern "C" void R_init_vortel(DllInfo* dll) {
    static const R_CallMethodDef calls[] = {
        {"vortel_run", reinterpret_cast<DL_FUNC>(&vortel_run), 7},
        {"vortel_write_report", reinterpret_cast<DL_FUNC>(&vortel_write_report), 4},
        {"vortel_tests_run", reinterpret_cast<DL_FUNC>(&vortel_tests_run), 0},
        {"vortel_csv_number", reinterpret_cast<DL_FUNC>(&vortel_csv_number), 1},
        {nullptr, nullptr, 0}};
    R_registerRoutines(dll, nullptr, calls, nullptr, nullptr);
    R_useDynamicSymbols(dll, FALSE);
}
