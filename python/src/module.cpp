// The package's native module: Python's values in, the test run with the GIL released and
// Python's signals looked at while it runs, the result back as columns.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/ScriptedTest.h"
#include "cartesian/GivenTreatments.h"
#include "shell/base/RunStopped.h"
#include "shell/base/StopToken.h"
#include "sortcount/SortCount.h"

namespace py = pybind11;

namespace {

using vortel::scripted::Column;

py::dict ColumnsOf(const std::vector<Column>& columns) {
    py::dict out;
    for (const Column& c : columns) {
        switch (c.Type) {
            case Column::Kind::Text:
                out[py::str(c.Name)] = py::cast(c.Texts);
                break;
            case Column::Kind::Whole: {
                py::list whole;
                for (double x : c.Numbers) whole.append(py::int_(static_cast<long long>(x)));
                out[py::str(c.Name)] = whole;
                break;
            }
            case Column::Kind::Real:
                out[py::str(c.Name)] = py::cast(c.Numbers);
                break;
            case Column::Kind::Logical:
                out[py::str(c.Name)] = py::cast(c.Flags);
                break;
        }
    }
    return out;
}

using Values = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Python looks at its signals only on its main thread, and only with the GIL.
bool Interrupted() {
    py::gil_scoped_acquire held;
    return PyErr_CheckSignals() != 0;
}

// What a value of numpy's kind `kind` is, for the refusal of values that are not real numbers;
// empty for a kind that converts to real numbers as it is.
const char* NotReal(char kind) {
    switch (kind) {
        case 'c':
            return "complex numbers";
        case 'U':
        case 'S':
            return "text";
        case 'O':
            return "Python objects (text or None among them)";
        case 'b':
            return "True and False";
        case 'M':
        case 'm':
            return "dates or times";
        default:
            return "";
    }
}

// A treatment's values as the core takes them: an array of real numbers (whole numbers
// widened), copied in chunks so that Ctrl+C is heard while millions are copied.
std::vector<double> ValuesOf(std::size_t entry, const std::optional<std::string>& name,
                             const py::object& given) {
    const py::array a = py::array::ensure(given);
    if (!a) vortel::RefuseGivenValues(entry, name, "not an array of numbers");
    const char kind = a.dtype().kind();
    if (*NotReal(kind)) vortel::RefuseGivenValues(entry, name, NotReal(kind));
    const Values v = Values::ensure(a);
    if (v.ndim() != 1) {
        throw vortel::RunStopped(vortel::GivenTreatmentLabel(entry, name) +
                                 ": its values must be 1-D, not " + std::to_string(v.ndim()) +
                                 "-D.");
    }
    std::vector<double> out;
    vortel::scripted::CopyInterruptible(v.data(), static_cast<std::size_t>(v.size()), out,
                                        [] { return PyErr_CheckSignals() != 0; });
    return out;
}

// The treatments as the core's typed input: a name of None stays missing, n and the original
// estimate as the rows gave them. Every check is the core's.
std::vector<vortel::GivenTreatment> GivenOf(const std::vector<std::optional<std::string>>& names,
                                            const py::list& values,
                                            const std::vector<std::vector<double>>& n,
                                            const std::vector<std::vector<double>>& original) {
    std::vector<vortel::GivenTreatment> given(names.size());
    for (std::size_t t = 0; t < names.size(); ++t) {
        given[t].Name = names[t];
        given[t].SampleSize = n.at(t);
        given[t].Original = original.at(t);
        given[t].Values = ValuesOf(t + 1, names[t], values[t]);
    }
    return given;
}

py::dict Run(const std::vector<std::optional<std::string>>& names, const py::list& values,
             const std::vector<std::vector<double>>& n,
             const std::vector<std::vector<double>>& original, const std::string& parameter,
             const py::object& transform, const py::object& reversed) {
    auto finished = std::make_shared<vortel::scripted::FinishedTest>();
    std::string failure;
    bool stopped = false;
    try {
        vortel::GivenOptions options;
        options.Parameter = parameter;
        if (!py::isinstance<py::str>(transform))
            throw vortel::RunStopped(
                vortel::UnknownTransformation(py::str(py::repr(transform)).cast<std::string>()) +
                ".");
        options.Transformation = transform.cast<std::string>();
        // numpy's bool_ is a bool too; a text, a number or None is not.
        if (!py::isinstance<py::bool_>(reversed) &&
            !py::isinstance(reversed, py::module_::import("numpy").attr("bool_")))
            vortel::RefuseGivenOption("reversed", "True or False",
                                      py::str(py::repr(reversed)).cast<std::string>());
        options.Reversed = reversed.cast<bool>();
        std::vector<vortel::GivenTreatment> given = GivenOf(names, values, n, original);
        py::gil_scoped_release free;
        const vortel::CartesianRequest request =
            vortel::RequestOfGiven(std::move(given), options);
        *finished = vortel::scripted::RunInterruptible(request, Interrupted);
    } catch (const vortel::CommandStopped&) {
        stopped = true;
    } catch (const vortel::RunStopped& e) {
        failure = e.what();
    }
    // The handler's exception (KeyboardInterrupt) is already set.
    if (stopped) throw py::error_already_set();
    if (!failure.empty()) throw py::value_error(failure);

    const vortel::CartesianResult& result = finished->Result;
    py::dict out;
    out["parameter"] = result.Parameter;
    out["treatments"] = ColumnsOf(vortel::scripted::TreatmentColumns(result));
    out["pairs"] = ColumnsOf(vortel::scripted::PairColumns(result));
    out["F"] = result.F;
    out["df"] = py::make_tuple(result.DfBetween, result.DfWithin);
    out["sidak"] = result.SidakAlpha;
    // The report is written from this, not from the values: the test does not run again.
    out["finished"] = finished;
    return out;
}

std::vector<std::string> WriteReport(const vortel::scripted::FinishedTest& finished,
                                     const std::string& folder,
                                     const std::optional<std::string>& code, bool csv) {
    std::vector<std::string> files;
    std::string failure;
    {
        py::gil_scoped_release free;
        try {
            files = vortel::scripted::WriteReport(finished, folder, code, csv);
        } catch (const vortel::RunStopped& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) throw py::value_error(failure);
    return files;
}

// The sort-and-count utility on values in memory: what its three files hold, as columns.
py::dict SortCount(const Values& values, int decimals) {
    if (values.ndim() != 1) throw py::value_error("the values must be 1-D");
    vortel::SortCountRequest request;
    request.Values.assign(values.data(), values.data() + values.size());
    request.Decimals = decimals;
    request.DataKind = vortel::SortCountRequest::Kind::General;
    vortel::SortCountResult r;
    std::string failure;
    {
        py::gil_scoped_release free;
        try {
            r = vortel::SortAndCount(request);
        } catch (const vortel::RunStopped& e) {
            failure = e.what();
        }
    }
    if (!failure.empty()) throw py::value_error(failure);
    std::vector<double> sorted, classValues, classCounts;
    std::vector<long long> serials;
    sorted.reserve(r.Sorted.size());
    serials.reserve(r.Sorted.size());
    for (const vortel::SortedValue& v : r.Sorted) {
        sorted.push_back(v.Value);
        serials.push_back(v.Serial);
    }
    for (const vortel::FrequencyClass& c : r.Classes) {
        classValues.push_back(c.Value);
        classCounts.push_back(c.Count);
    }
    py::dict out;
    out["sorted"] = sorted;
    out["serials"] = serials;
    out["mean"] = r.Mean;
    out["percentiles"] = py::make_tuple(r.Percentile025, r.Percentile50, r.Percentile975);
    out["class_values"] = classValues;
    out["class_counts"] = classCounts;
    return out;
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() =
        "The compiled core of the vortel package; use vortel.cartesian_test and vortel.sort_count.";
    py::class_<vortel::scripted::FinishedTest, std::shared_ptr<vortel::scripted::FinishedTest>>(
        m, "FinishedTest", "A finished test's result, from which its report is written.");
    m.def("run", &Run, py::arg("names"), py::arg("values"), py::arg("n"), py::arg("original"),
          py::arg("parameter"), py::arg("transform"), py::arg("reversed"));
    m.def("write_report", &WriteReport, py::arg("finished"), py::arg("folder"), py::arg("code"),
          py::arg("csv"));
    m.def("tests_run", &vortel::scripted::TestsRun,
          "How many tests this process has run (write_report runs none).");
    m.def("sort_count", &SortCount, py::arg("values"), py::arg("decimals"));
}
