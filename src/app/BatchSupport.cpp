/*
 * Writes the batch commands' messages to standard error and returns the exit code that goes with
 * each kind of message. Checks whether an input path names a file that can be read. In builds with
 * the window, it also hands drawing without a display to the window's library.
 */
#include "app/BatchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef VORTEL_WITH_GUI
#include "app/WindowLibraryLoader.h"
#endif

namespace vortel {

#ifdef VORTEL_WITH_GUI
void DrawWithoutDisplay(const std::string& command, const std::function<void()>& draw) {
    WindowLibrary().DrawWithoutDisplay(command, draw);
}
#endif

int UsageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "vortel %s: %s; see vortel --help\n", command.c_str(), message.c_str());
    return ExitUsage;
}

// A refusal prints as one line of standard error, whatever its message holds: "bad\r\ncolumn"
// prints as "bad  column".
int Refused(const std::string& command, const std::string& message) {
    std::string oneLine = message;
    for (char& c : oneLine)
        if (c == '\n' || c == '\r') c = ' ';
    std::fprintf(stderr, "vortel %s: %s\n", command.c_str(), oneLine.c_str());
    return ExitRefused;
}

// The checks run in order, and only the first problem is told. The error code is left unread,
// because any failure of fs::status gives a status that reads as not existing.
std::optional<std::string> InputFileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return "there is no such file";
    if (fs::is_directory(status)) return "it is a folder, not a file";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    // Opening the file catches what the status cannot show, such as a file without read
    // permission.
    if (!std::ifstream(path, std::ios::binary)) return "it cannot be opened for reading";
    return std::nullopt;
}

}  // namespace vortel
