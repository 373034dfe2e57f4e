// The program without its window's library: what needs no Qt runs as ever, and what does is
// refused, naming the library, before any file is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestFiles.h"

namespace vortel {
namespace {

namespace fs = std::filesystem;
using test::ProgramResult;
using test::RunProgram;
using test::TempFolder;

TEST(WindowLibrary, WithoutItOnlyWhatQtDrawsIsRefused) {
    const fs::path built = VORTEL_BINARY;
    if (std::getenv("VORTEL_PROGRAM") != nullptr ||
        !fs::exists(built.parent_path() / "libvortel-window.so"))
        GTEST_SKIP() << "this build of the program has no window's library";
    TempFolder folder;
    fs::create_directory(folder / "bin");
    const fs::path program = folder / "bin" / "vortel";
    fs::copy_file(built, program);
    // A library in the current folder is not the program's: it is never loaded from there.
    fs::copy_file(built.parent_path() / "libvortel-window.so", folder / "libvortel-window.so");
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    for (const char* name : {"tomato-r.txt", "pepper-r.txt"})
        fs::copy_file(test::DataFile(std::string("cartesian/") + name), folder / name);
    folder.Write("general.txt",
                 test::CrLf({"Project", "x", "days", "1", "4", "2", "5", "3", "4", "-1", "0"}));
    const std::string a = (folder / "tomato-r.txt").string(),
                      b = (folder / "pepper-r.txt").string();
    const std::vector<std::string> inputs = folder.Files();

    EXPECT_EQ(RunProgram(program, {"--help"}).status, 0);
    const std::vector<std::vector<std::string>> refused = {
        {"cartesian", "--figure", (folder / "f.png").string(), a, b},
        {"cartesian", "--means-figure", (folder / "m.png").string(), a, b},
        {"sortcount", "--kind", "general", "--chart", (folder / "c.svg").string(),
         (folder / "general.txt").string()},
        {"--screenshot", (folder / "s.png").string()},
    };
    for (const auto& args : refused) {
        const ProgramResult o = RunProgram(program, args);
        EXPECT_EQ(o.status, 1) << args[0] << " " << args[1];
        EXPECT_NE(o.err.find("libvortel-window.so"), std::string::npos) << o.err;
        EXPECT_EQ(folder.Files(), inputs) << args[0] << " " << args[1];
    }

    // The differences figure as SVG is the core's own drawing.
    const ProgramResult svg =
        RunProgram(program, {"cartesian", "--figure", (folder / "f.svg").string(), a, b});
    EXPECT_EQ(svg.status, 0) << svg.err;
    EXPECT_TRUE(fs::exists(folder / "f.svg"));
    fs::current_path(before);
}

}  // namespace
}  // namespace vortel
