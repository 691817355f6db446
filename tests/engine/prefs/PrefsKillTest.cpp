// kill -9 survival: a separate process (tests/helpers/prefs_writer) commits a frame at a time and
// reports each commit on stdout; after K reports the test SIGKILLs it and checks that every
// value committed up to the K-th report is in the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsTestUtil.h"

extern char** environ;

namespace engine::prefs_test {
namespace {

const std::string kWriter = std::string(HIDESEEK_TEST_HELPER_DIR) + "/prefs_writer";

// The writer process: spawned with its stdout on a pipe; SIGKILLed (and reaped) at the latest
// when this goes out of scope.
class Writer {
public:
    Writer(const fs::path& dir, int frames, int gapUs) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        readFd_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::vector<std::string> args = {kWriter, dir.string(), std::to_string(frames), std::to_string(gapUs)};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, kWriter.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
    }
    ~Writer() {
        Kill();
        if (readFd_ >= 0) ::close(readFd_);
    }
    bool started() const { return pid_ > 0; }

    // Reads until `lines` "committed <i>" lines have arrived (returns true), or EOF/timeout.
    bool WaitForCommits(int lines, std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (commits_ < lines) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{readFd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(readFd_, buf, sizeof buf);
            if (n <= 0) return false;  // the writer died
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] != '\n') {
                    line_ += buf[i];
                    continue;
                }
                if (line_ != "committed " + std::to_string(commits_)) {
                    ADD_FAILURE() << "unexpected line from the writer: " << line_;
                    return false;
                }
                ++commits_;
                line_.clear();
                if (commits_ == lines) return true;  // stop reading: the rest may still be in the pipe
            }
        }
        return true;
    }

    // SIGKILL and reap; returns the wait status.
    int Kill() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    int commits_ = 0;
    int status_ = 0;
    std::string line_;
};

struct KillCase {
    int killAfter;  // K: reports to wait for
    int gapUs;      // pause between frames in the writer
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << "kill after " << c.killAfter << " commits, gap " << c.gapUs << " us";
}

class PrefsKill : public ::testing::TestWithParam<KillCase> {};

TEST_P(PrefsKill, EverythingCommittedBeforeTheKillSurvives) {
    const auto [killAfter, gapUs] = GetParam();
    TempDir dir;
    {
        Writer writer(dir.path(), 1000000, gapUs);
        ASSERT_TRUE(writer.started()) << "cannot start " << kWriter;
        ASSERT_TRUE(writer.WaitForCommits(killAfter, std::chrono::seconds(120)))
            << "the writer did not report " << killAfter << " commits";
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    EXPECT_TRUE(fs::exists(dir.file().string() + "-wal")) << "killed, so the WAL is still there";

    LogCapture log;
    auto prefs = Prefs::Open(dir.path());
    ASSERT_EQ(prefs->Path(), dir.file());
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.sqlite.corrupt-").empty());
    EXPECT_TRUE(log.LinesAt("warning").empty() && log.LinesAt("error").empty());
    EXPECT_GE(prefs->GetInt("last", -1), killAfter - 1);
    int missing = 0;
    for (int i = 0; i < killAfter; ++i) {
        const std::string key = "frame/" + std::to_string(i);
        const bool ok = prefs->GetInt(key, -1) == i &&
                        prefs->GetFloat(key + "/f", -1.0f) == static_cast<float>(i) + 0.5f &&
                        prefs->GetString(key + "/s") == "value " + std::to_string(i);
        if (!ok && ++missing <= 5) ADD_FAILURE() << "frame " << i << " lost";
    }
    EXPECT_EQ(missing, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsKill,
                         ::testing::Values(KillCase{1, 0},        // right after the first commit
                                           KillCase{300, 500},    // paced frames
                                           KillCase{1200, 2000},  // paced, through the keeper's WAL restarts
                                           KillCase{4000, 0}),    // back to back, through WAL restarts
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             return "after" + std::to_string(info.param.killAfter) + "_gap" +
                                    std::to_string(info.param.gapUs) + "us";
                         });

TEST(PrefsKillThenReadOnly, ASaveLeftWithItsWalAndMadeReadOnlyIsReadWithTheWal) {
    // Killed (the last commits are only in the WAL), then the folder and its files made read-only.
    constexpr int kCommits = 40;
    TempDir dir;
    {
        Writer writer(dir.path(), kCommits, 0);
        ASSERT_TRUE(writer.started()) << "cannot start " << kWriter;
        ASSERT_TRUE(writer.WaitForCommits(kCommits, std::chrono::seconds(60)));
        writer.Kill();
    }
    const std::string wal = dir.file().string() + "-wal", shm = dir.file().string() + "-shm";
    ASSERT_GT(SizeOr0(wal), 0u);
    ReadOnlyGuard guard({dir.file(), wal, shm, dir.path()});
    if (!guard.ok()) GTEST_SKIP() << "cannot make the save read-only here";
    auto prefs = Prefs::Open(dir.path());
    EXPECT_EQ(prefs->State(), SaveState::ReadOnly);
    EXPECT_EQ(prefs->GetInt("last", -1), kCommits - 1);
    EXPECT_EQ(prefs->GetString("frame/" + std::to_string(kCommits - 1) + "/s"),
              "value " + std::to_string(kCommits - 1));
}

}  // namespace
}  // namespace engine::prefs_test
