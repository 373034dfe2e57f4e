/*
 * Loads the window's library with dlopen, finds its entry symbol and asks it for its table,
 * passing this build's version. The table is kept in a function-local static, so later calls
 * return it without loading again, while a call after a failure tries again. If the library cannot
 * be loaded, or its entry is missing or gives no table, RunStopped is thrown with a message naming
 * the library.
 */
#include "app/WindowLibraryLoader.h"

#ifdef VORTEL_WITH_GUI
#include <dlfcn.h>

#include <string>

#include "shell/base/RunStopped.h"

namespace vortel {

const gui::WindowLibrary& WindowLibrary() {
    static const gui::WindowLibrary* library = nullptr;
    if (library) return *library;
    const std::string needed = std::string("the window's library ") + gui::WindowLibraryFile +
                               " (beside the program, or in lib/vortel beside its bin folder), "
                               "which the window and pictures drawn with Qt need, ";
    // Found through the program's run path: beside it in the build tree, in lib/vortel beside
    // its bin folder once installed.
    void* handle = dlopen(gui::WindowLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw RunStopped(needed + "cannot be loaded: " + (why ? why : "not found"));
    }
    using Entry = const gui::WindowLibrary* (*)(int);
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, gui::WindowLibraryEntry));
    library = entry ? entry(gui::WindowLibraryVersion) : nullptr;
    if (!library) throw RunStopped(needed + "belongs to another build of vortel; reinstall vortel");
    return *library;
}

}  // namespace vortel
#endif
