// What the R and Python packages share: a script's values copied where an interrupt is still
// heard, the test run where the script's interpreter can still take an interrupt, and the result
// laid out as the columns of the CSV tables.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cartesian/CartesianTest.h"

namespace vortel::scripted {

// Copies a script's numbers into `out` in chunks, asking `interrupted` between them: a call of
// millions of values takes a moment to convert, and an interrupt must not wait for it. Throws
// CommandStopped when it says yes.
void CopyInterruptible(const double* from, std::size_t count, std::vector<double>& out,
                       const std::function<bool()>& interrupted);

// A script's finished test: its result, and what writing its report later needs.
struct FinishedTest {
    CartesianResult Result;
    std::shared_ptr<const ReportRecord> Record;
};

// Runs the test on a thread of its own and asks `interrupted` every 50 ms on the calling thread,
// which is the only one an interpreter lets look at its interrupts. When it says yes, the test
// is stopped and CommandStopped is thrown at once (the test ends on its own thread a moment
// later).
FinishedTest RunInterruptible(const CartesianRequest& request,
                              const std::function<bool()>& interrupted);

// How many tests RunInterruptible has run in this process: a script's report must not run one.
std::uint64_t TestsRun();

// Writes the report of `test` (and its CSV tables with `csv`) into `folder`, from its result
// alone; the paths written, the report first. RunStopped where they cannot be written, with
// none of them left.
std::vector<std::string> WriteReport(const FinishedTest& test, const std::string& folder,
                                     const std::optional<std::string>& code, bool csv);

// A column of one of the CSV tables, under the table's header: texts, numbers (whole numbers
// among them) or logical values.
struct Column {
    enum class Kind { Text, Whole, Real, Logical };
    std::string Name;
    Kind Type = Kind::Real;
    std::vector<std::string> Texts;
    std::vector<double> Numbers;
    std::vector<bool> Flags;
};

// The treatments table's columns, treatments in report order.
std::vector<Column> TreatmentColumns(const CartesianResult& result);
// The pairs table's columns, pairs in report order, each as the difference the test formed.
std::vector<Column> PairColumns(const CartesianResult& result);

}  // namespace vortel::scripted
