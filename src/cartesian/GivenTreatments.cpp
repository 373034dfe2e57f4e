/*
 * Turns treatments given as values by a caller into a CartesianRequest, stopping with a RunStopped
 * message at the first fault. RequestOfGiven first resolves the transformation name. For each
 * treatment in order it then checks the name and reduces the per-row n and original estimate to
 * one number each through OneOf. It moves the treatment into the request and finally passes the
 * whole list to CheckTreatmentSamples. That last check covers value counts, each value and
 * repeated names.
 */
#include "cartesian/GivenTreatments.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "shell/base/NumberText.h"
#include "shell/base/RunStopped.h"
#include "shell/state/Capacities.h"

namespace vortel {

namespace {

// Only an ASCII lowercase first letter changes ('t' minus 32 gives 'T'); an empty or already
// capitalised text comes back as it was.
std::string Capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string Count(std::size_t k) { return Text(static_cast<std::int64_t>(k)); }

// The one number the rows of a treatment give for n or the original estimate: NaN when none
// gives it; rows that disagree stop the test, as a table's rows do.
double OneOf(const std::vector<double>& rows, const std::string& label, const char* what) {
    // Starts as NaN so an empty list, or one of only NaN rows, returns NaN. For example {NaN, 30,
    // 30} gives 30, while {30, 31} stops the test.
    double one = std::nan("");
    for (double x : rows) {
        if (std::isnan(x)) continue;
        if (std::isnan(one)) {
            one = x;
        } else if (x != one) {
            throw RunStopped(Capitalized(label) + " gives " + std::string(what) + " as " +
                             NumberText(one) + " in one row and " + NumberText(x) +
                             " in another; a treatment has one " + what + ".");
        }
    }
    return one;
}

const char* const NHelp = "the sample size of the original data (the F test needs it)";

}  // namespace

// Comparisons are exact and case-sensitive, so "Logit" or " none" give nothing.
std::optional<Transformation> TransformationNamed(std::string_view name) {
    if (name == "none") return Transformation::None;
    if (name == "arcsine") return Transformation::Arcsine;
    if (name == "logit") return Transformation::Logit;
    return std::nullopt;
}

std::string UnknownTransformation(std::string_view name) {
    return "The transformation is none, arcsine or logit, not \"" + std::string(name) + "\"";
}

std::string GivenTreatmentLabel(std::size_t entry, const std::optional<std::string>& name) {
    // Entry 3 named "A" gives `treatment 3 ("A")`; with no name it is just `treatment 3`.
    return "treatment " + Count(entry) + (name ? " (\"" + *name + "\")" : "");
}

void RefuseGivenValues(std::size_t entry, const std::optional<std::string>& name,
                       std::string_view found) {
    throw RunStopped(Capitalized(GivenTreatmentLabel(entry, name)) + ": its values are " +
                     std::string(found) +
                     ", not real numbers; give the bootstrap values as numbers.");
}

void RefuseGivenOption(std::string_view option, std::string_view wanted, std::string_view found) {
    throw RunStopped(std::string(option) + " must be " + std::string(wanted) + ", not " +
                     std::string(found) + ".");
}

void CheckSampleSize(const std::string& label, double n) {
    // Below 2^31, so that the test's whole n takes it.
    if (!(n >= 1) || n != std::floor(n) || n > 2147483647.0) {
        throw RunStopped(label + ": n is " + NumberText(n) +
                         "; it must be a whole number above 0: " + NHelp + ".");
    }
}

void CheckTreatmentSamples(const std::vector<TreatmentSamples>& given) {
    for (std::size_t e = 0; e < given.size(); ++e) {
        const TreatmentSamples& t = given[e];
        const std::string named = Capitalized(GivenTreatmentLabel(e + 1, t.Name));
        // The count is taken as a signed 64-bit number for CheckValueCount, and the lambda only
        // composes the message that goes with it.
        const auto b = static_cast<std::int64_t>(t.Values.size());
        CheckValueCount(b, [&] {
            return named + " has " + Text(b) + " bootstrap values; a treatment takes at most " +
                   Text(ListCapacity) + ".";
        });
        CheckSampleSize(named, t.SampleSize);
        // The original estimate is checked again here because this function also takes
        // TreatmentSamples built without RequestOfGiven.
        if (!std::isfinite(t.Original)) {
            throw RunStopped(named + " has no original estimate (it is " + NumberText(t.Original) +
                             "): give the estimate from the original data (the report shows it).");
        }
        for (std::size_t k = 0; k < t.Values.size(); ++k) {
            // NaN is tested before isfinite so that it gets its own message; only the infinities
            // reach the second test.
            if (std::isnan(t.Values[k])) {
                throw RunStopped(named + ": bootstrap value " + Count(k + 1) +
                                 " is not a number (NaN or NA); every value must be a number.");
            }
            if (!std::isfinite(t.Values[k])) {
                throw RunStopped(named + ": bootstrap value " + Count(k + 1) + " is " +
                                 NumberText(t.Values[k]) +
                                 "; every value must be a finite number.");
            }
        }
        // Each treatment is compared with every earlier one, so the message names the first
        // earlier treatment with the same name.
        for (std::size_t u = 0; u < e; ++u) {
            if (given[u].Name != t.Name) continue;
            throw RunStopped("Treatments " + Count(u + 1) + " and " + Count(e + 1) +
                             " are both named \"" + t.Name +
                             "\"; each treatment needs a name of its own.");
        }
    }
}

CartesianRequest RequestOfGiven(std::vector<GivenTreatment> treatments,
                                const GivenOptions& options) {
    CartesianRequest request;
    // The transformation is checked before any treatment, so an unknown name is reported even when
    // the treatments also have faults.
    const std::optional<Transformation> transform = TransformationNamed(options.Transformation);
    if (!transform) throw RunStopped(UnknownTransformation(options.Transformation) + ".");
    request.Transform = *transform;
    request.Reversed = options.Reversed;
    for (std::size_t e = 0; e < treatments.size(); ++e) {
        GivenTreatment& t = treatments[e];
        const std::string label = GivenTreatmentLabel(e + 1, t.Name);
        // A missing name is refused before n and the original estimate are looked at, so the label
        // in later messages always includes a name.
        if (!t.Name) {
            throw RunStopped(Capitalized(label) +
                             " has no name (NA, NaN or None); every treatment needs a name.");
        }
        if (t.Name->empty()) {
            throw RunStopped(Capitalized(label) +
                             " has an empty name; every treatment needs a name.");
        }
        // NaN here means no row gave n. Rows that disagree have already stopped the test inside
        // OneOf.
        const double n = OneOf(t.SampleSize, label, "n");
        if (std::isnan(n)) throw RunStopped(Capitalized(label) + " has no n: give " + NHelp + ".");
        CheckSampleSize(Capitalized(label), n);
        const double original = OneOf(t.Original, label, "original estimate");
        if (!std::isfinite(original)) {
            throw RunStopped(Capitalized(label) + " has no original estimate (it is " +
                             NumberText(original) +
                             "): give the estimate from the original data (the report shows it).");
        }
        // The cast to int32 cannot overflow because CheckSampleSize has bounded n to 2^31 - 1. The
        // name and the values are moved out of the by-value treatments list.
        request.Treatments.push_back({std::move(*t.Name), static_cast<std::int32_t>(n), original,
                                      std::move(t.Values), options.Parameter});
    }
    // This runs after the whole loop, so a name, n or original-estimate fault in any treatment is
    // reported before a bad value in an earlier one.
    CheckTreatmentSamples(request.Treatments);
    return request;
}

}  // namespace vortel
