/*
 * Turns the recorded frames into a text table. Report splits them into one list per part, and
 * Percentile sorts its own copy of a list for each figure, so the recorded frames stay in order.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hideseek::app {

double FrameStats::Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // With 50 values, p 95 gives ceil(47.5) = 48, the 48th smallest, at index 47. A p of 0 gives
    // rank 0, which the next line maps to the smallest value.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::string FrameStats::Report(size_t skip) const {
    // A session of no more than `skip` frames is reported whole instead of empty: 30 frames count
    // from the first, while 31 leave just the last.
    const size_t first = frames_.size() > skip ? skip : 0;
    std::vector<double> logic, scene, ui, total;
    double calls = 0.0;
    for (size_t i = first; i < frames_.size(); ++i) {
        logic.push_back(frames_[i].logic);
        scene.push_back(frames_[i].scene);
        ui.push_back(frames_[i].ui);
        total.push_back(frames_[i].total);
        calls += frames_[i].drawCalls;
    }
    const size_t n = total.size();
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "frame times over %zu frames (ms)    p50      p95      p99\n", n);
    out += line;
    const auto row = [&](const char* name, const std::vector<double>& v) {
        std::snprintf(line, sizeof line, "  %-28s %8.2f %8.2f %8.2f\n", name, Percentile(v, 50), Percentile(v, 95),
                      Percentile(v, 99));
        out += line;
    };
    row("game logic", logic);
    row("scene drawing", scene);
    row("UI drawing", ui);
    row("whole frame", total);
    std::snprintf(line, sizeof line, "  scene draw calls per frame   %8.1f\n", n ? calls / static_cast<double>(n) : 0.0);
    out += line;
    return out;
}

}  // namespace hideseek::app
