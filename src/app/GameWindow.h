#pragma once
// The game in a window: the gameplay scene the headless runner plays, drawn in 3D with its menus,
// played with the keyboard, the mouse or touch, or by the autopilot for a watcher (--autoplay).
#include <string>

#include "runner/HeadlessRunner.h"

namespace hideseek::content {
class ContentLibrary;
}

namespace hideseek::app {

class GameWindow {
public:
    struct Options {
        std::string screenshot;  // written after `frames` frames, then the window closes
        int frames = 0;          // 0: until the window is closed
        bool hidden = false;
        int width = 1280;
        int height = 720;
        bool autoplay = false;
        // With autoplay: the route, the seed and the frame step of the headless runner (matches 0
        // plays on until the window closes); without it only `level` and `seed` are used.
        runner::RunnerOptions run;
        bool seedGiven = false;
        // When set, the buttons on screen (caption and rectangle in screen pixels) are written to
        // this JSON file whenever they change, for scripts and tests that drive the window.
        std::string uiMap;
        // False when standard output was closed at start: --autoplay then exits non-zero.
        bool stdoutOpen = true;
        // Print frame-time percentiles (logic, scene drawing, UI drawing) when the window closes.
        bool stats = false;
        // With `screenshot`: where the floor and the player's ring show in it, as JSON (ShotProbe).
        std::string shotInfo;
        int msaa = -1;  // samples per pixel of the 3D view (0: none; < 0: 4, none on software OpenGL)
    };
    // Returns the process exit status (a runner status when the autoplay stops on a fault).
    static int Run(const Options& options, const content::ContentLibrary& content);
};

}  // namespace hideseek::app
