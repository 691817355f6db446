// Test helper for the kill -9 test (tests/engine/prefs/PrefsKillTest.cpp).
//
//   prefs_writer <save folder> <frames> [frame gap in microseconds]
//
// Opens the store in <save folder> and plays <frames> "frames": each sets frame/<i> (int i),
// frame/<i>/f (float i + 0.5), frame/<i>/s (string "value <i>") and last (int i), then Commit()s
// and prints "committed <i>" on stdout (flushed). After the last frame it waits to be killed, so
// the store is never closed cleanly. Logs go to stderr.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/prefs/Prefs.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <save folder> <frames> [frame gap us]\n", argv[0]);
        return 2;
    }
    spdlog::set_default_logger(spdlog::stderr_color_mt("prefs_writer"));
    const int frames = std::atoi(argv[2]);
    const int gapUs = argc > 3 ? std::atoi(argv[3]) : 0;

    auto prefs = engine::Prefs::Open(argv[1]);
    if (prefs->Path().empty()) {
        std::fprintf(stderr, "prefs_writer: store is in memory only\n");
        return 3;
    }
    for (int i = 0; i < frames; ++i) {
        const std::string key = "frame/" + std::to_string(i);
        prefs->SetInt(key, i);
        prefs->SetFloat(key + "/f", static_cast<float>(i) + 0.5f);
        prefs->SetString(key + "/s", "value " + std::to_string(i));
        prefs->SetInt("last", i);
        prefs->Commit();
        std::printf("committed %d\n", i);
        std::fflush(stdout);
        if (gapUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(gapUs));
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // wait for SIGKILL
}
