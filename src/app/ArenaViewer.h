#pragma once
#include <string>

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek::app {

// The window's arena view: every shipped arena built from the content files, seen from a slowly
// circling camera, with the points a match uses marked (seeker start red, hider points blue,
// coins gold, power-up slots green, key white, portals purple).
class ArenaViewer {
public:
    struct Options {
        int level = 0;
        std::string screenshot;
        int frames = 0;
        bool hiddenWindow = false;
    };
    // Returns the process exit status.
    static int Run(const Options& options, const content::ContentLibrary& library);
};

}  // namespace hideseek::app
