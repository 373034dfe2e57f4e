// A window session in which a Cartesian paired test is followed by a sort-and-count: the test's
// sorts leave the run's group limit lower, and the later sort writes its serials in the order
// that limit gives. The expected files were written by the program as it sorted every pair's
// differences in full; the session must still write them byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "shell/mainwindow/App.h"
#include "shell/mainwindow/CommandQuestions.h"
#include "shell/mainwindow/HeadlessWindow.h"
#include "support/ScriptedDialogues.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

// 7 March 2024, 09:05:03 UTC.
constexpr std::int64_t SessionMoment = 1709802303;

// A treatment file of B = 40 values.
template <class Value>
std::string TreatmentText(const std::string& name, Value value) {
    std::string text = name + ",x,10,y,40,r,10,5\r\n";
    for (int k = 1; k <= 40; ++k) text += std::to_string(value(k)) + "\r\n";
    return text;
}

// The four treatments in entry order; the test orders them Spread-high, Tie-upper, Tie-flat,
// Spread-low. Tie-upper (9 and 10 by turns) less Tie-flat (all 9) differ by 0 or 1 only: the
// second split of that pair leaves a group empty and lowers the run's limit to two groups.
void WriteTreatments(const test::TempFolder& folder, ScriptedDialogues& ui) {
    ui.Pick(folder
                .Write("spread-high.txt",
                       TreatmentText("High", [](int k) { return 12 + 0.731 * std::sin(1.7 * k); }))
                .string());
    ui.Pick(folder.Write("tie-flat.txt", TreatmentText("Flat", [](int) { return 9; })).string());
    ui.Pick(folder
                .Write("spread-low.txt",
                       TreatmentText("Low", [](int k) { return 6 + 0.5 * std::cos(2.3 * k); }))
                .string());
    ui.Pick(folder.Write("tie-upper.txt", TreatmentText("Upper", [](int k) { return 9 + k % 2; }))
                .string());
}

// General data of six values in many copies, in an order that no sort keeps for equal values.
std::string TieRichData() {
    std::string text = "P,x,V\r\n";
    for (int k = 1; k <= 300; ++k) text += std::to_string((k * 7) % 6) + "\r\n";
    return text;
}

// The test (with its flow record), then the utility on the tie-rich file; returns the files
// the session wrote, the inputs left out, by name.
std::map<std::string, std::string> RunSession(const test::TempFolder& folder, bool test) {
    ScriptedDialogues ui;
    HeadlessWindow window;
    FixedClock clock(SessionMoment);
    App app(ui, window, clock);
    SetEditionValues(app.State());
    ui.SetCurrentFolder(folder.Path());
    std::set<std::string> inputs;
    if (test) {
        ui.Yes().Yes().No().No().Type("4").Type("0");
        WriteTreatments(folder, ui);
        ui.Type("1");
        EXPECT_TRUE(app.Run(AskAndRunCartesianTest)) << app.LastFailure();
        EXPECT_EQ(app.State().SortGroupLimit, 2);
    }
    for (const char* name :
         {"spread-high.txt", "tie-flat.txt", "spread-low.txt", "tie-upper.txt", "tie-rich.txt"})
        inputs.insert(name);
    ui.Answer(DialogueKind::YesNoCancel, Answer::Yes).No();
    ui.Pick(folder.Write("tie-rich.txt", TieRichData()).string()).Type("-1").No();
    EXPECT_TRUE(app.Run(AskAndRunSortCount)) << app.LastFailure();
    EXPECT_TRUE(ui.AllAnswered());
    app.CloseAllFiles();
    std::map<std::string, std::string> written;
    for (const auto& name : folder.Files())
        if (!inputs.count(name)) written[name] = test::ReadAll(folder / name);
    return written;
}

TEST(SessionGroupLimit, TestThenSortCountWritesWhatTheFullSortsWrote) {
    test::TempFolder folder;
    const auto written = RunSession(folder, true);
    const auto expected = test::DataFile("session");
    // Set VORTEL_UPDATE_GOLDEN=1 to rewrite the expected files from the code.
    if (std::getenv("VORTEL_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(expected);
        for (const auto& [name, text] : written)
            std::ofstream(expected / name, std::ios::binary) << text;
        return;
    }
    std::set<std::string> expectedNames;
    for (const auto& entry : std::filesystem::directory_iterator(expected))
        expectedNames.insert(entry.path().filename().string());
    std::set<std::string> writtenNames;
    for (const auto& [name, text] : written) writtenNames.insert(name);
    EXPECT_EQ(writtenNames, expectedNames);
    for (const auto& [name, text] : written) {
        if (expectedNames.count(name)) {
            EXPECT_EQ(text, test::ReadAll(expected / name)) << name << " differs";
        }
    }

    // The limit is what shows: the same file sorted in a fresh session lists its serials in
    // another order.
    test::TempFolder fresh;
    const auto alone = RunSession(fresh, false);
    bool someDiffer = false;
    for (const auto& [name, text] : alone)
        someDiffer = someDiffer || (written.count(name) && written.at(name) != text);
    EXPECT_TRUE(someDiffer);
}

}  // namespace
}  // namespace vortel
