#include "engine/prefs/PrefsDatabase.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace engine::prefs_detail {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value)";

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;  // each connection is guarded by our mutexes
constexpr int kOpenBusyMs = 1000;   // at open: wait out another process's short write
constexpr int kHelperBusyMs = 250;  // checkpointer: TRUNCATE waiting for an outside reader, at safe points only
constexpr auto kCommitWait = std::chrono::milliseconds(50);
constexpr auto kBlockedPause = std::chrono::milliseconds(250);  // an outside reader holds the WAL
// The writer counts as busy (a burst of commits) for this long after a commit: the keeper starts
// no pass then, unless it runs on another core than the writer. Well inside a 60 fps frame's gap,
// well beyond a back-to-back commit's own short stalls.
constexpr auto kQuietGap = std::chrono::milliseconds(2);
constexpr int kResidualAttempts = 8;  // passes after the bulk one, each right after a commit
constexpr int kWalHeaderBytes = 32;
constexpr int kWalFrameHeaderBytes = 24;
// A priming write is left for later when the writer has committed within this many of its latest
// intervals between commits, but is past the first half of its gap: it keeps a frame pace.
constexpr int kPaceIntervals = 4;
// A commit that starts sooner than this after the previous one ended comes back to back.
constexpr int64_t kBackToBackGapNs = 250'000;

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* msg = sqlite3_errmsg(db);
        if (msg != nullptr && text != msg) {
            text += ": ";
            text += msg;
        }
    }
    return text;
}

// Steps a statement once and resets it; returns the step's result code.
int StepOnce(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
}

bool ExecSimple(sqlite3* db, const char* sql, int* rcOut = nullptr) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rcOut != nullptr) *rcOut = rc;
    return rc == SQLITE_OK;
}

// Runs a query and hands every row to fn. Returns the final result code (SQLITE_OK when all went well).
template <class Fn>
int ForEachRow(sqlite3* db, const char* sql, Fn&& fn) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) fn(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnString(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    const int bytes = sqlite3_column_bytes(stmt, col);
    return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// The WAL hook: SQLite calls it after each commit with the number of frames in the WAL.
// (Installing any WAL hook also replaces SQLite's auto-checkpoint.)
int RecordWalFrames(void* frames, sqlite3*, const char*, int n) {
    *static_cast<int*>(frames) = n;
    return SQLITE_OK;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

const char* TypeName(const Value& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The core the calling thread runs on, or -1 where that cannot be known.
int CurrentCore() {
#if defined(__linux__)
    return ::sched_getcpu();
#else
    return -1;
#endif
}

// Makes the calling thread run only on CPU time nothing else wants (Linux SCHED_IDLE; the lowest
// nice value where that policy is refused): a thread at this priority never preempts the frame
// loop, so its work falls into the gaps between frames or onto an idle core.
void RunOnlyOnIdleTime() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param) == 0) return;
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
#endif
}

// Makes the calling thread wait for the current thread's time slice to end instead of preempting
// it when it wakes (Linux SCHED_BATCH, at the same nice value; nothing changes where refused).
void RunWithoutWakeupPreemption() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    (void)::pthread_setschedparam(::pthread_self(), SCHED_BATCH, &param);
#endif
}

// Reserves disk blocks for the WAL beyond its end (its size stays as it is, so SQLite sees no
// difference). On ext4, appending to a file whose blocks are not yet allocated while another
// thread fsyncs it (the keeper's checkpoint) can stall the append for milliseconds; appending into
// reserved blocks does not. Best effort: where fallocate is not supported nothing changes.
void PreallocateWal(const fs::path& dbFile) {
#if defined(__linux__)
    const fs::path wal = dbFile.native() + "-wal";
    const int fd = ::open(wal.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);  // SQLite holds no locks on the WAL file
    if (fd < 0) return;
    const off_t bytes =
        static_cast<off_t>(PrefsDatabase::kWalFramesPreallocated) * (kWalFrameHeaderBytes + 4096) + kWalHeaderBytes;
    (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, bytes);
    ::close(fd);
#else
    (void)dbFile;
#endif
}

// Binds ?1 = key and, with a value, ?2 = its type name and ?3 = the value; steps once, resets.
int BindAndStep(sqlite3_stmt* s, const std::string& key, const Value* value) {
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (value != nullptr) {
        sqlite3_bind_text(s, 2, TypeName(*value), -1, SQLITE_STATIC);
        if (const auto* i = std::get_if<int32_t>(value)) {
            sqlite3_bind_int64(s, 3, *i);
        } else if (const auto* f = std::get_if<float>(value)) {
            sqlite3_bind_double(s, 3, static_cast<double>(*f));  // SQLite stores NaN as NULL
        } else {
            const auto& str = std::get<std::string>(*value);
            sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    const int rc = StepOnce(s);
    sqlite3_clear_bindings(s);  // the bound buffers belong to the caller
    return rc;
}

// Steps 1-4 of opening, the same for a file opened to write and one opened only to read: what is in
// it, and every stored value. `target` and `flags` open the extra connection of the structure check.
struct ReadResult {
    PrefsDatabase::Status status = PrefsDatabase::Status::Ok;
    std::string reason;
    int rc = SQLITE_OK;
    bool havePrefs = false;
};

ReadResult Refused(std::string reason) {
    return {PrefsDatabase::Status::NotPrefsDb, std::move(reason), SQLITE_OK};
}

ReadResult Classify(sqlite3* db, int rc, const char* step) {
    return {IsCorruption(rc) ? PrefsDatabase::Status::NotPrefsDb : PrefsDatabase::Status::Failed,
            std::string(step) + ": " + ErrorText(db, rc), rc};
}

ReadResult ReadStored(sqlite3* db, const std::string& target, int flags, const fs::path& file,
                      StringMap<Value>& values) {
    ReadResult out;
    // 1. What is in it? (The first read: a damaged header fails here.) Our table, possibly with
    //    other tables a tool added next to it, is fine; no prefs table but other things, or a
    //    "prefs" that is a view or index, is someone else's file.
    bool havePrefs = false, prefsNotTable = false;
    std::vector<std::string> others;
    int rc = ForEachRow(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                    [&](sqlite3_stmt* s) {
                        const std::string type = ColumnString(s, 0), name = ColumnString(s, 1);
                        if (name == "prefs")
                            (type == "table" ? havePrefs : prefsNotTable) = true;
                        else if (type == "table")
                            others.push_back(name);
                    });
    if (rc != SQLITE_OK) return Classify(db, rc, "reading the schema");
    if (prefsNotTable) return Refused("its \"prefs\" is not a table");
    if (!havePrefs && !others.empty()) {
        std::string names;
        for (const auto& t : others) names += (names.empty() ? "" : ", ") + t;
        return Refused("no prefs table; it holds the tables " + names);
    }

    // 2. A prefs table must have the columns we read and write.
    if (havePrefs) {
        struct Col {
            std::string name, type;
            bool notNull;
            int pk;
        };
        std::vector<Col> cols;
        rc = ForEachRow(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
            cols.push_back(
                {ColumnString(s, 1), ColumnString(s, 2), sqlite3_column_int(s, 3) != 0, sqlite3_column_int(s, 5)});
        });
        if (rc != SQLITE_OK) return Classify(db, rc, "reading the prefs table's columns");
        const bool shapeOk = cols.size() == 3 && cols[0].name == "key" && EqualsNoCase(cols[0].type, "TEXT") &&
                             cols[0].pk == 1 && cols[1].name == "type" && EqualsNoCase(cols[1].type, "TEXT") &&
                             cols[1].notNull && cols[1].pk == 0 && cols[2].name == "value" && cols[2].pk == 0;
        if (!shapeOk) {
            std::string names;
            for (const auto& c : cols)
                names += (names.empty() ? "" : ", ") + c.name + (c.type.empty() ? "" : " " + c.type);
            return Refused("the prefs table has the wrong columns (" + names + ")");
        }
    }

    // 3. Structure check: a truncated or damaged file fails here (the store is small, this is quick).
    //    On a connection of its own: the pragma attaches a TEMP database to the connection it runs
    //    on, and every later BEGIN IMMEDIATE would then also open and reset that one (measurably
    //    slower commits).
    //    (An empty target: an image in memory, checked on its own connection.)
    {
        sqlite3* chk = target.empty() ? db : nullptr;
        std::string check;
        rc = chk != nullptr ? SQLITE_OK : sqlite3_open_v2(target.c_str(), &chk, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(chk, kOpenBusyMs);
            rc = ForEachRow(chk, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnString(s, 0); });
        }
        const std::string why = rc == SQLITE_OK ? std::string() : ErrorText(chk, rc);
        if (chk != db) sqlite3_close_v2(chk);
        if (rc != SQLITE_OK)
            return {IsCorruption(rc) ? PrefsDatabase::Status::NotPrefsDb : PrefsDatabase::Status::Failed,
                    "checking the file: " + why, rc};
        if (check != "ok") return Refused("damaged: " + check);
    }

    // 4. Read every stored value. Rows whose value does not fit their type are left alone (they read
    //    as the default, and a later Set or DeleteAll replaces them).
    if (havePrefs) {
        int skipped = 0;
        rc = ForEachRow(db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
            if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
                ++skipped;
                return;
            }
            std::string key = ColumnString(s, 0);
            const std::string type = ColumnString(s, 1);
            const int vt = sqlite3_column_type(s, 2);
            if (type == "int" && vt == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(s, 2);
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    values.insert_or_assign(std::move(key), Value(static_cast<int32_t>(v)));
                    return;
                }
            } else if (type == "float" && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER)) {
                values.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(s, 2))));
                return;
            } else if (type == "float" && vt == SQLITE_NULL) {
                // SQLite stores a bound NaN as NULL.
                values.insert_or_assign(std::move(key), Value(std::numeric_limits<float>::quiet_NaN()));
                return;
            } else if (type == "string" && vt == SQLITE_TEXT) {
                values.insert_or_assign(std::move(key), Value(ColumnString(s, 2)));
                return;
            }
            ++skipped;
        });
        if (rc != SQLITE_OK) return Classify(db, rc, "reading the preferences");
        if (skipped > 0)
            spdlog::warn("prefs: {}: ignored {} row(s) whose value does not match its type", file.string(), skipped);
    }
    out.havePrefs = havePrefs;
    return out;
}


// Whether the store can write next to `file`: the folder, and the file with its -wal and -shm when
// they exist. With the effective ids, so root writes where the mode bits say no (but not into an
// immutable file or onto a read-only file system).
// (Any other trouble, such as a missing folder, shows when the file is opened.)
bool CanWrite(const fs::path& file, std::string* why) {
    auto denied = [](const fs::path& p) {
        return ::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0 &&
               (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (denied(dir)) {
        *why = "the save folder " + dir.string() + " is read-only (" + std::strerror(errno) + ")";
        return false;
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path p(file.native() + suffix);
        if (denied(p)) {
            *why = p.string() + " is read-only (" + std::strerror(errno) + ")";
            return false;
        }
    }
    return true;
}

// "file:" URI of a path, for SQLite's URI parameters.
std::string FileUri(const fs::path& file) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// Reads a save that cannot be written. With no WAL next to it (a save closed cleanly) as an
// immutable file: SQLite then needs no WAL index and no locks, and creates nothing next to it.
// With a WAL (a game killed, then the save made read-only) first as usual, read-only, so the WAL's
// commits are seen; if SQLite cannot set up the WAL index there, as immutable, without them.
PrefsDatabase::OpenResult OpenReadOnly(const fs::path& file, const std::string& why, bool walExisted) {
    PrefsDatabase::OpenResult r;
    r.readOnly = true;
    r.reason = why;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        r.status = PrefsDatabase::Status::ReadOnly;
        r.valuesRead = true;
        return r;
    }
    const std::string plain = FileUri(file) + "?mode=ro";
    const std::string immutable = FileUri(file) + "?immutable=1";
    std::vector<std::string> targets{immutable};
    if (walExisted) targets.insert(targets.begin(), plain);
    ReadResult read;
    bool asImmutable = false;
    for (const std::string& target : targets) {
        asImmutable = target == immutable;
        sqlite3* db = nullptr;
        constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(target.c_str(), &db, kFlags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, kOpenBusyMs);
            r.values.clear();
            read = ReadStored(db, target, kFlags, file, r.values);
        } else {
            read = {PrefsDatabase::Status::Failed, "cannot open: " + ErrorText(db, rc), rc};
        }
        sqlite3_close_v2(db);
        if (read.status != PrefsDatabase::Status::Failed) break;
    }
    if (read.status == PrefsDatabase::Status::Ok) {
        r.status = PrefsDatabase::Status::ReadOnly;
        r.valuesRead = true;
        const auto walBytes = fs::file_size(fs::path(file.native() + "-wal"), ec);
        if (asImmutable && walExisted && !ec && walBytes > 0)
            spdlog::warn("prefs: {}: read without its write-ahead log; the last changes before a crash may be missing",
                         file.string());
        return r;
    }
    r.values.clear();
    r.status = read.status;
    r.reason = read.reason + "; " + why;
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

bool Statement::Prepare(sqlite3* db, const char* sql) {
    Reset();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
}

void Statement::Reset() {
    if (stmt_ != nullptr) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

// ---------------------------------------------------------------------------------------------

PrefsDatabase::PrefsDatabase(std::filesystem::path file) : file_(std::move(file)) {}

PrefsDatabase::OpenResult PrefsDatabase::ReadImage(std::string_view bytes) {
    OpenResult r;
    if (!bytes.empty() && (bytes.size() < 16 || std::memcmp(bytes.data(), "SQLite format 3", 16) != 0)) {
        r.status = Status::NotPrefsDb;
        r.reason = "not an SQLite database";
        return r;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK && !bytes.empty()) {
        auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
        if (copy == nullptr) {
            rc = SQLITE_NOMEM;
        } else {
            std::memcpy(copy, bytes.data(), bytes.size());
            // A WAL-mode header (file format versions 2) would send SQLite looking for a WAL that an
            // image in memory cannot have; the pages read the same in rollback mode.
            if (bytes.size() >= 20 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
            rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(bytes.size()),
                                     static_cast<sqlite3_int64>(bytes.size()),
                                     SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
        }
    }
    if (rc != SQLITE_OK) {
        r.status = Status::Failed;
        r.reason = "cannot open the image: " + ErrorText(db, rc);
    } else {
        sqlite3_extended_result_codes(db, 1);
        const ReadResult read = ReadStored(db, std::string(), 0, fs::path("(image)"), r.values);
        r.status = read.status == Status::Ok ? Status::ReadOnly : read.status;
        r.reason = read.reason;
        r.valuesRead = read.status == Status::Ok;
        if (!r.valuesRead) r.values.clear();
    }
    sqlite3_close_v2(db);
    return r;
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& file) {
    OpenResult r;
    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase(file));
    sqlite3*& db = self->db_;

    auto failWith = [&](PrefsDatabase::Status status, std::string reason) {
        r.status = status;
        r.reason = std::move(reason);
        r.db.reset();
        self.reset();  // closes the connection, so a caller may move the file
        return std::move(r);
    };
    std::string whyReadOnly;
    r.readOnly = !CanWrite(file, &whyReadOnly);

    // A non-empty file without SQLite's header is not handed to SQLite at all: opening it would
    // open (and might rewrite) a -wal/-shm lying next to it. (An empty file is an empty database.)
    std::error_code ec;
    const bool walExisted = fs::exists(fs::path(file.native() + "-wal"), ec);
    if (fs::is_regular_file(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        char magic[16] = {};
        in.read(magic, sizeof magic);
        const auto got = in.gcount();
        if (got > 0 &&
            (got < static_cast<std::streamsize>(sizeof magic) || std::memcmp(magic, "SQLite format 3", 16) != 0))
            return failWith(Status::NotPrefsDb, "not an SQLite database");
    }
    if (r.readOnly) {
        self.reset();
        return OpenReadOnly(file, whyReadOnly, walExisted);
    }

    int rc = sqlite3_open_v2(file.c_str(), &db, kOpenFlags | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(Status::Failed, "cannot open: " + ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyMs);
    // Until the file is known to be ours, closing must not fold a WAL that was already there into
    // it (nor delete that WAL). A WAL that SQLite creates now is removed again on close.
    if (walExisted) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    const ReadResult read = ReadStored(db, file.string(), kOpenFlags, file, r.values);
    if (read.status == Status::Failed) {
        // Not the file's fault (no room for the WAL index, an I/O error...): what it holds is still
        // the player's progress, so read it as a read-only save does, for a session in memory.
        self.reset();
        OpenResult ro = OpenReadOnly(file, read.reason, walExisted);
        ro.readOnly = false;
        ro.status = Status::Failed;
        ro.reason = read.reason;
        if (!ro.valuesRead) ro.values.clear();
        return ro;
    }
    if (read.status != Status::Ok) return failWith(read.status, read.reason);
    const bool havePrefs = read.havePrefs;
    r.valuesRead = true;

    // 5. Set up for writing. From here on a failure is not the file's fault (read-only folder, disk
    //    full...): the caller keeps the values read so far in memory.
    auto setupFailed = [&](int rc2, const char* step) {
        // SQLITE_READONLY: the file or folder turned out not to be writable after all.
        r.status = (rc2 & 0xff) == SQLITE_READONLY ? Status::ReadOnly : Status::Failed;
        r.reason = std::string(step) + ": " + ErrorText(db, rc2);
        self.reset();
        return std::move(r);
    };
    std::string mode;
    rc = ForEachRow(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnString(s, 0); });
    if (rc != SQLITE_OK) return setupFailed(rc, "switching to WAL mode");
    if (!EqualsNoCase(mode, "wal"))
        return failWith(Status::Failed, "could not switch to WAL mode (journal mode is " + mode + ")");
    if (!ExecSimple(db, "PRAGMA synchronous=NORMAL", &rc)) return setupFailed(rc, "PRAGMA synchronous");
    if (!havePrefs && !ExecSimple(db, kCreateTable, &rc)) return setupFailed(rc, "creating the prefs table");
    // The writer does not evaluate the table's CHECK(type IN (...)): SQLite builds a temporary
    // b-tree for that IN list in every statement that checks it (a page allocated and zeroed per
    // UPDATE, ~40% of a commit's CPU). This connection only ever writes "int", "float" or "string"
    // (TypeName); the constraint stays in the schema and holds for every other connection.
    if (!ExecSimple(db, "PRAGMA ignore_check_constraints=ON", &rc))
        return setupFailed(rc, "PRAGMA ignore_check_constraints");
    rc = ForEachRow(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { self->userVersion_ = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return setupFailed(rc, "PRAGMA user_version");
    int pageSize = 0;
    rc = ForEachRow(db, "PRAGMA page_size", [&](sqlite3_stmt* s) { pageSize = sqlite3_column_int(s, 0); });
    if (rc != SQLITE_OK) return setupFailed(rc, "PRAGMA page_size");
    if (pageSize > 0) self->walFrameBytes_ = kWalFrameHeaderBytes + pageSize;

    // No automatic checkpoints from the writer: the hook replaces SQLite's auto-checkpoint hook
    // (wal_autocheckpoint(0) first, since setting it would in turn remove our hook).
    sqlite3_wal_autocheckpoint(db, 0);
    sqlite3_wal_hook(db, &RecordWalFrames, &self->walFrames_);

    PrefsDatabase& d = *self;
    const bool prepared = d.begin_.Prepare(db, "BEGIN IMMEDIATE") && d.commit_.Prepare(db, "COMMIT") &&
                          d.rollback_.Prepare(db, "ROLLBACK") &&
                          // UPDATE, then INSERT when no row changed, rather than one upsert: an upsert statement
                          // opens a statement journal (a 64 KiB allocation and free on every commit).
                          d.update_.Prepare(db, "UPDATE prefs SET type=?2, value=?3 WHERE key=?1") &&
                          d.insert_.Prepare(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)") &&
                          d.delete_.Prepare(db, "DELETE FROM prefs WHERE key=?1") &&
                          d.deleteAll_.Prepare(db, "DELETE FROM prefs");
    if (!prepared) return setupFailed(sqlite3_errcode(db), "preparing statements");

    // Fold in whatever the last session left in the WAL, then write the new WAL's first frame
    // now (that write fsyncs the WAL header), so the first per-frame commit does not.
    {
        Statement prime;
        const std::string sql = "PRAGMA user_version=" + std::to_string(d.userVersion_);
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (!prime.Prepare(db, sql.c_str()) || !d.Prime(db, d.begin_, prime, d.commit_))
            return setupFailed(sqlite3_errcode(db), "first write");
    }
    PreallocateWal(file);
#if defined(__linux__)
    d.walFd_ = ::open((file.native() + "-wal").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
#endif

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    d.ready_ = true;
    sqlite3_busy_timeout(db, 0);  // a commit never waits: if another process holds the lock it retries next frame

    std::string helperError;
    if (!d.OpenHelpers(&helperError)) {
        spdlog::warn("prefs: {}: no background WAL checkpoints ({}); the WAL is folded back only at Checkpoint()",
                     file.string(), helperError);
    } else {
        d.StartKeeper();
    }

    r.status = Status::Ok;
    r.db = std::move(self);
    return r;
}

bool PrefsDatabase::OpenHelpers(std::string* error) {
    std::lock_guard bg(bgMutex_);
    auto open = [&](sqlite3** out) {
        const int rc = sqlite3_open_v2(file_.c_str(), out, kOpenFlags, nullptr);
        if (rc != SQLITE_OK) {
            *error = ErrorText(*out, rc);
            return false;
        }
        sqlite3_extended_result_codes(*out, 1);
        sqlite3_busy_timeout(*out, kHelperBusyMs);
        sqlite3_wal_autocheckpoint(*out, 0);
        return true;
    };
    if (!open(&ckptDb_) || !open(&pins_[0].db) || !open(&pins_[1].db)) return false;
    sqlite3_wal_hook(ckptDb_, &RecordWalFrames, &ckptFrames_);
    int rc = SQLITE_OK;
    if (!ExecSimple(ckptDb_, "PRAGMA synchronous=NORMAL",
                    &rc)) {  // the checkpoint's fsyncs follow this connection's setting
        *error = ErrorText(ckptDb_, rc);
        return false;
    }
    const std::string prime = "PRAGMA user_version=" + std::to_string(userVersion_);
    bool ok = ckptBegin_.Prepare(ckptDb_, "BEGIN IMMEDIATE") && ckptPrime_.Prepare(ckptDb_, prime.c_str()) &&
              ckptCommit_.Prepare(ckptDb_, "COMMIT") && ckptRollback_.Prepare(ckptDb_, "ROLLBACK");
    for (PinConnection& pin : pins_)
        ok = ok && pin.begin.Prepare(pin.db, "BEGIN") && pin.read.Prepare(pin.db, "SELECT 1 FROM prefs LIMIT 1") &&
             pin.end.Prepare(pin.db, "COMMIT");
    if (!ok) {
        *error = "preparing statements: " + std::string(sqlite3_errmsg(ckptDb_)) + " / " +
                 sqlite3_errmsg(pins_[0].db) + " / " + sqlite3_errmsg(pins_[1].db);
        return false;
    }
    return true;
}

void PrefsDatabase::StartKeeper() {
    try {
        helper_ = std::thread([this] { HelperMain(); });
    } catch (const std::system_error& e) {
        spdlog::debug("prefs: {}: no helper thread ({}); the keeper primes the WAL itself", file_.string(), e.what());
    }
    try {
        keeper_ = std::thread([this] { KeeperMain(); });
    } catch (const std::system_error& e) {
        spdlog::warn(
            "prefs: {}: could not start the WAL keeper thread ({}); the WAL is folded back only at Checkpoint()",
            file_.string(), e.what());
    }
}

PrefsDatabase::~PrefsDatabase() {
    if (keeper_.joinable()) {
        {
            std::lock_guard lk(sigMutex_);
            stop_ = true;
        }
        cv_.notify_all();
        keeper_.join();
    }
    if (helper_.joinable()) {
        {
            std::lock_guard lk(helperMutex_);
            helperStop_ = true;
        }
        helperCv_.notify_all();
        helper_.join();
    }
    {
        std::lock_guard bg(bgMutex_);
        Unpin();
        for (Statement* s : {&ckptBegin_, &ckptPrime_, &ckptCommit_, &ckptRollback_}) s->Reset();
        for (PinConnection& pin : pins_) {
            for (Statement* s : {&pin.begin, &pin.read, &pin.end}) s->Reset();
            if (pin.db != nullptr) sqlite3_close_v2(pin.db);
            pin.db = nullptr;
        }
        if (ckptDb_ != nullptr) sqlite3_close_v2(ckptDb_);
        ckptDb_ = nullptr;
    }
    std::lock_guard w(writeMutex_);
    if (walFd_ >= 0) ::close(walFd_);
    walFd_ = -1;
    for (Statement* s : {&begin_, &commit_, &rollback_, &update_, &insert_, &delete_, &deleteAll_}) s->Reset();
    if (db_ != nullptr) {
        // A file that never got set up (foreign or broken) is closed untouched (NO_CKPT_ON_CLOSE).
        if (ready_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        sqlite3_close_v2(db_);  // the last connection: SQLite also removes the WAL
        db_ = nullptr;
    }
}

bool PrefsDatabase::Write(const ChangeSet& changes, std::string* error) {
    int frames = 0;
    // Whether this commit follows the previous one with no time in between for another thread on
    // this core.
    const bool backToBack = NowNs() - lastCommitNs_.load(std::memory_order_relaxed) < kBackToBackGapNs;
    {
        std::lock_guard w(writeMutex_);
        if (db_ == nullptr || !begin_) {
            if (error != nullptr) *error = "database not open";
            return false;
        }
        auto fail = [&](const char* what, int rc) {
            if (error != nullptr) *error = std::string(what) + ": " + ErrorText(db_, rc);
            if (sqlite3_get_autocommit(db_) == 0) StepOnce(rollback_.get());
            return false;
        };
        int rc = StepOnce(begin_.get());
        if (rc != SQLITE_DONE) return fail("BEGIN", rc);
        if (changes.deleteAll) {
            rc = StepOnce(deleteAll_.get());
            if (rc != SQLITE_DONE) return fail("DELETE all", rc);
        }
        for (const auto& [key, value] : changes.changes) {
            if (!value) {
                rc = BindAndStep(delete_.get(), key, nullptr);
                if (rc != SQLITE_DONE) return fail("DELETE", rc);
                continue;
            }
            rc = BindAndStep(update_.get(), key, &*value);
            if (rc == SQLITE_DONE && sqlite3_changes(db_) == 0) rc = BindAndStep(insert_.get(), key, &*value);
            if (rc != SQLITE_DONE) return fail("writing a value", rc);
        }
        rc = StepOnce(commit_.get());
        if (rc != SQLITE_DONE) return fail("COMMIT", rc);
        frames = walFrames_;
        writes_.fetch_add(1, std::memory_order_release);
        walFramesSeen_.store(frames, std::memory_order_relaxed);
        writerCore_.store(CurrentCore(), std::memory_order_relaxed);
        // (Set here, under the lock, so that the helper, holding it, sees the latest commit.)
        const int64_t now = NowNs(), last = lastCommitNs_.load(std::memory_order_relaxed);
        if (last > 0) commitIntervalNs_.store(now - last, std::memory_order_relaxed);
        lastCommitNs_.store(now, std::memory_order_release);
        WriteBackWal(frames, backToBack);
    }

    // Wake the keeper when the WAL has grown past the threshold (once: until it takes the kick,
    // later commits need not wake it again), or when it waits for a commit. (At its priority the
    // wake-up never preempts this thread.)
    const bool over = frames >= kickAtFrames_.load(std::memory_order_relaxed);
    const bool listening = keeperListening_.load(std::memory_order_acquire);
    if (keeper_.joinable() && (over || listening)) {
        bool wake = listening;
        {
            std::lock_guard lk(sigMutex_);
            ++commitSeq_;
            if (over && !kick_) wake = kick_ = true;
        }
        if (wake) cv_.notify_all();
    }
    if (keeper_.joinable() && frames >= restartAtFrames_.load(std::memory_order_relaxed)) RestartFromWriter(frames);
    return true;
}

void PrefsDatabase::RestartFromWriter(int frames) {
    // The commits come back to back and the keeper had no idle time to restart the WAL: restart it
    // here, after this frame's commit (which is in the WAL already). The writer does it itself
    // rather than wait for the keeper, whose priority gives it no CPU while the frame loop runs.
    // The keeper holds bgMutex_ only inside a cycle; past kWalFramesEmergency the writer waits for
    // that cycle to end, below it tries again at its next commit.
    std::unique_lock bg(bgMutex_, std::try_to_lock);
    if (!bg.owns_lock()) {
        // Have the keeper end its cycle at its next step rather than wait for a gap that will not come.
        if (!restartWanted_.exchange(true, std::memory_order_acq_rel)) cv_.notify_all();
        if (frames < kWalFramesEmergency) return;
        bg.lock();
    }
    restartWanted_.store(false, std::memory_order_relaxed);  // the keeper's cycle, if any, is over
    std::lock_guard w(writeMutex_);
    if (db_ == nullptr || ckptDb_ == nullptr) return;
    const auto t0 = std::chrono::steady_clock::now();
    Unpin();
    bool empty = false, restarted = false;
    if (PassiveCheckpoint(&empty, nullptr)) {  // false: an outside reader holds part of the WAL
        ckptFrames_ = -1;
        restarted = empty || (Prime(ckptDb_, ckptBegin_, ckptPrime_, ckptCommit_) && ckptFrames_ == 1);
        if (ckptFrames_ > 0) walFrames_ = ckptFrames_;
    }
    spdlog::debug("prefs: {} frames in the WAL with no gap for the keeper: restarted it in the frame loop in {} us: {}",
                  frames,
                  std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count(),
                  restarted);
    if (restarted) {
        walFramesSeen_.store(walFrames_, std::memory_order_relaxed);
        writtenBackFrames_ = 0;
        WalRestarted();
    } else {
        // Someone else reads the WAL: try again once it has grown by as much again.
        restartAtFrames_.store(frames + kWalFramesHardLimit, std::memory_order_relaxed);
    }
    lastCommitNs_.store(NowNs(), std::memory_order_release);  // this was no gap for the keeper
}

void PrefsDatabase::WalRestarted() {
    restartWanted_.store(false, std::memory_order_relaxed);
    restartAtFrames_.store(kWalFramesHardLimit, std::memory_order_relaxed);
    kickAtFrames_.store(kWalFramesThreshold, std::memory_order_relaxed);
    std::lock_guard lk(sigMutex_);
    kick_ = false;  // kicks from before the restart are stale
}

bool PrefsDatabase::WriterQuiet() const {
    const int writerCore = writerCore_.load(std::memory_order_relaxed);
    if (writerCore >= 0 && writerCore != CurrentCore()) return true;  // a pass takes no time from it
    return NowNs() - lastCommitNs_.load(std::memory_order_acquire) >=
           std::chrono::duration_cast<std::chrono::nanoseconds>(kQuietGap).count();
}

bool PrefsDatabase::WaitForQuietWriter(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        {
            std::lock_guard lk(sigMutex_);
            if (stop_ || interrupts_ > 0) return false;
        }
        if (restartWanted_.load(std::memory_order_acquire)) return false;
        if (WriterQuiet()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::unique_lock lk(sigMutex_);
        cv_.wait_for(lk, kQuietGap,
                     [&] { return stop_ || interrupts_ > 0 || restartWanted_.load(std::memory_order_acquire); });
    }
}

bool PrefsDatabase::Prime(sqlite3* db, Statement& begin, Statement& write, Statement& commit) {
    // One write transaction that rewrites user_version unchanged: it writes one page, and if the
    // WAL has been fully checkpointed it is the write that restarts it (and fsyncs its header).
    int rc = StepOnce(begin.get());
    if (rc != SQLITE_DONE) return false;
    rc = StepOnce(write.get());
    if (rc == SQLITE_DONE) rc = StepOnce(commit.get());
    if (rc != SQLITE_DONE) {
        if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool PrefsDatabase::PinAtEnd() {
    // The new pin first, then the old one goes: at no moment is the WAL left without a pin.
    PinConnection& pin = pins_[0].pinned ? pins_[1] : pins_[0];
    PinConnection& old = &pin == &pins_[0] ? pins_[1] : pins_[0];
    if (StepOnce(pin.begin.get()) != SQLITE_DONE) return false;
    const int rc = StepOnce(pin.read.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        StepOnce(pin.end.get());
        return false;
    }
    pin.pinned = true;
    if (old.pinned) {
        if (StepOnce(old.end.get()) != SQLITE_DONE && sqlite3_get_autocommit(old.db) == 0)
            sqlite3_exec(old.db, "ROLLBACK", nullptr, nullptr, nullptr);
        old.pinned = false;
    }
    return true;
}

void PrefsDatabase::Unpin() {
    for (PinConnection& pin : pins_) {
        if (!pin.pinned) continue;
        if (StepOnce(pin.end.get()) != SQLITE_DONE && pin.db != nullptr && sqlite3_get_autocommit(pin.db) == 0)
            sqlite3_exec(pin.db, "ROLLBACK", nullptr, nullptr, nullptr);
        pin.pinned = false;
    }
}

bool PrefsDatabase::PassiveCheckpoint(bool* walEmpty, bool* busy, int* frames) {
    int log = -1, done = -1;
    const int rc = sqlite3_wal_checkpoint_v2(ckptDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
    if (frames != nullptr) *frames = log;
    // SQLITE_BUSY: it met the writer mid-commit (e.g. the WAL header being rewritten). Not a reader.
    if (busy != nullptr) *busy = (rc & 0xff) == SQLITE_BUSY;
    *walEmpty = rc == SQLITE_OK && log == 0;
    return rc == SQLITE_OK && log >= 0 && log == done;
}

void PrefsDatabase::WaitForCommitOrTimeout() {
    keeperListening_.store(true, std::memory_order_release);
    {
        std::unique_lock lk(sigMutex_);
        const uint64_t seq = commitSeq_;
        cv_.wait_for(lk, kCommitWait, [&] {
            return stop_ || interrupts_ > 0 || commitSeq_ != seq || restartWanted_.load(std::memory_order_acquire);
        });
    }
    keeperListening_.store(false, std::memory_order_release);
}

void PrefsDatabase::KeeperMain() {
    RunOnlyOnIdleTime();
    auto pause = std::chrono::milliseconds(0);
    bool noGapLastTime = false;
    for (;;) {
        {
            std::unique_lock lk(sigMutex_);
            if (pause.count() > 0) cv_.wait_for(lk, pause, [&] { return stop_; });  // not again at once
            cv_.wait(lk, [&] { return stop_ || (kick_ && interrupts_ == 0); });
            if (stop_) return;
            kick_ = false;
        }
        // A pass started inside a burst of commits on the writer's core would take its time from
        // the commits (and hold bgMutex_ with no CPU to finish): wait for a gap first.
        if (!WaitForQuietWriter(std::chrono::steady_clock::time_point::max())) continue;
        std::unique_lock bg(bgMutex_);
        if (!WriterQuiet()) continue;  // the writer restarted the WAL meanwhile (its next kick is at the threshold)
        const CycleResult result = KeeperCycle(noGapLastTime ? 1 : kResidualAttempts);
        if (result == CycleResult::Done) WalRestarted();
        // The writer commits faster than a pass takes: more passes now would only load the disk
        // (and slow the writer's own writes). Come back when the WAL has grown by as much again;
        // at kWalFramesHardLimit the writer restarts it itself.
        noGapLastTime = result == CycleResult::NoQuietGap;
        if (noGapLastTime) kickAtFrames_.store(WalFrames() + kWalFramesThreshold, std::memory_order_relaxed);
        pause = result == CycleResult::Blocked ? kBlockedPause : std::chrono::milliseconds(0);
    }
}

PrefsDatabase::CycleResult PrefsDatabase::KeeperCycle(int residualAttempts) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    auto us = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); };

    // 1. Pin a read transaction at the current end of the WAL: while it is held, a commit by the
    //    writer may append to the WAL but cannot restart it (that would fsync on the frame loop).
    //    Then the bulk of the work, concurrent with the writer: copy the WAL's pages back (this
    //    fsyncs the WAL, writes the pages into the database and fsyncs that).
    // (writesBefore is read before pinning: a commit not in the pinned snapshot bumps it later.)
    uint64_t writesBefore = writes_.load(std::memory_order_acquire);
    if (!PinAtEnd()) return CycleResult::Blocked;
    bool walEmpty = false, busy = false;
    int frames = 0;
    bool full = PassiveCheckpoint(&walEmpty, &busy, &frames);
    if (walEmpty) {
        Unpin();
        return CycleResult::Done;
    }
    const auto tBulk = Clock::now();

    for (int attempt = 0;; ++attempt) {
        if (full) {
            // 2. The whole WAL is copied: restart it with the priming write, unless the writer
            //    committed meanwhile or its next commit is too near.
            const auto tPrime = Clock::now();
            const PrimeResult primed = RequestPrime(frames);
            if (primed == PrimeResult::Restarted || primed == PrimeResult::NotRestarted) {
                const bool restarted = primed == PrimeResult::Restarted;
                spdlog::debug("prefs: WAL keeper: bulk {} us, {} more pass(es) {} us, restart {} us, restarted: {}",
                              us(tBulk - t0), attempt, us(tPrime - tBulk), us(Clock::now() - tPrime), restarted);
                // Not restarted: someone else reads the WAL (the pins are gone; the WAL is not all
                // copied now, so no commit of the writer restarts it).
                return restarted ? CycleResult::Done : CycleResult::Blocked;
            }
        } else if (!busy && writes_.load(std::memory_order_acquire) == writesBefore) {
            // Not all copied although the writer did not commit: an outside reader (a tool) holds
            // an old snapshot. Nothing to gain now; try again later.
            Unpin();
            spdlog::debug("prefs: WAL keeper: another connection holds part of the WAL; will retry");
            return CycleResult::Blocked;
        }
        if (attempt == residualAttempts) break;
        // 3. The writer committed meanwhile, or its next commit is near. Wait for its next commit
        //    and then for a gap (the pin stays: that commit appends), move the pin to the new end
        //    and copy the rest.
        WaitForCommitOrTimeout();
        if (!WaitForQuietWriter(Clock::now() + kCommitWait)) {
            std::lock_guard lk(sigMutex_);
            if (stop_ || interrupts_ > 0) return CycleResult::Done;  // Checkpoint() or the destructor takes over
            break;                                                   // no gap: a burst of commits
        }
        const uint64_t writesNow = writes_.load(std::memory_order_acquire);
        if (writesNow != writesBefore) {
            // (Only past a commit: a new pin on a WAL that is all copied would not stop a restart.)
            writesBefore = writesNow;
            if (!PinAtEnd()) return CycleResult::Blocked;
        }
        full = PassiveCheckpoint(&walEmpty, &busy, &frames);
    }

    // 4. The frame loop commits faster than a checkpoint pass takes: leave the WAL to grow (the
    //    writer restarts it itself at kWalFramesHardLimit). The pin stays, so that no commit
    //    restarts a WAL that the last pass copied whole.
    spdlog::debug("prefs: WAL keeper: bulk {} us, no quiet gap for the restart in {} us", us(tBulk - t0),
                  us(Clock::now() - tBulk));
    return CycleResult::NoQuietGap;
}

bool PrefsDatabase::InWriterGap() const {
    const int64_t interval = commitIntervalNs_.load(std::memory_order_relaxed);
    if (interval <= 0) return true;  // fewer than two commits: no pace to keep
    const int64_t since = NowNs() - lastCommitNs_.load(std::memory_order_acquire);
    // In the first half of the gap, or the writer keeps no pace (it missed several commits).
    return since * 2 <= interval || since >= kPaceIntervals * interval;
}

PrefsDatabase::PrimeResult PrefsDatabase::PrimeInGap(int frames) {
    std::lock_guard w(writeMutex_);
    if (walFrames_ != frames) return PrimeResult::Committed;
    if (!InWriterGap()) return PrimeResult::TooLate;
    Unpin();
    ckptFrames_ = -1;
    // ckptFrames_ != 1: it appended instead of restarting, so someone else reads the WAL.
    const bool restarted = Prime(ckptDb_, ckptBegin_, ckptPrime_, ckptCommit_) && ckptFrames_ == 1;
    if (ckptFrames_ > 0) walFrames_ = ckptFrames_;
    walFramesSeen_.store(walFrames_, std::memory_order_relaxed);
    if (restarted) writtenBackFrames_ = 0;
    return restarted ? PrimeResult::Restarted : PrimeResult::NotRestarted;
}

PrefsDatabase::PrimeResult PrefsDatabase::RequestPrime(int frames) {
    // Cheap checks first, so that the helper is not woken for nothing (the writer commits back
    // to back, or is late in its gap).
    if (walFramesSeen_.load(std::memory_order_relaxed) != frames) return PrimeResult::Committed;
    if (!InWriterGap()) return PrimeResult::TooLate;
    if (!helper_.joinable()) return PrimeInGap(frames);
    {
        std::lock_guard lk(helperMutex_);
        primeFrames_ = frames;
        primeAsked_ = true;
        primeDone_ = false;
    }
    helperCv_.notify_all();
    std::unique_lock lk(helperMutex_);
    helperCv_.wait(lk, [&] { return primeDone_; });
    return primeResult_;
}

void PrefsDatabase::HelperMain() {
    RunWithoutWakeupPreemption();
    for (;;) {
        int frames = 0;
        bool prime = false;
        int64_t from = 0, to = 0;
        {
            std::unique_lock lk(helperMutex_);
            helperCv_.wait(lk, [&] { return helperStop_ || primeAsked_ || writeBackTo_ > writeBackFrom_; });
            prime = primeAsked_;
            if (prime) {
                primeAsked_ = false;
                frames = primeFrames_;
            } else if (writeBackTo_ > writeBackFrom_) {
                from = writeBackFrom_;
                to = writeBackTo_;
                writeBackFrom_ = writeBackTo_ = 0;
            } else {
                return;  // asked to stop, nothing left to do
            }
        }
        if (prime) {
            const PrimeResult result = PrimeInGap(frames);
            {
                std::lock_guard lk(helperMutex_);
                primeResult_ = result;
                primeDone_ = true;
            }
            helperCv_.notify_all();
        } else {
#if defined(__linux__)
            // walFd_ is closed only after this thread has ended.
            (void)::sync_file_range(walFd_, from, to - from, SYNC_FILE_RANGE_WRITE);
#endif
        }
    }
}

void PrefsDatabase::WriteBackWal(int frames, bool backToBack) {
    if (walFd_ < 0) return;
    if (frames < writtenBackFrames_) writtenBackFrames_ = 0;  // restarted since
    if (frames - writtenBackFrames_ < kWriteBackFrames) return;
    // Whole pages only: the page the latest frame ends in is written again by the next commit.
    const int64_t page = 4096;
    const auto end = [&](int n) {
        return (kWalHeaderBytes + static_cast<int64_t>(n) * walFrameBytes_) / page * page;
    };
    const int64_t from = end(writtenBackFrames_), to = end(frames);
    writtenBackFrames_ = frames;
    if (to <= from) return;
    // Commits back to back leave the helper no time of its own on this core, and waking it would
    // cost the writer two context switches: hand the pages over here (some 40 us every
    // kWriteBackFrames commits). Paced commits leave it the gap.
    if (!helper_.joinable() || backToBack) {
#if defined(__linux__)
        (void)::sync_file_range(walFd_, from, to - from, SYNC_FILE_RANGE_WRITE);
#endif
        return;
    }
    {
        std::lock_guard lk(helperMutex_);
        // Not taken yet: one range over both (after a restart that includes pages written again
        // since, which does no harm).
        if (writeBackTo_ > writeBackFrom_) {
            writeBackFrom_ = std::min(writeBackFrom_, from);
            writeBackTo_ = std::max(writeBackTo_, to);
        } else {
            writeBackFrom_ = from;
            writeBackTo_ = to;
        }
    }
    helperCv_.notify_one();
}

void PrefsDatabase::Checkpoint() {
    {
        std::lock_guard lk(sigMutex_);
        ++interrupts_;
    }
    cv_.notify_all();
    std::lock_guard bg(bgMutex_);
    {
        std::lock_guard lk(sigMutex_);
        --interrupts_;
    }
    std::lock_guard w(writeMutex_);
    if (db_ == nullptr || !begin_) return;
    Unpin();
    sqlite3* db = ckptDb_ != nullptr && ckptPrime_ ? ckptDb_ : db_;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        spdlog::warn("prefs: {}: checkpoint incomplete ({}); will retry at the next safe point", file_.string(),
                     ErrorText(db, rc));
    bool ok = false;
    writtenBackFrames_ = 0;
    if (db == ckptDb_) {
        ok = Prime(ckptDb_, ckptBegin_, ckptPrime_, ckptCommit_);
        if (ok) {
            walFrames_ = ckptFrames_;
            walFramesSeen_.store(ckptFrames_, std::memory_order_relaxed);
        }
    } else {
        Statement prime;
        const std::string sql = "PRAGMA user_version=" + std::to_string(userVersion_);
        ok = prime.Prepare(db_, sql.c_str()) && Prime(db_, begin_, prime, commit_);
    }
    if (!ok) spdlog::debug("prefs: {}: priming write after checkpoint failed: {}", file_.string(), sqlite3_errmsg(db));
    PreallocateWal(file_);
    WalRestarted();
}

}  // namespace engine::prefs_detail
