// Plays a few seconds of input into a window on an X display, as a person at the keyboard and
// mouse would: the window tests use it to press the game's buttons and move its characters.
//
//   x11_input STEP...   with DISPLAY set; each STEP is one of
//     button:CAPTION:MAPFILE:SECONDS   wait up to SECONDS for the game's UI map (--ui-map) to show
//                                      an interactable button CAPTION, then click its centre
//     key:KEYSYM:SECONDS               hold a key (an X keysym name: w, Left, Escape...)
//     drag:X:Y:DX:DY:SECONDS           press the left button at X,Y, move by DX,DY, hold, release
//     sleep:SECONDS
// Exits 0 when every step was done, 1 with a line on standard error otherwise.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, by);) parts.push_back(part);
    return parts;
}

void Move(Display* d, int x, int y) {
    XTestFakeMotionEvent(d, -1, x, y, 0);
    XFlush(d);
}

void Button(Display* d, bool down) {
    XTestFakeButtonEvent(d, 1, down ? True : False, 0);
    XFlush(d);
}

bool FindButton(const std::string& map, const std::string& caption, int& x, int& y) {
    std::ifstream in(map);
    if (!in) return false;
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("buttons")) return false;
    for (const auto& b : json["buttons"]) {
        if (b.value("caption", "") != caption || !b.value("interactable", false)) continue;
        x = static_cast<int>(b.value("x", 0.0) + b.value("width", 0.0) / 2);
        y = static_cast<int>(b.value("y", 0.0) + b.value("height", 0.0) / 2);
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "x11_input: cannot open the display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "x11_input: the display has no XTEST extension\n");
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::string> p = Split(argv[i], ':');
        const std::string& kind = p.empty() ? std::string() : p[0];
        if (kind == "sleep" && p.size() == 2) {
            Sleep(std::atof(p[1].c_str()));
        } else if (kind == "button" && p.size() == 4) {
            int x = 0, y = 0;
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::atof(p[3].c_str()));
            while (!FindButton(p[2], p[1], x, y)) {
                if (std::chrono::steady_clock::now() > until) {
                    std::fprintf(stderr, "x11_input: no button '%s' in %s\n", p[1].c_str(), p[2].c_str());
                    return 1;
                }
                Sleep(0.05);
            }
            // The first frames come before the window is mapped and takes input: settle, look again.
            Sleep(0.5);
            FindButton(p[2], p[1], x, y);
            Move(d, x, y);
            Sleep(0.2);
            Button(d, true);
            Sleep(0.15);
            Button(d, false);
        } else if (kind == "key" && p.size() == 3) {
            const KeySym sym = XStringToKeysym(p[1].c_str());
            const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
            if (code == 0) {
                std::fprintf(stderr, "x11_input: no key '%s'\n", p[1].c_str());
                return 1;
            }
            XTestFakeKeyEvent(d, code, True, 0);
            XFlush(d);
            Sleep(std::atof(p[2].c_str()));
            XTestFakeKeyEvent(d, code, False, 0);
            XFlush(d);
        } else if (kind == "drag" && p.size() == 6) {
            const int x = std::atoi(p[1].c_str()), y = std::atoi(p[2].c_str());
            const int dx = std::atoi(p[3].c_str()), dy = std::atoi(p[4].c_str());
            Move(d, x, y);
            Sleep(0.1);
            Button(d, true);
            for (int s = 1; s <= 10; ++s) {
                Move(d, x + dx * s / 10, y + dy * s / 10);
                Sleep(0.03);
            }
            Sleep(std::atof(p[5].c_str()));
            Button(d, false);
        } else {
            std::fprintf(stderr, "x11_input: cannot read the step '%s'\n", argv[i]);
            return 1;
        }
    }
    XCloseDisplay(d);
    return 0;
}
