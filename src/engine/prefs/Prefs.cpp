/*
 * Keeps key-value preferences in memory and commits their changes to an SQLite file in the save
 * folder. Prefs::Open locks the folder, opens the database and, where that fails, returns a store
 * without one, whose state tells why. Reads are answered from the cache; a write updates the cache
 * and queues the change in pending_, which Commit swaps into inflight_ and writes without blocking
 * readers. PlayerPrefs holds the store the whole process shares, replaced by Install and created
 * in memory on first use.
 */
#include "engine/prefs/Prefs.h"

#include <pwd.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/SaveFolderLock.h"

namespace engine {

namespace fs = std::filesystem;
using prefs_detail::ChangeSet;
using prefs_detail::PrefsDatabase;
using prefs_detail::StringMap;
using prefs_detail::Value;

namespace {

constexpr const char* kFileName = "prefs.sqlite";

// PlayerPrefs::Changes(): every store's writes and every Install count here.
std::atomic<uint64_t> gChanges{0};
// Counts calls, not differences: setting a key to the value it already has raises the number too.
// The release pairs with the acquire in PlayerPrefs::Changes().
void Changed() { gChanges.fetch_add(1, std::memory_order_release); }
// SQLite finds these side files by the database's name, so they have to move together with it.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

// The store: an in-memory copy that every read uses, the changes not yet committed, and (unless
// in-memory) the database they are committed to. All public methods are thread-safe.
// Without a database the state says why: InMemory drops the changes, the others keep them (they
// are what Unsaved() counts).
class Store final : public Prefs {
public:
    Store(std::unique_ptr<PrefsDatabase> db, StringMap<Value> values, std::unique_ptr<SaveFolderLock> lock)
        : db_(std::move(db)), lock_(std::move(lock)), cache_(std::move(values)) {}
    Store(SaveState state, std::string reason, StringMap<Value> values, std::unique_ptr<SaveFolderLock> lock)
        : lock_(std::move(lock)), cache_(std::move(values)), state_(state), reason_(std::move(reason)) {}

    ~Store() override {
        // The last try for queued changes; if this write fails they are lost with the object.
        Commit();
        db_.reset();  // stops the keeper thread, checkpoints, closes
        // Let go last, so that no other process can take the folder while the database is still
        // being closed.
        lock_.reset();
    }

    int32_t GetInt(std::string_view key, int32_t def) const override { return Get<int32_t>(key, def); }
    float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const override {
        std::lock_guard lk(cacheMutex_);
        auto it = cache_.find(key);
        if (it != cache_.end())
            if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
        // Reached for a missing key and for one that holds a number. Both paths return a copy,
        // because a view into the cache could dangle once the lock is released.
        return std::string(def);
    }

    void SetInt(std::string_view key, int32_t value) override { Set(key, Value(value)); }
    void SetFloat(std::string_view key, float value) override { Set(key, Value(value)); }
    void SetString(std::string_view key, std::string_view value) override { Set(key, Value(std::string(value))); }

    bool HasKey(std::string_view key) const override {
        std::lock_guard lk(cacheMutex_);
        return cache_.find(key) != cache_.end();
    }

    void DeleteKey(std::string_view key) override {
        std::lock_guard lk(cacheMutex_);
        if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
        // An empty optional stands for a deletion. It is queued even if the cache did not hold the
        // key.
        Queue(key, std::nullopt);
        Changed();
    }

    void DeleteAll() override {
        std::lock_guard lk(cacheMutex_);
        cache_.clear();
        // Earlier queued changes are pointless once everything goes. Later ones queue on top of
        // the flag: Set a, DeleteAll, Set b leaves deleteAll plus b, so the deletion has to be
        // applied before the changes.
        pending_.changes.clear();
        pending_.deleteAll = state_ != SaveState::InMemory;
        Changed();
    }

    // Takes cacheMutex_ only to fetch the changes and to record a changed state, not during the
    // disk write, so getters and setters carry on meanwhile.
    void Commit() override {
        std::lock_guard commitLock(commitMutex_);  // one commit at a time; guards inflight_
        {
            std::lock_guard lk(cacheMutex_);
            // Without a database the changes stay in pending_, where Unsaved() counts them.
            if (pending_.Empty() || !db_) return;
            // inflight_ is empty here because each commit clears it at the end, so new writes
            // start with an empty pending_.
            std::swap(pending_, inflight_);
        }
        std::string error;
        if (db_->Write(inflight_, &error)) {
            // State and reason need resetting only after a failure; in the usual case the second
            // lock is skipped.
            if (failures_ > 0) {
                spdlog::info("prefs: commits to {} work again (after {} failed)", db_->File().string(), failures_);
                std::lock_guard lk(cacheMutex_);
                state_ = SaveState::Saving;
                reason_.clear();
            }
            failures_ = 0;
        } else {
            // Keep the changes for the next commit. Newer changes win; a newer DeleteAll drops them.
            if (failures_ % 600 == 0)
                spdlog::error("prefs: commit to {} failed ({}); keeping {} change(s) for the next try",
                              db_->File().string(), error, inflight_.changes.size() + (inflight_.deleteAll ? 1 : 0));
            // The count also thins out the log above: the 1st, 601st and 1201st failure in a row
            // are reported.
            ++failures_;
            std::lock_guard lk(cacheMutex_);
            state_ = SaveState::Failing;
            reason_ = "cannot write " + db_->File().string() + ": " + error;
            // With a=1 and b=2 in flight and a set to 5 meanwhile, try_emplace leaves a=5 alone
            // and brings back b=2. An older deleteAll is restored with them, or the retry would
            // keep keys that should be gone.
            if (!pending_.deleteAll) {
                pending_.deleteAll = inflight_.deleteAll;
                for (auto& [key, value] : inflight_.changes) pending_.changes.try_emplace(key, std::move(value));
            }
        }
        inflight_.Clear();
    }

    void Checkpoint() override {
        // Commits first so that the checkpoint covers the changes still queued.
        Commit();
        if (db_) db_->Checkpoint();
    }

    fs::path Path() const override { return db_ ? db_->File() : fs::path(); }

    SaveState State() const override {
        std::lock_guard lk(cacheMutex_);
        return state_;
    }
    std::string StateReason() const override {
        std::lock_guard lk(cacheMutex_);
        return reason_;
    }
    // A queued DeleteAll counts as one change: DeleteAll followed by setting two keys gives 3.
    size_t Unsaved() const override {
        std::lock_guard lk(cacheMutex_);
        // A change in flight is either written by now or back in pending_ (Commit holds commitMutex_).
        return pending_.changes.size() + (pending_.deleteAll ? 1 : 0);
    }

private:
    // The stored type must match exactly, nothing is converted: after SetInt("a", 3),
    // GetFloat("a", 1.5f) returns 1.5.
    template <class T>
    T Get(std::string_view key, T def) const {
        std::lock_guard lk(cacheMutex_);
        auto it = cache_.find(key);
        if (it != cache_.end())
            if (const auto* v = std::get_if<T>(&it->second)) return *v;
        return def;
    }

    // Cache and queue change under one lock, so a commit cannot run between them and miss a value
    // that readers already see.
    void Set(std::string_view key, Value value) {
        std::lock_guard lk(cacheMutex_);
        if (auto it = cache_.find(key); it != cache_.end())
            it->second = value;
        else
            cache_.emplace(std::string(key), value);
        Queue(key, std::move(value));
        Changed();
    }

    // With cacheMutex_ held.
    void Queue(std::string_view key, std::optional<Value> value) {
        if (state_ == SaveState::InMemory) return;  // nothing to commit
        auto& changes = pending_.changes;
        // One entry per key, the latest wins: ten writes to a key between two commits reach the
        // database as one.
        if (auto it = changes.find(key); it != changes.end())
            it->second = std::move(value);
        else
            changes.emplace(std::string(key), std::move(value));
    }

    std::unique_ptr<PrefsDatabase> db_;  // null: see state_
    std::unique_ptr<SaveFolderLock> lock_;  // released after db_ is closed

    mutable std::mutex cacheMutex_;  // guards cache_, pending_, state_ and reason_
    StringMap<Value> cache_;
    ChangeSet pending_;
    SaveState state_ = SaveState::Saving;
    std::string reason_;

    std::mutex commitMutex_;  // guards inflight_ and failures_ (lock order: commitMutex_, then cacheMutex_)
    ChangeSet inflight_;
    uint64_t failures_ = 0;
};

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    // Appends to the raw string, since operator/ would add a path component instead.
    return fs::path(p.native() + suffix);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the file (and its -wal/-shm/-journal) to <file>.corrupt-<UTC stamp>[-N]. Never overwrites.
bool MoveAside(const fs::path& file, fs::path* aside, std::string* error) {
    const std::string stamp = UtcStamp();
    fs::path target;
    // Tries the plain stamp, then -2, -3 and so on. A name is free only if its side-file names are
    // free too, because rename would silently replace an existing file.
    for (int n = 1;; ++n) {
        target = WithSuffix(file, (".corrupt-" + stamp + (n == 1 ? "" : "-" + std::to_string(n))).c_str());
        bool taken = Exists(target);
        for (const char* s : kSiblings) taken = taken || Exists(WithSuffix(target, s));
        if (!taken) break;
        if (n > 1000) {
            *error = "no free name next to it";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        *error = "renaming it to " + target.string() + ": " + ec.message();
        return false;
    }
    *aside = target;
    for (const char* s : kSiblings) {
        const fs::path from = WithSuffix(file, s);
        // Side files are often absent, which is no error.
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, s), ec);
        if (ec) {
            // A stale -wal next to a fresh database would be replayed into it: do not go on.
            *error = "moved the file to " + target.string() + " but not " + from.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Builds a store without a database. The state decides whether writes are dropped or kept as
// unsaved, and a lock passed in stays held for the store's lifetime.
std::unique_ptr<Prefs> MemoryStore(SaveState state = SaveState::InMemory, std::string reason = {},
                                   StringMap<Value> values = {}, std::unique_ptr<SaveFolderLock> lock = nullptr) {
    return std::make_unique<Store>(state, std::move(reason), std::move(values), std::move(lock));
}

// Works in a fixed order: lock the folder, open the file, move an unreadable one aside and open
// again, then turn the status into a store. Once acquired, the lock is handed to whichever store
// is returned, so the folder stays reserved even in a session that cannot save.
std::unique_ptr<Prefs> OpenOrFallBack(const fs::path& saveDir) {
    const fs::path file = saveDir / kFileName;
    std::error_code ec;
    fs::create_directories(saveDir, ec);  // an error shows when the file cannot be opened

    // The folder first: a second game on it would otherwise read a save the first one is
    // changing, and the last one to write would overwrite the other's progress.
    std::unique_ptr<SaveFolderLock> lock;
    std::string lockError;
    switch (SaveFolderLock::Acquire(saveDir, &lock, &lockError)) {
        case SaveFolderLock::Result::Held:
            break;
        case SaveFolderLock::Result::Busy: {
            std::string why = "the save folder " + saveDir.string() + " is in use by another running game";
            spdlog::info("prefs: {}; nothing is read or saved", why);  // the game tells the player
            // Returns before the database is opened, so the player starts with no values and the
            // other game's file is left alone.
            return MemoryStore(SaveState::Busy, std::move(why));
        }
        case SaveFolderLock::Result::Unusable:
            // Goes on without a lock. If the folder does not even exist, the warning is left out
            // because opening the file below reports the problem.
            if (fs::is_directory(saveDir, ec))
                spdlog::warn("prefs: cannot hold the save folder {} ({}); another running game could use it too",
                             saveDir.string(), lockError);
            break;
    }

    auto r = PrefsDatabase::Open(file);
    // Only a file recognised as something else, in a place that can be written, is moved. With
    // Failed the file stays where it is, since its contents may be good.
    if (r.status == PrefsDatabase::Status::NotPrefsDb && !r.readOnly) {
        fs::path aside;
        std::string error;
        if (!MoveAside(file, &aside, &error)) {
            std::string why = file.string() + " is not a readable preference database (" + r.reason +
                              ") and could not be moved aside (" + error + ")";
            spdlog::error("prefs: {}; progress is kept in memory only this session", why);
            return MemoryStore(SaveState::Failing, std::move(why), {}, std::move(lock));
        }
        spdlog::warn(
            "prefs: {} is not a readable preference database ({}); moved it aside to {} and started a fresh store",
            file.string(), r.reason, aside.string());
        // The name is free now, so this should create a new database, but the second result can be
        // any status and goes through the same switch.
        r = PrefsDatabase::Open(file);
    }
    switch (r.status) {
        case PrefsDatabase::Status::Ok:
            return std::make_unique<Store>(std::move(r.db), std::move(r.values), std::move(lock));
        case PrefsDatabase::Status::ReadOnly:
            spdlog::info("prefs: {}: read {} value(s) from {}; progress of this session will not be saved", r.reason,
                         r.values.size(), file.string());
            // Keeps the values that were read; with no database behind it, later changes only pile
            // up as unsaved.
            return MemoryStore(SaveState::ReadOnly, std::move(r.reason), std::move(r.values), std::move(lock));
        case PrefsDatabase::Status::NotPrefsDb:  // in a folder that cannot be written: nothing to move aside
            r.reason = file.string() + " is not a readable preference database (" + r.reason + ")";
            spdlog::error("prefs: {}; starting fresh, progress of this session will not be saved", r.reason);
            return MemoryStore(SaveState::ReadOnly, std::move(r.reason), {}, std::move(lock));
        case PrefsDatabase::Status::Failed:
            break;
    }
    spdlog::error("prefs: cannot use {} ({}); progress is kept in memory only this session{}", file.string(), r.reason,
                  r.valuesRead ? " (starting from the values it holds)" : "");
    // Values count only after a complete read; otherwise the session starts empty.
    if (!r.valuesRead) r.values.clear();
    return MemoryStore(SaveState::Failing, "cannot use " + file.string() + ": " + r.reason, std::move(r.values),
                       std::move(lock));
}

// The process-wide store. Constructed after spdlog's registry, so destroyed before it: the
// store's destructor may still log.
struct Installed {
    Installed() { (void)spdlog::default_logger(); }
    std::mutex mutex;
    std::unique_ptr<Prefs> store;
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

}  // namespace

Prefs::~Prefs() = default;

// Turns exceptions into a Failing store, so callers need no handling of their own. Unwinding has
// released the folder lock by then, and the fallback store holds none.
std::unique_ptr<Prefs> Prefs::Open(const fs::path& saveDir) {
    try {
        return OpenOrFallBack(saveDir);
    } catch (const std::exception& e) {
        spdlog::error("prefs: opening the store in {} failed ({}); progress is kept in memory only this session",
                      saveDir.string(), e.what());
        return MemoryStore(SaveState::Failing, "opening the store in " + saveDir.string() + " failed: " + e.what());
    } catch (...) {
        spdlog::error("prefs: opening the store in {} failed; progress is kept in memory only this session",
                      saveDir.string());
    }
    return MemoryStore(SaveState::Failing, "opening the store in " + saveDir.string() + " failed");
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    return MemoryStore();
}

// Loads a database image into a store that is never written back. On unreadable bytes the store is
// empty and `refused`, which may be null, receives the reason; on success it is set to an empty
// string.
std::unique_ptr<Prefs> Prefs::FromImage(std::string_view bytes, std::string* refused) {
    auto r = PrefsDatabase::ReadImage(bytes);
    if (refused != nullptr) *refused = r.valuesRead ? std::string() : r.reason;
    return MemoryStore(SaveState::InMemory, {}, r.valuesRead ? std::move(r.values) : StringMap<Value>{});
}

// Readers of Changes() see the swap as a change and know to read again. Installing null is
// allowed: the next Store() call creates an in-memory store.
void PlayerPrefs::Install(std::unique_ptr<Prefs> store) {
    auto& in = TheInstalled();
    std::unique_lock lk(in.mutex);
    std::swap(in.store, store);
    Changed();
    lk.unlock();
    store.reset();  // the previous store commits and closes outside the lock
}

// The reference is valid only until the next Install, which destroys the store it refers to, so
// fetch it anew instead of keeping it.
Prefs& PlayerPrefs::Store() {
    auto& in = TheInstalled();
    std::lock_guard lk(in.mutex);
    if (!in.store) {
        in.store = Prefs::OpenInMemory();
        Changed();
    }
    return *in.store;
}

uint64_t PlayerPrefs::Changes() { return gChanges.load(std::memory_order_acquire); }

// The first match wins: the explicit folder, HIDESEEK_SAVE_DIR as given, an absolute
// XDG_DATA_HOME, then the home directory. With only HOME=/home/player set, the result is
// /home/player/.local/share/hideseek.
fs::path ResolveSaveFolder(const fs::path& explicitFolder) {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        // An unset variable and an empty one look the same to the checks below.
        return v != nullptr ? std::string(v) : std::string();
    };
    fs::path folder;
    if (!explicitFolder.empty()) {
        folder = explicitFolder;
    } else if (auto dir = env("HIDESEEK_SAVE_DIR"); !dir.empty()) {
        folder = dir;
    } else if (auto xdg = env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
        folder = fs::path(xdg) / "hideseek";  // a relative XDG_DATA_HOME is to be ignored (XDG base directory rules)
    } else {
        std::string home = env("HOME");
        if (home.empty()) {  // no $HOME: the account's home directory
            passwd pw{};
            passwd* found = nullptr;
            // getpwuid_r stores the strings in this buffer, so pw_dir has to be copied into home
            // before the block ends. An entry that does not fit makes the call fail and leaves
            // home empty.
            std::vector<char> buf(16384);
            if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
                found->pw_dir != nullptr)
                home = found->pw_dir;
        }
        if (home.empty())
            spdlog::warn("prefs: neither $HOME nor a home directory is known; saving under the current folder");
        folder = fs::path(home.empty() ? "." : home) / ".local" / "share" / "hideseek";
    }
    // A failure is only logged; the folder is returned anyway, and Prefs::Open then falls back if
    // it cannot use it.
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) spdlog::error("prefs: cannot create the save folder {}: {}", folder.string(), ec.message());
    return folder;
}

}  // namespace engine
