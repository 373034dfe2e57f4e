/*
 * Drives the cartesian-difference command through a scripted run and checks the treatments it
 * takes in. Each test queues the answers it will give (the treatment count, the transformation,
 * then one file choice per treatment) or gives files ahead. It then runs CartesianDifference and
 * reads the ordered treatments, values, files and dialogue log back from the run's state. The
 * cases cover ordering by mean, question wording, the Sidak level, counting values against B and
 * the -1 marker, and the transformations. They also cover answers that are asked again, refusals
 * that stop the run with a RunStopped naming the fault, and tables that fill several treatment
 * places at once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cartesian/CartesianDifference.h"
#include "shell/base/RunStopped.h"
#include "shell/mainwindow/CommandQuestions.h"
#include "shell/mainwindow/HeadlessWindow.h"
#include "support/ScriptedRun.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

// A bootstrap-result file: name, two ignored fields around the first sample size, B, the
// parameter, n, the original mean, then the values as given (one per line).
std::string TreatmentFile(const std::string& name, int b, const std::string& values,
                          double original = 0.2) {
    // The fields are name, "boot", 30, x, B, "r", 25 and the original mean, so B is field 5 and
    // value k is field 8 + k. Value 2 is therefore field 10, as the refusal messages below expect.
    // std::to_string writes the original with six decimals, for example 0.200000.
    return "\"" + name + "\",\"boot\",30,x," + std::to_string(b) + ",\"r\",25," +
           std::to_string(original) + "\r\n" + values;
}

// Each test builds its own InputRun, so its folder, queued answers and state start empty; a run
// reused for a second CartesianDifference keeps its state.
struct InputRun : ScriptedRun {
    test::TempFolder folder;

    // Queues the count and transformation answers and one file per treatment.
    void Prepare(const std::vector<std::string>& files, const std::string& transformation = "0") {
        // The answers are queued in the order the command asks for them, and the files are written
        // as t1.txt, t2.txt… in entry order. The expected path t2.txt further on depends on that
        // naming.
        ui.Type(std::to_string(files.size())).Type(transformation);
        for (std::size_t t = 0; t < files.size(); ++t)
            ui.Pick(
                folder
                    .Write(std::string("t").append(std::to_string(t + 1)).append(".txt"), files[t])
                    .string());
    }
    // Names are read after the command has reordered the treatments, so they show the sorted
    // order, not the entry order.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int t = 1; t <= state.TreatmentCount; ++t) names.push_back(state.TreatmentName(t));
        return names;
    }
    std::string File(const std::string& name, const std::string& content) {
        return folder.Write(name, content).string();
    }
    // Only open-file dialogues are kept, which shows which treatment numbers were asked for a file
    // and which a table filled.
    std::vector<std::string> FileTitles() const {
        std::vector<std::string> titles;
        for (const auto& shown : ui.Log())
            if (shown.Kind == DialogueKind::OpenFile) titles.push_back(shown.Title);
        return titles;
    }
    // The message that stops the input.
    std::string Stop() {
        // A run that completes without stopping returns "(no stop)", so a missing refusal shows up
        // as a failed find with that text, not as an escaped exception.
        try {
            CartesianDifference(state, services);
        } catch (const RunStopped& e) {
            return e.what();
        }
        return "(no stop)";
    }
};

// The means are 1 for "one", 3 for "three" and 2 for "two". Largest first gives three, two, one;
// the reversed sort gives the ascending order.
TEST(TreatmentInput, OrdersByMeanLargestFirstOrSmallestWithReversedSort) {
    for (bool reversed : {false, true}) {
        InputRun run;
        run.state.ReversedSort = reversed;
        run.Prepare({TreatmentFile("one", 2, "0.5\r\n1.5\r\n"),
                     TreatmentFile("three", 2, "3\r\n3\r\n"),
                     TreatmentFile("two", 2, "1\r\n3\r\n")});
        CartesianDifference(run.state, run.services);
        const std::vector<std::string> expected =
            reversed ? std::vector<std::string>{"one", "two", "three"}
                     : std::vector<std::string>{"three", "two", "one"};
        EXPECT_EQ(run.Names(), expected);
        // Values and files follow their treatments.
        const int three = reversed ? 3 : 1;
        EXPECT_EQ(run.state.BootstrapValues(1, three), 3);
        EXPECT_EQ(run.state.TreatmentFile(three), (run.folder / "t2.txt").string());
        // Three treatments give 3·2/2 = 3 pairs. Both table rules are 48 characters wide.
        EXPECT_EQ(run.state.PairCount, 3);
        EXPECT_EQ(run.state.TableRuleDouble, std::string(48, '='));
        EXPECT_EQ(run.state.TableRuleSingle, std::string(48, '-'));
        EXPECT_TRUE(run.ui.AllAnswered());
    }
}

// Equal means are never exchanged with each other, yet an exchange with a third treatment can
// carry one past the other: entered as 2, 2, 1 and ordered upwards, the two 2s end reversed.
TEST(TreatmentInput, EqualMeansFollowTheExchangesNotTheEntryOrder) {
    // The means are first 2, second 2 and third 1. The expected order third, second, first puts
    // "first" last, and its first value 1 at place 3 confirms that.
    InputRun run;
    run.state.ReversedSort = true;
    run.Prepare({TreatmentFile("first", 2, "1\r\n3\r\n"), TreatmentFile("second", 2, "2\r\n2\r\n"),
                 TreatmentFile("third", 2, "0\r\n2\r\n")});
    CartesianDifference(run.state, run.services);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(run.state.BootstrapValues(1, 3), 1);
}

// The log holds exactly four dialogues: the two questions and one file choice per treatment. With
// one pair the Sidak level is 1 − 0.95¹ = 0.05. The command also leaves the read button disabled.
TEST(TreatmentInput, AsksItsQuestionsWordForWord) {
    InputRun run;
    run.Prepare({TreatmentFile("A", 1, "1\r\n"), TreatmentFile("B", 1, "2\r\n")});
    CartesianDifference(run.state, run.services);
    const auto& log = run.ui.Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].Message, "Enter number of treatments");
    EXPECT_EQ(log[0].Title,
              "Read data file one by one for paired comparison using Cartesian Product");
    EXPECT_EQ(log[0].Default, "2");
    EXPECT_EQ(log[1].Message, "No transformation (0), Arcsine (1), or logit (2) transformation?");
    EXPECT_EQ(log[1].Title, "Transformation?");
    EXPECT_EQ(log[1].Default, "0");
    EXPECT_EQ(log[2].Title, "Input treatment 1");
    EXPECT_EQ(log[3].Title, "Input treatment 2");
    EXPECT_EQ(run.state.OutputBaseName, "25A-Cartesian diff");
    EXPECT_FALSE(run.window.State("cmdReadDataA1").Enabled);
    EXPECT_NEAR(run.state.SidakAlpha, 0.05, 1e-15);
}

// Files dropped on the window arrive ahead of their choices: the count suggested is theirs and
// they keep the order they came in, whatever their names.
TEST(TreatmentInput, FilesGivenAheadSuggestTheirCountAndKeepTheirOrder) {
    // The means are B 2, A 3 and C 1. EnteredFile keeps b, a, c as given, while the sorted names
    // are A, B, C.
    InputRun run;
    const auto b = run.folder.Write("b.txt", TreatmentFile("B", 1, "2\r\n"));
    const auto a = run.folder.Write("a.txt", TreatmentFile("A", 1, "3\r\n"));
    const auto c = run.folder.Write("c.txt", TreatmentFile("C", 1, "1\r\n"));
    run.ui.GiveFilesAhead({b.string(), a.string(), c.string()});
    run.ui.Type("3").Type("0");
    CartesianDifference(run.state, run.services);
    // Only the two questions are logged, because the files given ahead take the place of the file
    // dialogues.
    ASSERT_EQ(run.ui.Log().size(), 2u);  // no file dialogue
    EXPECT_EQ(run.ui.Log()[0].Default, "3");
    EXPECT_EQ(run.state.EnteredFile(1), b.string());
    EXPECT_EQ(run.state.EnteredFile(2), a.string());
    EXPECT_EQ(run.state.EnteredFile(3), c.string());
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"A", "B", "C"}));
}

// Five treatments give 10 pairs, and 1 − 0.95^(1/10) ≈ 0.0051162.
TEST(TreatmentInput, SidakLevelForFivetreatments) {
    InputRun run;
    std::vector<std::string> files;
    for (int t = 0; t < 5; ++t) files.push_back(TreatmentFile("T", 1, std::to_string(t) + "\r\n"));
    run.Prepare(files);
    CartesianDifference(run.state, run.services);
    EXPECT_EQ(run.state.PairCount, 10);
    EXPECT_NEAR(run.state.SidakAlpha, 0.0051162, 1e-7);
}

// Each case pairs A with a one-value B of −5, so A always sorts first and its counts are read at
// place 1.
TEST(TreatmentInput, CountsWhatTheListHolds) {
    struct Case {
        const char* name;
        int b;
        const char* values;
        int count;
        double mean;
    };
    // Values may share a line separated by commas. The marker before B stops the count at 3, and
    // the values past B are dropped from the count.
    const Case cases[] = {
        {"exactly B, no marker", 3, "1\r\n2\r\n3\r\n", 3, 2},
        {"B then the marker", 3, "1,2,3,-1\r\n", 3, 2},
        {"more than B: B kept", 3, "1\r\n2\r\n3\r\n10\r\n11\r\n", 3, 2},
        {"marker before B", 5, "1\r\n2\r\n3\r\n-1\r\n", 3, 2},
    };
    for (const auto& c : cases) {
        InputRun run;
        run.Prepare({TreatmentFile("A", c.b, c.values), TreatmentFile("B", 1, "-5\r\n")});
        CartesianDifference(run.state, run.services);
        EXPECT_EQ(run.state.BootstrapNumber(1), c.count) << c.name;
        EXPECT_EQ(run.state.BootstrapNumberReal(1), c.count) << c.name;
        EXPECT_EQ(run.state.BootstrapValues(3, 1), 3) << c.name;
    }
    // More than B values: the sorting mean takes B + 1 of them.
    InputRun run;
    // Three values are kept for A, but the sorting mean also uses the fourth value, 14.
    run.Prepare({TreatmentFile("A", 3, "1\r\n2\r\n3\r\n14\r\n"), TreatmentFile("B", 1, "4.5\r\n")});
    CartesianDifference(run.state, run.services);
    // (1+2+3+14)/4 = 5 puts A before B's 4.5; its three kept values alone would not.
    EXPECT_EQ(run.state.TreatmentName(1), "A");
    EXPECT_EQ(run.state.SortingMean(1), 5);
    EXPECT_EQ(run.state.BootstrapNumber(1), 3);
}

// The second run rewrites t1.txt with one value and the marker. A count of 1 and a mean of 1 show
// that values 2 to 4 from the first read were not carried over.
TEST(TreatmentInput, ShorterListNeverTakesValuesOfAnEarlierFile) {
    InputRun run;
    run.Prepare({TreatmentFile("A", 4, "1\r\n2\r\n3\r\n4\r\n"), TreatmentFile("B", 1, "0\r\n")});
    CartesianDifference(run.state, run.services);
    run.Prepare({TreatmentFile("A", 4, "1\r\n-1\r\n"), TreatmentFile("B", 1, "0\r\n")});
    CartesianDifference(run.state, run.services);
    EXPECT_EQ(run.state.BootstrapNumber(1), 1);
    EXPECT_EQ(run.state.SortingMean(1), 1);
}

TEST(TreatmentInput, Transformations) {
    InputRun run;
    // The arcsine case expects asin(√0.25) = asin(0.5) = π/6, so the values are square-rooted
    // before the arcsine; 1 maps to π/2 and 0 to 0.
    run.Prepare({TreatmentFile("A", 3, "0.25\r\n1\r\n0\r\n"), TreatmentFile("B", 1, "0\r\n")}, "1");
    CartesianDifference(run.state, run.services);
    EXPECT_DOUBLE_EQ(run.state.BootstrapValues(1, 1), std::numbers::pi / 6);
    EXPECT_EQ(run.state.BootstrapValues(2, 1),
              std::numbers::pi / 2);  // arcsine of 1 is a right angle
    EXPECT_EQ(run.state.BootstrapValues(3, 1), 0);

    InputRun logit;
    // For the logit, 0.5 maps to log(0.5/0.5) = 0 and 0.75 to log(0.75/0.25) = log 3.
    logit.Prepare({TreatmentFile("A", 2, "0.5\r\n0.75\r\n"), TreatmentFile("B", 1, "0.1\r\n")},
                  "2");
    CartesianDifference(logit.state, logit.services);
    EXPECT_EQ(logit.state.BootstrapValues(1, 1), 0);
    EXPECT_DOUBLE_EQ(logit.state.BootstrapValues(2, 1), std::log(3.0));
}

// An answer the test cannot take is asked again with the reason, the earlier answers standing;
// the test then goes on with the answer given the second time.
TEST(TreatmentInput, AnswersItCannotTakeAreAskedAgain) {
    // Each case gives a count, a transformation and the part of the reason the second asking must
    // show. A case whose transformation is the valid "1" is treated as one with a bad count.
    const struct {
        const char* count;
        const char* transformation;
        const char* reason;
    } cases[] = {
        {"1", "1", "must be 2 to 20; \"1\" was entered. Please enter it again."},
        {"21", "1", "must be 2 to 20; \"21\""},
        {"20.51", "1", "must be 2 to 20"},  // rounds to 21
        {"1e9", "1", "must be 2 to 20"},
        {"2", "abc", "must be 0, 1 or 2; \"abc\" was entered. Please enter it again."},
        // Any other number would leave the values untransformed without a word.
        {"2", "5", "must be 0, 1 or 2; \"5\""},
        {"2", "0.5 1", "must be 0, 1 or 2"},
    };
    // A refused count is asked again as dialogue 1. A refused transformation follows the count and
    // is asked again as dialogue 2, which is why the log index below differs between the two.
    for (const auto& c : cases) {
        InputRun run;
        // A count refused is followed by 2 and the arcsine; a transformation refused, by the
        // arcsine.
        const bool badCount = std::string(c.transformation) == "1";
        run.ui.Type(c.count);
        if (badCount) run.ui.Type("2");
        run.ui.Type(c.transformation);
        if (!badCount) run.ui.Type("1");
        run.ui.Pick(run.File("a.txt", TreatmentFile("A", 1, "0.25\r\n")));
        run.ui.Pick(run.File("b.txt", TreatmentFile("B", 1, "0\r\n")));
        CartesianDifference(run.state, run.services);
        EXPECT_TRUE(run.ui.AllAnswered()) << c.count << " " << c.transformation;
        const auto& again = run.ui.Log().at(badCount ? 1 : 2);
        EXPECT_NE(again.Message.find(c.reason), std::string::npos) << again.Message;
        EXPECT_EQ(run.state.TreatmentCount, 2);
        // In every case the run ends with two treatments under the arcsine. A is 0.25, so it maps
        // to π/6 and sorts ahead of B's 0.
        EXPECT_DOUBLE_EQ(run.state.BootstrapValues(1, 1), std::numbers::pi / 6);
    }
}

TEST(TreatmentInput, RefusedAnswersAndFilesNameWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(InputRun&)> prepare;
        const char* messagePart;
    };
    // A valid one-value second treatment, so each failing case fails only on its own first file or
    // answer.
    const std::string good = TreatmentFile("B", 1, "1\r\n");
    // "20.5" is taken as 20, while "20.51" above is refused as 21. The cancelled choice then shows
    // that 20 was accepted.
    const Case cases[] = {
        {"20.5 rounds to 20", [](InputRun& r) { r.ui.Type("20.5").Type("0").CancelPick(); },
         "No file was chosen for treatment 1"},  // 20 taken
        {"cancelled count", [](InputRun& r) { r.ui.Type(""); },
         "The test was cancelled at the question of the number of treatments"},
        {"cancelled transformation", [](InputRun& r) { r.ui.Type("2").Type(""); },
         "The test was cancelled at the question of the transformation"},
        {"cancelled file choice", [](InputRun& r) { r.ui.Type("2").Type("0").CancelPick(); },
         "No file was chosen for treatment 1"},
        {"missing file",
         [](InputRun& r) { r.ui.Type("2").Type("0").Pick((r.folder / "none.txt").string()); },
         "Cannot open file"},
        {"text where B belongs",
         [&](InputRun& r) {
             // The word "many" stands in field 5, where B belongs, so the message names that field
             // and the text found there.
             r.Prepare({"\"A\",1,2,3,many,\"r\",4,0.5\r\n1\r\n", good});
         },
         "field 5 (bootstrap number B, a whole number): found \"many\""},
        {"B of zero",
         [&](InputRun& r) {
             r.Prepare({TreatmentFile("A", 0, "1\r\n"), good});
         },
         "bootstrap number B is 0"},
        {"ends before B",
         [&](InputRun& r) {
             // B is 3, but the file ends after two values without a marker.
             r.Prepare({TreatmentFile("A", 3, "1\r\n2\r\n"), good});
         },
         "ends after 2 of its 3 bootstrap values"},
        {"value not a number",
         [&](InputRun& r) {
             r.Prepare({TreatmentFile("A", 2, "1\r\n2x\r\n"), good});
         },
         "field 10 (bootstrap value 2, a number): found \"2x\""},
        {"no values",
         [&](InputRun& r) {
             // The marker comes first, so no value is read at all.
             r.Prepare({TreatmentFile("A", 2, "-1\r\n"), good});
         },
         "holds no bootstrap values"},
        {"logit of 1",
         [&](InputRun& r) {
             // The logit of 1 divides by 1 − 1 = 0, and the arcsine case below takes the square
             // root of 1.5, which is above 1; both values are refused.
             r.Prepare({TreatmentFile("A", 1, "1\r\n"), good}, "2");
         },
         "the value 1 has no logit transformation"},
        {"arcsine of 1.5",
         [&](InputRun& r) {
             r.Prepare({TreatmentFile("A", 1, "1.5\r\n"), good}, "1");
         },
         "the value 1.5 has no arcsine"},
    };
    // Each case runs on a fresh InputRun, and an accepted run is reported as a failure, not
    // skipped.
    for (const auto& c : cases) {
        InputRun run;
        c.prepare(run);
        try {
            CartesianDifference(run.state, run.services);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const RunStopped& e) {
            EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// The first run succeeds and leaves t1.txt and t2.txt in place. The second run's cancelled choice
// must stop it rather than fall back on the earlier file.
TEST(TreatmentInput, ACancelledChoiceNeverReusesAnEarlierFile) {
    InputRun run;
    run.Prepare({TreatmentFile("A", 1, "1\r\n"), TreatmentFile("B", 1, "2\r\n")});
    CartesianDifference(run.state, run.services);
    run.ui.Type("2").Type("0").CancelPick();
    EXPECT_THROW(CartesianDifference(run.state, run.services), RunStopped);
}

// --- Treatments from tables: how a table takes its place among the treatments chosen, how it
// is ordered with them, and what it must give.

const char* const LongThree =
    "treatment,value,n,original,parameter\r\n"
    "Low,1,10,1.5,r\r\nLow,2,,,\r\n"
    "High,7,12,7.5,r\r\nMid,5,11,5.5,r\r\nHigh,8,12,7.5,r\r\nMid,6,11,5.5,r\r\n";

// The treatment-file version of a treatment, for comparing both ways of giving it.
std::string FileOf(const std::string& name, int n, const std::string& original,
                   const std::string& values, int b) {
    // The sample size n fills both the first size field (field 3) and field 7, so each file
    // matches one table treatment. For example, Low is n 10 with original 1.5.
    return name + ",x," + std::to_string(n) + ",y," + std::to_string(b) + ",r," +
           std::to_string(n) + "," + original + "\r\n" + values;
}

// A table chosen in the dialogue of treatment 2 takes treatments 2 to 4, the next dialogue asks
// for treatment 5, and the five are ordered by their means as five treatment files would be.
TEST(TreatmentInputTable, ATableCountsForTheTreatmentsItHolds) {
    // In the tables run, the table chosen at treatment 2 holds Low, High and Mid in first-seen
    // order, so the dialogues skip treatments 3 and 4. The files run gives those three as separate
    // files in the same order.
    for (bool reversed : {false, true}) {
        InputRun tables;
        tables.state.ReversedSort = reversed;
        const std::string table = tables.File("three.csv", LongThree);
        tables.ui.Type("5").Type("0");
        tables.ui.Pick(tables.File("a.txt", FileOf("A", 9, "4", "4\r\n4.5\r\n", 2)));
        tables.ui.Pick(table);
        tables.ui.Pick(tables.File("b.txt", FileOf("B", 9, "3", "3\r\n3\r\n", 2)));
        CartesianDifference(tables.state, tables.services);
        EXPECT_EQ(tables.FileTitles(),
                  (std::vector<std::string>{"Input treatment 1", "Input treatment 2",
                                            "Input treatment 5"}));

        InputRun files;
        files.state.ReversedSort = reversed;
        files.ui.Type("5").Type("0");
        files.ui.Pick(files.File("a.txt", FileOf("A", 9, "4", "4\r\n4.5\r\n", 2)));
        files.ui.Pick(files.File("low.txt", FileOf("Low", 10, "1.5", "1\r\n2\r\n", 2)));
        files.ui.Pick(files.File("high.txt", FileOf("High", 12, "7.5", "7\r\n8\r\n", 2)));
        files.ui.Pick(files.File("mid.txt", FileOf("Mid", 11, "5.5", "5\r\n6\r\n", 2)));
        files.ui.Pick(files.File("b.txt", FileOf("B", 9, "3", "3\r\n3\r\n", 2)));
        CartesianDifference(files.state, files.services);

        // Even the entry numbers match, so the table's treatments take entries 2 to 4 in the order
        // they first appear in the table.
        EXPECT_EQ(tables.Names(), files.Names());
        for (int t = 1; t <= 5; ++t) {
            SCOPED_TRACE(t);
            EXPECT_EQ(tables.state.SampleSize(t), files.state.SampleSize(t));
            EXPECT_EQ(tables.state.OriginalMean(t), files.state.OriginalMean(t));
            EXPECT_EQ(tables.state.BootstrapNumber(t), files.state.BootstrapNumber(t));
            EXPECT_EQ(tables.state.BootstrapNumberReal(t), files.state.BootstrapNumberReal(t));
            EXPECT_EQ(tables.state.ParameterName(t), files.state.ParameterName(t));
            EXPECT_EQ(tables.state.EntryNumber(t), files.state.EntryNumber(t));
            for (int k = 1; k <= 2; ++k)
                EXPECT_EQ(tables.state.BootstrapValues(k, t), files.state.BootstrapValues(k, t));
        }
        // High's mean of 7.5 is the largest of the five, so it sorts to place 1, or to place 5
        // when reversed, and still records the table as its file.
        const int high = reversed ? 5 : 1;
        EXPECT_EQ(tables.state.TreatmentFile(high), table);
        EXPECT_EQ(tables.state.TreatmentName(high), "High");
    }
}

TEST(TreatmentInputTable, FilesGivenAheadSuggestTheTreatmentsTheyHold) {
    InputRun run;
    // In this wide table the header row names the columns, then come rows n and original and then
    // numbered value rows. P's column is blank at row 3, and the .CSV extension in capitals is
    // still read as a table.
    const std::string wide = run.File("wide.CSV",
                                      ",P,Q\r\nn,5,6\r\noriginal,0.5,0.25\r\n"
                                      "1,0.5,0.25\r\n2,0.75,0.125\r\n3,,0.5\r\n");
    run.ui.GiveFilesAhead({wide, run.File("a.txt", FileOf("A", 9, "4", "1\r\n2\r\n", 2))});
    run.ui.Type("3").Type("0");
    CartesianDifference(run.state, run.services);
    // The suggested count of 3 comes from the two table columns plus the one file. The means A
    // 1.5, P 0.625 and Q ≈ 0.292 give the order A, P, Q.
    EXPECT_EQ(run.ui.Log()[0].Default, "3");
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"A", "P", "Q"}));
    // A column may end early; the parameter no table names is "value".
    EXPECT_EQ(run.state.BootstrapNumber(2), 2);
    EXPECT_EQ(run.state.BootstrapNumber(3), 3);
    EXPECT_EQ(run.state.ParameterName(2), "value");
    EXPECT_EQ(run.state.SampleSize(3), 6);
}

// Semicolons between the cells: numbers with a decimal comma, and the user is told so.
TEST(TreatmentInputTable, SemicolonsMeanADecimalCommaAndSaySo) {
    InputRun run;
    // The file starts with a byte-order mark and separates cells with semicolons. Tomato's mean of
    // about 0.2365 is above Pepper's of about 0.2246, so Tomato comes first.
    run.ui.Type("2").Type("0").Pick(run.File("comma.csv",
                                             "\xEF\xBB\xBF\"\";\"Tomato\";\"Pepper\"\r\n"
                                             "n;48;45\r\noriginal;0,2306;0,2255\r\n"
                                             "1;0,238425;0,229185\r\n2;0,234484;0,22\r\n"));
    CartesianDifference(run.state, run.services);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"Tomato", "Pepper"}));
    EXPECT_EQ(run.state.OriginalMean(1), 0.2306);
    EXPECT_EQ(run.state.BootstrapValues(1, 1), 0.238425);
    // Exactly one notice is expected, and it reports the decimal comma.
    ASSERT_EQ(run.ui.Notices().size(), 1u);
    EXPECT_NE(run.ui.Notices()[0].find("read with a decimal comma"), std::string::npos);
}

// A table given ahead is read to suggest the count and read again for its treatments; its
// decimal comma is told once.
TEST(TreatmentInputTable, DecimalCommaOfATableGivenAheadIsToldOnce) {
    InputRun run;
    run.ui.GiveFilesAhead(
        {run.File("comma.csv",
                  "\"\";\"Tomato\";\"Pepper\"\r\nn;48;45\r\noriginal;0,2306;0,2255\r\n"
                  "1;0,238425;0,229185\r\n2;0,234484;0,22\r\n")});
    run.ui.Type("2").Type("0");
    // The table given ahead is read both to suggest the count and for its treatments, yet only one
    // notice about the decimal comma appears.
    CartesianDifference(run.state, run.services);
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"Tomato", "Pepper"}));
    ASSERT_EQ(run.ui.Notices().size(), 1u);
    EXPECT_NE(run.ui.Notices()[0].find("read with a decimal comma"), std::string::npos);
}

TEST(TreatmentInputTable, RefusesWhatDoesNotFitTheTest) {
    struct Case {
        const char* name;
        std::string count;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    };
    const std::string a = FileOf("High", 9, "4", "1\r\n2\r\n", 2);
    // In the first case a.txt takes treatment 1, leaving 2 of the 3 places for a table that holds
    // 3. In the next two cases High is either the table's second treatment or treatment 1 from
    // a.txt. In the last case the table's High row is its row 4, after the header row and Low's
    // two rows, and a second copy of the table clashes at its row 2 with Low, treatment 1.
    const Case cases[] = {
        {"more treatments than are left",
         "3",
         {{"a.txt", a}, {"three.csv", LongThree}},
         "three.csv\" holds 3 treatments, but only 2 of the 3 treatments entered were left to "
         "choose."},
        {"a treatment file named like a treatment of the table",
         "4",
         {{"three.csv", LongThree}, {"a.txt", a}},
         "treatment \"High\" has the name of treatment 2 (from table"},
        {"a table treatment named like a treatment file",
         "4",
         {{"a.txt", a}, {"three.csv", LongThree}},
         "three.csv\", row 4, column 1: treatment \"High\" has the name of treatment 1"},
        {"the same table twice",
         "6",
         {{"three.csv", LongThree}, {"three.csv", LongThree}},
         "three.csv\", row 2, column 1: treatment \"Low\" has the name of treatment 1"},
    };
    for (const Case& c : cases) {
        InputRun run;
        run.ui.Type(c.count).Type("0");
        for (const auto& [name, content] : c.files) run.ui.Pick(run.File(name, content));
        const std::string stop = run.Stop();
        EXPECT_NE(stop.find(c.message), std::string::npos) << c.name << ": " << stop;
    }
}

// A table's values take the test's transformation as a file's do, and are checked the same way.
TEST(TreatmentInputTable, TransformsTheValuesAsATreatmentFileDoes) {
    InputRun run;
    // This long table has no parameter column and uses bare newlines. Under the logit, B's mean of
    // 0.625 sorts it ahead of A's 0.375. Place 1 value 1 is therefore B's 0.75, which maps to log
    // 3, and place 2 value 2 is A's 0.25, which maps to log(1/3).
    run.ui.Type("2").Type("2").Pick(run.File("p.csv",
                                             "treatment,value,n,original\n"
                                             "A,0.5,3,0.5\nA,0.25,,\nB,0.75,3,0.5\nB,0.5,,\n"));
    CartesianDifference(run.state, run.services);
    EXPECT_EQ(run.state.BootstrapValues(1, 1), std::log(0.75 / 0.25));
    EXPECT_EQ(run.state.BootstrapValues(2, 2), std::log(0.25 / 0.75));

    InputRun outside;
    // A's first value is 1, so the table is refused with the same logit message a treatment file
    // would get.
    outside.ui.Type("2").Type("2").Pick(outside.File(
        "q.csv", "treatment,value,n,original\nA,1,3,0.5\nA,0.25,,\nB,0.75,3,0.5\nB,0.5,,\n"));
    EXPECT_NE(outside.Stop().find("has no logit transformation"), std::string::npos);
}

}  // namespace
}  // namespace vortel
