// The preference store's per-frame cost: a "frame" sets a few values and commits.
//
//   BM_PrefsFrame         Google Benchmark's mean time of one frame (SetInt x2, SetFloat x2, Commit)
//   BM_PrefsFrameWorst    a custom run timing every Commit on its own (20,000 frames back to back,
//                         20,000 at 1 kHz, a minute at 60 fps): reports the mean, p50, p99, p99.9 and
//                         worst commit (counters *_us), how many took 1 ms or more and how many
//                         150 us or more (and of those, how many blocked, e.g. on a lock or I/O, or
//                         were preempted by the scheduler), and the largest WAL seen
//   BM_SqliteBaselineWorst the same frames through plain SQLite, never checkpointed: the floor set by
//                         this machine and disk (what is beyond it is the store's own cost)
//   BM_PrefsGet           a read (they only touch the in-memory copy)
//
// The store lives in a fresh folder under $TMPDIR (or /tmp): run it on the disk you care about.
// The whole run takes about 3 minutes; --benchmark_filter=PrefsFrameWorst/frames:20000/gap_us:0 runs one.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string tmpl = (fs::temp_directory_path() / "hideseek-bench-prefs-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A frame's worth of saved-progress updates, as the game does them.
void PlayFrame(engine::Prefs& prefs, int i) {
    prefs.SetInt("CurrentLevel", i / 1000);
    prefs.SetInt("Score", i);
    prefs.SetFloat("PlayTime", static_cast<float>(i) * (1.0f / 60.0f));
    prefs.SetFloat("Volume", 0.5f + static_cast<float>(i % 10) * 0.01f);
}

void BM_PrefsFrame(benchmark::State& state) {
    BenchDir dir;
    auto prefs = engine::Prefs::Open(dir.path());
    if (prefs->Path().empty()) {
        state.SkipWithError("no file store");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        PlayFrame(*prefs, i++);
        prefs->Commit();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsFrame)->Unit(benchmark::kMicrosecond);

// Plays `frames` frames (frame(i) sets and commits), timing each commit on its own, and reports
// the distribution as counters.
template <class Frame>
void TimeFrames(benchmark::State& state, const fs::path& wal, Frame&& frame) {
    const int frames = static_cast<int>(state.range(0));
    const auto gap = std::chrono::microseconds(state.range(1));
    std::vector<double> us;
    us.reserve(static_cast<size_t>(frames));
    uintmax_t maxWal = 0;
    int blocked = 0, preempted = 0, slowBlocked = 0, slowPreempted = 0, slow = 0;
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        rusage r0{}, r1{};
        ::getrusage(RUSAGE_THREAD, &r0);
        const double took = frame(i);
        ::getrusage(RUSAGE_THREAD, &r1);
        us.push_back(took);
        // Why a commit was slow: the thread blocked (a lock, I/O) or the scheduler preempted it.
        const bool wasBlocked = r1.ru_nvcsw > r0.ru_nvcsw;
        const bool wasPreempted = !wasBlocked && r1.ru_nivcsw > r0.ru_nivcsw;
        if (took >= 1000.0) {
            blocked += wasBlocked;
            preempted += wasPreempted;
        }
        if (took >= 150.0) {
            ++slow;
            slowBlocked += wasBlocked;
            slowPreempted += wasPreempted;
        }
        if (i % 100 == 0) {
            std::error_code ec;
            const auto size = fs::file_size(wal, ec);
            if (!ec) maxWal = std::max(maxWal, size);
        }
        if (gap.count() > 0) {
            next += gap;
            std::this_thread::sleep_until(next);
        }
    }
    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    auto pct = [&](double p) {
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
    };
    double sum = 0;
    for (double v : us) sum += v;
    state.counters["frames"] = static_cast<double>(us.size());
    state.counters["mean_us"] = sum / static_cast<double>(us.size());
    state.counters["p50_us"] = pct(0.50);
    state.counters["p99_us"] = pct(0.99);
    state.counters["p999_us"] = pct(0.999);
    state.counters["worst_us"] = sorted.back();
    state.counters["over_1ms"] =
        static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v >= 1000.0; }));
    state.counters["over_1ms_blocked"] = blocked;
    state.counters["over_1ms_preempted"] = preempted;
    state.counters["over_150us"] = slow;
    state.counters["over_150us_blocked"] = slowBlocked;
    state.counters["over_150us_preempted"] = slowPreempted;
    state.counters["max_wal_MiB"] = static_cast<double>(maxWal) / (1024.0 * 1024.0);
}

double Micros(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PrefsFrameWorst(benchmark::State& state) {
    for (auto _ : state) {
        BenchDir dir;
        auto prefs = engine::Prefs::Open(dir.path());
        if (prefs->Path().empty()) {
            state.SkipWithError("no file store");
            return;
        }
        TimeFrames(state, prefs->Path().string() + "-wal", [&](int i) {
            PlayFrame(*prefs, i);
            const auto t0 = std::chrono::steady_clock::now();
            prefs->Commit();
            return Micros(t0);
        });
    }
}

// The floor this machine and disk set: the same frames written with plain SQLite (same table,
// WAL, synchronous=NORMAL, one transaction of four UPDATEs), never checkpointed, so the WAL just
// grows. Anything the store's numbers show beyond these is the store's own cost.
void BM_SqliteBaselineWorst(benchmark::State& state) {
    for (auto _ : state) {
        BenchDir dir;
        const fs::path file = dir.path() / "baseline.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                     "INSERT INTO prefs VALUES('CurrentLevel','int',0), ('Score','int',0), ('PlayTime','float',0),"
                     "('Volume','float',0);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *begin = nullptr, *update = nullptr, *commit = nullptr;
        sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
        sqlite3_prepare_v2(db, "UPDATE prefs SET type=?2, value=?3 WHERE key=?1", -1, &update, nullptr);
        sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
        auto set = [&](const char* key, const char* type, double v) {
            sqlite3_bind_text(update, 1, key, -1, SQLITE_STATIC);
            sqlite3_bind_text(update, 2, type, -1, SQLITE_STATIC);
            sqlite3_bind_double(update, 3, v);
            sqlite3_step(update);
            sqlite3_reset(update);
        };
        TimeFrames(state, file.string() + "-wal", [&](int i) {
            const auto t0 = std::chrono::steady_clock::now();
            sqlite3_step(begin);
            sqlite3_reset(begin);
            set("CurrentLevel", "int", i / 1000);
            set("Score", "int", i);
            set("PlayTime", "float", i / 60.0);
            set("Volume", "float", 0.5 + (i % 10) * 0.01);
            sqlite3_step(commit);
            sqlite3_reset(commit);
            return Micros(t0);
        });
        sqlite3_finalize(begin);
        sqlite3_finalize(update);
        sqlite3_finalize(commit);
        sqlite3_close(db);
    }
}

// back to back: no gap ever, so the keeper must restart the WAL by force now and then;
// a frame every 1 ms (1 kHz); a minute at 60 fps, as the game runs.
void FrameArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"frames", "gap_us"})
        ->Args({20000, 0})
        ->Args({20000, 1000})
        ->Args({3600, 16667})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_PrefsFrameWorst)->Apply(FrameArgs);
BENCHMARK(BM_SqliteBaselineWorst)->Apply(FrameArgs);

void BM_PrefsGet(benchmark::State& state) {
    BenchDir dir;
    auto prefs = engine::Prefs::Open(dir.path());
    PlayFrame(*prefs, 1);
    prefs->Commit();
    for (auto _ : state) benchmark::DoNotOptimize(prefs->GetInt("Score"));
}
BENCHMARK(BM_PrefsGet);

}  // namespace

BENCHMARK_MAIN();
