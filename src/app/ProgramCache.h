#pragma once
#include <filesystem>
#include <string>

namespace hideseek::app {

// Links the window's shader programs, keeping each one's binary (as the OpenGL driver gives it) in
// a folder, so a later start loads it instead of compiling again. A kept file is used only when it
// was made from the same sources by the same driver; any other file, a damaged one, or a binary the
// driver refuses is compiled again from source and written over.
class ProgramCache {
public:
    // Where binaries are kept; empty (the default) keeps none.
    static void KeepOnDisk(const std::filesystem::path& folder);
    // The program of these shaders (the fragment shader's source after `fragmentPrefix`); compile and
    // link errors go to the log.
    static unsigned Link(const char* vertex, const char* fragment, const char* fragmentPrefix = nullptr);
    // Programs of the last Link calls that were loaded from a kept binary, for tests and logs.
    static int Loaded();
};

}  // namespace hideseek::app
