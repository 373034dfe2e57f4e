// The table of hostile inputs (tests/data/hostile/cases.tsv) through the batch commands, native or
// node's (scripts/test-wasm.sh runs this program on node): each row meant for them is refused with
// its message, and the folder its files were copied to is left exactly as it was. The same table
// drives node, the page, R and Python.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/mainwindow/App.h"
#include "shell/mainwindow/CommandQuestions.h"
#include "shell/mainwindow/HeadlessWindow.h"
#include "support/RunProgram.h"
#include "support/ScriptedDialogues.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

namespace fs = std::filesystem;

const fs::path Hostile = fs::path(VORTEL_TEST_DATA) / "hostile";

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by))
        if (by == '\t' || !part.empty()) parts.push_back(part);
    if (by == '\t' && !text.empty() && text.back() == '\t') parts.emplace_back();
    return parts;
}

struct Case {
    std::string name, command, files, options, message, where;
};

std::vector<Case> Cases() {
    std::ifstream in(Hostile / "cases.tsv");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.rfind("case\tcommand\tfiles\toptions\tmessage\twhere", 0), 0u);
    std::vector<Case> cases;
    while (std::getline(in, line)) {
        const auto f = Split(line, '\t');
        if (f.size() < 6) continue;
        cases.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }
    return cases;
}

bool For(const Case& c, const std::string& frontEnd) {
    if (c.where == "all") return true;
    for (const std::string& w : Split(c.where, ',')) {
        if (w == frontEnd) return true;
    }
    return false;
}

std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::directory_iterator(folder))
        entries[e.path().filename().string()] = test::ReadAll(e.path());
    return entries;
}

// The batch command, or node when the commands run as WebAssembly (scripts/test-wasm.sh).
std::string FrontEnd() {
    const char* program = std::getenv("VORTEL_PROGRAM");
    return program && std::string(program).find("node") != std::string::npos ? "node" : "batch";
}

TEST(HostileInput, EveryBatchRowIsRefusedWithItsMessageAndNothingWritten) {
    int rows = 0;
    for (const Case& c : Cases()) {
        if (!For(c, FrontEnd())) continue;
        SCOPED_TRACE(c.name);
        ++rows;
        test::TempFolder folder;
        std::vector<std::string> args = {c.command};
        for (const std::string& o : Split(c.options, ' ')) args.push_back(o);
        for (const std::string& f : Split(c.files, ' ')) {
            fs::copy_file(Hostile / f, folder / f);
            args.push_back((folder / f).string());
        }
        const auto before = FilesIn(folder.Path());
        const test::ProgramResult r = test::RunVortel(args);
        // 1 for a refused input, 2 for a command line the batch command refuses before reading.
        EXPECT_TRUE(r.status == 1 || r.status == 2) << r.status << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << "no \"" << c.message << "\" in " << r.err;
        EXPECT_EQ(FilesIn(folder.Path()), before);
    }
    EXPECT_GT(rows, 0);
}

// The window's and the terminal's commands (one App, their questions answered from a script, as
// the window's dialogues and the terminal's prompts answer them): the row's files chosen one at
// a time, the command refused with the row's message and nothing written.
TEST(HostileInput, EveryWindowAndTerminalRowIsRefusedWithItsMessageAndNothingWritten) {
    for (const Case& c : Cases()) {
        if (!For(c, "window") && !For(c, "terminal")) continue;
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        std::vector<std::string> files;
        for (const std::string& f : Split(c.files, ' ')) {
            fs::copy_file(Hostile / f, folder / f);
            files.push_back((folder / f).string());
        }
        const auto before = FilesIn(folder.Path());
        ScriptedDialogues ui;
        HeadlessWindow window;
        FixedClock clock;
        App app(ui, window, clock);
        bool ran = false;
        if (c.command == "cartesian") {
            // Neither detail information nor a flow record; the count (a table counts for each
            // of its treatments, two in this table's rows), no transformation, the files.
            const bool table = files.size() == 1 && files[0].ends_with(".csv");
            ui.No().No().Type(table ? "2" : std::to_string(files.size())).Type("0");
            for (const std::string& f : files) ui.Pick(f);
            ran = app.Run(AskAndRunCartesianTest);
        } else {
            // Bootstrap results, without serial numbers.
            ui.Answer(DialogueKind::YesNoCancel, Answer::No).No().Pick(files.at(0)).Type("-1");
            ran = app.Run(AskAndRunSortCount);
        }
        EXPECT_FALSE(ran);
        EXPECT_NE(app.LastFailure().find(c.message), std::string::npos)
            << "no \"" << c.message << "\" in " << app.LastFailure();
        EXPECT_EQ(FilesIn(folder.Path()), before);
    }
}

}  // namespace
}  // namespace vortel
