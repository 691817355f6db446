#pragma once
// Private to src/engine/prefs: the SQLite side of the preference store.
//
// PrefsDatabase owns three connections to <save folder>/prefs.sqlite:
//  - the writer, used only by Write() (the per-frame Commit) — WAL mode, synchronous=NORMAL,
//    auto-checkpoint off, so a commit is a few page writes into the WAL and no fsync (but see
//    kWalFramesHardLimit);
//  - a checkpointer and a "pin" reader, used only by the WAL keeper thread and by Checkpoint().
//
// Why the keeper is more than "checkpoint now and then": after a checkpoint has copied the whole
// WAL back, the next writer restarts the WAL from its beginning, and SQLite fsyncs the new WAL
// header as part of that write (even at synchronous=NORMAL; the fsync guards against a power-loss
// corruption). If the frame loop's commit were that writer, it would stall on an fsync. So:
//  - the keeper runs only on CPU time nothing else wants (SCHED_IDLE): its checkpoints, with
//    their fsyncs and the kernel's writeback of the WAL, fall into the frame loop's idle time
//    (the gap after a frame's commit at the game's 60 frames a second) or onto another core, and
//    never preempt a commit. It starts a pass only when the writer has not committed for
//    kQuietGap or runs on another core, so it does not sit in a pass inside a burst of commits;
//  - while it checkpoints, the keeper holds a read transaction (the pin), which stops any other
//    connection from restarting the WAL: the writer's commits just append;
//  - when a pass has copied the whole WAL with no commit in between, it restarts the WAL itself
//    with a one-page "priming" write. Only that write (one small fsync) holds the writer off, and
//    it falls into the gap between two frames' commits;
//  - if the writer leaves no idle time (commits back to back on the keeper's core), the keeper
//    gets no CPU and the WAL grows; at kWalFramesHardLimit the writer restarts it itself right
//    after its commit (one slow commit per kWalFramesHardLimit back-to-back frames), never
//    waiting for the keeper, which would have no CPU to finish.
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

private:
    explicit PrefsDatabase(std::filesystem::path file);

    bool OpenHelpers(std::string* error);  // checkpointer + pin connections
    void StartKeeper();
    void KeeperMain();
    enum class CycleResult {
        Done,        // the WAL was restarted, or needed nothing (or Checkpoint()/the destructor took over)
        NoQuietGap,  // the writer commits faster than a checkpoint pass takes; WAL below the hard limit
        Blocked,     // another connection (a tool) holds part of the WAL, or an error
    };
    CycleResult KeeperCycle(int residualAttempts);  // with bgMutex_ held
    void WaitForCommitOrTimeout();
    // The writer has not committed for kQuietGap, or runs on another core than the caller.
    bool WriterQuiet() const;
    // Waits until WriterQuiet (true), the deadline, or Checkpoint()/the destructor (false).
    bool WaitForQuietWriter(std::chrono::steady_clock::time_point deadline);
    void RestartFromWriter(int frames);  // the writer, past restartAtFrames_
    void WalRestarted();                 // resets the thresholds after any restart
    bool Pin();
    void Unpin();
    // PASSIVE checkpoint on the checkpointer connection; true when the whole WAL is backfilled.
    // *busy: SQLite answered SQLITE_BUSY (it met the writer mid-commit).
    bool PassiveCheckpoint(bool* walEmpty, bool* busy);
    bool Prime(sqlite3* db, Statement& begin, Statement& write, Statement& commit);

    std::filesystem::path file_;

    // ---- the writer connection: guarded by writeMutex_ ----
    std::mutex writeMutex_;
    sqlite3* db_ = nullptr;
    Statement begin_, commit_, rollback_, update_, insert_, delete_, deleteAll_;
    int walFrames_ = 0;   // set by the WAL hook during a commit
    bool ready_ = false;  // fully set up: checkpoint on close
    std::atomic<int> walFramesSeen_{0};
    std::atomic<uint64_t> writes_{0};  // successful commits (bumped under writeMutex_)
    std::atomic<int64_t> lastCommitNs_{0};  // steady clock at the end of the latest commit
    std::atomic<int> writerCore_{-1};       // the core the latest commit ran on (-1: unknown)
    std::atomic<int> restartAtFrames_{kWalFramesHardLimit};  // WAL size at which the writer restarts it

    // ---- checkpointer + pin connections: guarded by bgMutex_ (lock order: bgMutex_, writeMutex_) ----
    std::mutex bgMutex_;
    sqlite3* ckptDb_ = nullptr;
    sqlite3* pinDb_ = nullptr;
    Statement ckptBegin_, ckptPrime_, ckptCommit_, ckptRollback_;
    Statement pinBegin_, pinRead_, pinEnd_;
    bool pinned_ = false;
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
};

}  // namespace engine::prefs_detail
