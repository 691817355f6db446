#pragma once
// Private to src/engine/prefs: the SQLite side of the preference store.
//
// PrefsDatabase owns four connections to <save folder>/prefs.sqlite:
//  - the writer, used only by Write() (the per-frame Commit) — WAL mode, synchronous=NORMAL,
//    auto-checkpoint off, so a commit is a few page writes into the WAL and no fsync (but see
//    kWalFramesHardLimit);
//  - a checkpointer and two "pin" readers, used only by the WAL keeper and helper threads and by
//    Checkpoint().
//
// Why the keeper is more than "checkpoint now and then": after a checkpoint has copied the whole
// WAL back, the next writer restarts the WAL from its beginning, and SQLite fsyncs the new WAL
// header as part of that write (even at synchronous=NORMAL; the fsync guards against a power-loss
// corruption). If the frame loop's commit were that writer, it would stall on an fsync. So:
//  - the keeper runs only on CPU time nothing else wants (SCHED_IDLE): its checkpoints, with
//    their fsyncs, fall into the frame loop's idle time (the gap after a frame's commit at the
//    game's 60 frames a second) or onto another core, and never preempt a commit. It starts a pass
//    only when the writer has not committed for kQuietGap or runs on another core, so it does not
//    sit in a pass inside a burst of commits. It takes no lock the writer waits for;
//  - from its first pass until the WAL is restarted the keeper holds a read transaction (the pin),
//    which stops any other connection from restarting the WAL: the writer's commits just append.
//    The pin moves to the WAL's end by pinning a second connection before letting go of the first;
//  - when a pass has copied the whole WAL, the WAL is restarted with a one-page "priming" write
//    (one small fsync) that holds the writer off. The helper thread does it, at normal priority
//    (a thread at idle priority that another program keeps from running would hold the writer
//    off for as long), and only in the first half of the gap between two commits, so that the
//    fsync is over before the next frame's commit; later in the gap the keeper waits for the next
//    commit and copies that one frame first;
//  - every kWriteBackFrames commits the writer hands the WAL pages it wrote to the helper, which
//    starts the kernel writing them to disk (sync_file_range, which does not wait for the disk
//    but may wait for the file system's journal for milliseconds), so the fsync of the WAL at a
//    checkpoint or restart finds little left to write. The helper never preempts a commit
//    (SCHED_BATCH: it runs when the writer sleeps or its time slice ends). Commits back to back
//    leave it no time: then the writer starts the writeback itself (some 40 us per call);
//  - if the writer leaves no idle time (commits back to back on the keeper's core), the keeper
//    gets no CPU and the WAL grows; at kWalFramesHardLimit the writer restarts it itself right
//    after its commit (one slower commit per kWalFramesHardLimit back-to-back frames: three
//    fsyncs with little to write), never waiting for the keeper, which would have no CPU to finish.
// Apart from that, the writer never checkpoints, never restarts the WAL and never fsyncs. Disk
// blocks for the WAL are reserved ahead (PreallocateWal), since on ext4 an append that allocates
// blocks can stall for milliseconds behind the keeper's fsync of the same file.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs_detail {

using Value = std::variant<int32_t, float, std::string>;

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

// Pending changes: a value to upsert, or nullopt for a delete. deleteAll runs first.
struct ChangeSet {
    bool deleteAll = false;
    StringMap<std::optional<Value>> changes;
    bool Empty() const { return !deleteAll && changes.empty(); }
    void Clear() {
        deleteAll = false;
        changes.clear();
    }
};

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    bool Prepare(sqlite3* db, const char* sql);
    void Reset();
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

class PrefsDatabase {
public:
    enum class Status {
        Ok,          // opened; `values` holds the stored preferences
        NotPrefsDb,  // the file exists but is no usable preference database: move it aside
        Failed,      // could not open or set up (I/O, disk full, locked by another process...)
        ReadOnly,    // the save folder or file cannot be written: `values` holds what the file stores
                     // (nothing when there is no file), `db` is null
    };
    struct OpenResult {
        Status status = Status::Failed;
        std::unique_ptr<PrefsDatabase> db;
        std::string reason;       // why it is not Ok, for the log
        StringMap<Value> values;  // what was read (also when a later setup step Failed)
        bool valuesRead = false;
        bool readOnly = false;  // the file was opened for reading only (also with NotPrefsDb)
    };

    // A file that cannot be written (read-only folder or file, immutable, read-only file system)
    // is read without writing anything next to it, as an immutable file if SQLite cannot set up
    // its WAL index there.
    static OpenResult Open(const std::filesystem::path& file);
    // The same checks and reading as Open, on the bytes of a file, in memory: ReadOnly with the
    // values, or why it is refused. Nothing touches the disk.
    static OpenResult ReadImage(std::string_view bytes);

    ~PrefsDatabase();  // stops the keeper, checkpoints (TRUNCATE) and closes
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Writes the change set in one transaction. Returns false (nothing written) on failure,
    // with the SQLite message in *error.
    bool Write(const ChangeSet& changes, std::string* error);
    // Folds the WAL back into the database and truncates it (waits for the keeper).
    void Checkpoint();

    const std::filesystem::path& File() const { return file_; }

    // Frames in the WAL after the latest commit of the writer (for tests and the benchmark).
    int WalFrames() const { return walFramesSeen_.load(std::memory_order_relaxed); }
    // The WAL size the keeper works to stay under, in frames (pages).
    static constexpr int kWalFramesThreshold = 1000;
    // Past this the writer restarts the WAL itself after its commit.
    static constexpr int kWalFramesHardLimit = 4 * kWalFramesThreshold;
    // Past this the writer waits for a keeper pass in progress to end so that it can restart the
    // WAL (below it, it tries again at its next commit).
    static constexpr int kWalFramesEmergency = 2 * kWalFramesHardLimit;
    // Disk blocks reserved for the WAL at open and after Checkpoint() (see PreallocateWal).
    static constexpr int kWalFramesPreallocated = 2 * kWalFramesThreshold;
    // The writer has the kernel write the WAL back after this many commits.
    static constexpr int kWriteBackFrames = 16;

private:
    explicit PrefsDatabase(std::filesystem::path file);

    bool OpenHelpers(std::string* error);  // checkpointer + pin connections
    void StartKeeper();
    void KeeperMain();
    void HelperMain();
    enum class CycleResult {
        Done,        // the WAL was restarted, or needed nothing (or Checkpoint()/the destructor took over)
        NoQuietGap,  // the writer commits faster than a checkpoint pass takes; WAL below the hard limit
        Blocked,     // another connection (a tool) holds part of the WAL, or an error
    };
    CycleResult KeeperCycle(int residualAttempts);  // with bgMutex_ held
    enum class PrimeResult {
        Restarted,     // the WAL starts again from its beginning
        NotRestarted,  // the priming write appended: another connection reads the WAL
        Committed,     // the writer committed after the pass: nothing done
        TooLate,       // the gap before the writer's next commit is too short: nothing done
    };
    // The priming write, if the WAL still holds just the `frames` the pass copied and the writer is
    // in the first half of its gap between commits. On the helper thread (bgMutex_ held by the keeper).
    PrimeResult PrimeInGap(int frames);
    PrimeResult RequestPrime(int frames);  // the keeper: runs PrimeInGap on the helper, waits for it
    // Whether a priming write now would be over before the writer's next commit.
    bool InWriterGap() const;
    void WaitForCommitOrTimeout();
    // The writer has not committed for kQuietGap, or runs on another core than the caller.
    bool WriterQuiet() const;
    // Waits until WriterQuiet (true), the deadline, or Checkpoint()/the destructor/the writer's
    // restart (false).
    bool WaitForQuietWriter(std::chrono::steady_clock::time_point deadline);
    void RestartFromWriter(int frames);  // the writer, past restartAtFrames_
    void WalRestarted();                 // resets the thresholds after any restart
    // The writer, after a commit (writeMutex_ held): has the kernel write the WAL back.
    void WriteBackWal(int frames, bool backToBack);
    bool PinAtEnd();                     // pins a read transaction at the WAL's end, then releases an older pin
    void Unpin();                        // releases every pin
    // PASSIVE checkpoint on the checkpointer connection; true when the whole WAL is backfilled.
    // *busy: SQLite answered SQLITE_BUSY (it met the writer mid-commit). *frames: the WAL's frames.
    bool PassiveCheckpoint(bool* walEmpty, bool* busy, int* frames = nullptr);
    bool Prime(sqlite3* db, Statement& begin, Statement& write, Statement& commit);

    std::filesystem::path file_;

    // ---- the writer connection: guarded by writeMutex_ ----
    std::mutex writeMutex_;
    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, update_, insert_, delete_, deleteAll_;
    int walFrames_ = 0;   // the WAL's frames after the latest commit or restart of ours
    bool ready_ = false;  // fully set up: checkpoint on close
    int walFd_ = -1;      // the WAL, for WriteBackWal (-1: none)
    int walFrameBytes_ = 24 + 4096;
    int writtenBackFrames_ = 0;  // frames handed to the kernel's writeback by WriteBackWal
    std::atomic<int> walFramesSeen_{0};
    std::atomic<uint64_t> writes_{0};          // successful commits (bumped under writeMutex_)
    std::atomic<int64_t> lastCommitNs_{0};     // steady clock at the end of the latest commit
    std::atomic<int64_t> commitIntervalNs_{0};  // between the latest two commits (0: unknown)
    std::atomic<int> writerCore_{-1};          // the core the latest commit ran on (-1: unknown)
    std::atomic<int> restartAtFrames_{kWalFramesHardLimit};  // WAL size at which the writer restarts it
    std::atomic<bool> restartWanted_{false};  // the writer waits for the keeper's cycle to end to restart

    // ---- checkpointer + pin connections: guarded by bgMutex_ (lock order: bgMutex_, writeMutex_) ----
    // (The helper uses them while the keeper, holding bgMutex_, waits for it.)
    struct PinConnection {
        sqlite3* db = nullptr;
        Statement begin, read, end;
        bool pinned = false;
    };
    std::mutex bgMutex_;
    sqlite3* ckptDb_ = nullptr;
    Statement ckptBegin_, ckptPrime_, ckptCommit_, ckptRollback_;
    PinConnection pins_[2];
    int ckptFrames_ = 0;   // set by the checkpointer's WAL hook
    int userVersion_ = 0;  // rewritten unchanged by the priming write

    // ---- keeper signalling: guarded by sigMutex_ (a leaf lock) ----
    std::mutex sigMutex_;
    std::condition_variable cv_;
    bool stop_ = false;
    bool kick_ = false;
    int interrupts_ = 0;          // Checkpoint()/destructor waiting for bgMutex_
    uint64_t commitSeq_ = 0;  // bumped after a commit while the keeper listens
    std::atomic<bool> keeperListening_{false};
    std::atomic<int> kickAtFrames_{kWalFramesThreshold};  // WAL size at which a commit wakes the keeper
    std::thread keeper_;

    // ---- the helper's jobs: guarded by helperMutex_ (a leaf lock) ----
    std::mutex helperMutex_;
    std::condition_variable helperCv_;
    bool primeAsked_ = false, primeDone_ = false, helperStop_ = false;
    int primeFrames_ = 0;
    PrimeResult primeResult_ = PrimeResult::Committed;
    int64_t writeBackFrom_ = 0, writeBackTo_ = 0;  // WAL bytes to hand to the kernel's writeback (none: equal)
    std::thread helper_;
};

}  // namespace engine::prefs_detail
