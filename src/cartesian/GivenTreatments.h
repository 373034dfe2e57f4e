// Treatments given as values by a script or a program (R, Python, a C++ caller): the one check
// of what they give before a test takes them, one message for each fault. Treatments are named
// in messages by the place the caller gave them: treatment 1 ("A").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cartesian/CartesianTest.h"

namespace vortel {

// One treatment as a caller gives it, before any check: a missing name stays missing (R's NA,
// Python's None or NaN), and n and the original estimate come as the caller's numbers, either
// one or one for each row of a long table (NaN where a row leaves it out; the rows that give it
// must agree, as a table's rows must).
struct GivenTreatment {
    std::optional<std::string> Name;
    std::vector<double> SampleSize;
    std::vector<double> Original;
    std::vector<double> Values;
};

struct GivenOptions {
    std::string Parameter = "value";
    std::string Transformation = "none";  // its exact name
    bool Reversed = false;
};

// "none", "arcsine" or "logit", exactly; nothing for any other name.
std::optional<Transformation> TransformationNamed(std::string_view name);
// The refusal of a transformation by any other name, without a full stop.
std::string UnknownTransformation(std::string_view name);

// "treatment 3" or "treatment 3 (\"A\")", `entry` counted from 1.
std::string GivenTreatmentLabel(std::size_t entry, const std::optional<std::string>& name);

// Refusals of what a front end cannot turn into the typed input, worded as the check's own:
// a treatment whose values are not real numbers (`found`: "text", "complex numbers"), and an
// option of the wrong kind ("reversed", "TRUE or FALSE", the value as the caller wrote it).
[[noreturn]] void RefuseGivenValues(std::size_t entry, const std::optional<std::string>& name,
                                    std::string_view found);
[[noreturn]] void RefuseGivenOption(std::string_view option, std::string_view wanted,
                                    std::string_view found);

// The request for a test of `treatments` (values moved out), after the one check: a name
// missing, empty or given twice; n missing, not a whole number from 1 to 2^31 - 1, or differing
// between rows; the original estimate missing, not finite or differing between rows; a value
// that is not a finite number; more values than a treatment holds; a transformation by another
// name. Stops with RunStopped at the first fault, treatments taken in the order given. The
// count of treatments and what only the test can find are refused by the test itself.
CartesianRequest RequestOfGiven(std::vector<GivenTreatment> treatments,
                                const GivenOptions& options);

// Stops the test unless n is a whole number from 1 to 2^31 - 1; `label` names the treatment at
// the start of the message. Every treatment passes it, given as values or read from a file.
void CheckSampleSize(const std::string& label, double n);

// What RunCartesianTest checks of each treatment given as values, entry counted from 1, the
// earlier ones for a repeated name.
void CheckTreatmentSamples(const std::vector<TreatmentSamples>& given);

}  // namespace vortel
