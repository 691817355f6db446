/*
 * Writes reports until one fails, then ignores the rest.
 */
#include "runner/ReportStream.h"

#include <ostream>

#include <spdlog/spdlog.h>

namespace hideseek::runner {

ReportStream::ReportStream(std::ostream& out, bool usable) : out_(out), failed_(!usable) {}

void ReportStream::Write(const MatchReport& report) {
    if (failed_) return;
    // Flushed here so that a failed write shows in the check just below.
    out_ << report.ToJson() << '\n' << std::flush;
    if (out_.fail()) {
        failed_ = true;
        spdlog::error("the report of match {} could not be written to its output", report.match);
    }
}

}  // namespace hideseek::runner
