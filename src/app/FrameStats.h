#pragma once
// Frame times of a window session, split into game logic, scene drawing and UI drawing, and the
// percentiles printed when the window closes (--stats).
#include <string>
#include <vector>

namespace hideseek::app {

class FrameStats {
public:
    struct Frame {
        double logic = 0.0, scene = 0.0, ui = 0.0, total = 0.0;  // milliseconds
        int drawCalls = 0;
    };
    void Add(const Frame& frame) { frames_.push_back(frame); }
    size_t count() const { return frames_.size(); }

    // The p-th percentile (0-100) of `values` by nearest rank; 0 for an empty list.
    static double Percentile(std::vector<double> values, double p);
    // Lines for the terminal: p50 / p95 / p99 of each part and of the whole frame, draw calls.
    // The first `skip` frames (start-up, first uploads) are left out.
    std::string Report(size_t skip = 30) const;

private:
    std::vector<Frame> frames_;
};

}  // namespace hideseek::app
