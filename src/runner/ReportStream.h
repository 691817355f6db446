#pragma once
// Writes one JSON line per match (MatchReport::ToJson) to an output, flushed at once, and
// remembers a failed write (a full disk, a closed output) so that the program exits non-zero
// instead of reporting a run nobody could read.
#include <iosfwd>

#include "runner/MatchReport.h"

namespace hideseek::runner {

class ReportStream {
public:
    // `usable` false: the output is known to be gone already (a closed standard output); every
    // write then counts as failed.
    explicit ReportStream(std::ostream& out, bool usable = true);

    void Write(const MatchReport& report);
    bool failed() const { return failed_; }

private:
    std::ostream& out_;
    bool failed_;
};

}  // namespace hideseek::runner
