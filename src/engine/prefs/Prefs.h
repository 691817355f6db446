#pragma once
// The preference store: the game's only saved progress.
//
// Int, float and string values under string keys, kept in <save folder>/prefs.sqlite in one
// table: prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN ('int','float','string')), value).
// Reads come from an in-memory copy loaded at open. Sets update that copy at once and are
// committed to the database by Commit(), which the frame loop calls at the end of every frame,
// so a crash or kill after that frame loses nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class PrefType { Int, Float, String };

// Whether a store's changes reach its file.
enum class SaveState {
    Saving,    // every Commit writes the changes to the file
    InMemory,  // made by OpenInMemory: nothing is meant to be saved
    ReadOnly,  // the save was read but its folder or file cannot be written: changes stay in memory
    Failing,   // the file cannot be written now (disk full, I/O error) or could not be used at all:
               // changes stay in memory; with a file every Commit tries again, and the state is
               // Saving again once one works
    Busy,      // another running game holds the save folder: nothing was read, nothing is written
};

class Prefs {
public:
    // Opens (or creates) <saveDir>/prefs.sqlite and holds the folder (SaveFolderLock) until the
    // store is destroyed. Never fails for a bad file: a file that is not a readable preference
    // database is renamed aside with a timestamp, logged, and a fresh store starts. A save that
    // cannot be written is read (ReadOnly); a folder another running game holds is not (Busy).
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& saveDir);
    // A store that lives only in memory (tests, tools).
    static std::unique_ptr<Prefs> OpenInMemory();
    // The values of a save file's bytes, read with the very checks Open makes (schema, columns,
    // integrity, each value against its type), into an in-memory store; for fuzzers and tools,
    // nothing touches the disk. A refused image gives an empty store and, in *refused, why.
    static std::unique_ptr<Prefs> FromImage(std::string_view bytes, std::string* refused = nullptr);

    virtual ~Prefs();

    // A value stored under another type reads as the default.
    virtual int32_t GetInt(std::string_view key, int32_t def = 0) const = 0;
    virtual float GetFloat(std::string_view key, float def = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def = {}) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes every pending change in one transaction. Cheap when nothing changed.
    virtual void Commit() = 0;
    // A safe point (level load, menu): folds the write-ahead log back into the database.
    virtual void Checkpoint() = 0;
    // The file behind the store; empty for an in-memory store.
    virtual std::filesystem::path Path() const = 0;

    virtual SaveState State() const = 0;
    // Why the state is neither Saving nor InMemory: one line naming the file or folder.
    virtual std::string StateReason() const = 0;
    // Changes made and not in the file (after a Commit: those it could not write). Always 0 for
    // an in-memory store.
    virtual size_t Unsaved() const = 0;
};

// The process-wide store the game reads and writes, as the original game's static preference
// API did. Install() hands it a store; with none installed an in-memory store is used.
class PlayerPrefs {
public:
    static void Install(std::unique_ptr<Prefs> store);
    static Prefs& Store();

    static int32_t GetInt(std::string_view key, int32_t def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
    static void SetInt(std::string_view key, int32_t v) { Store().SetInt(key, v); }
    static void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static void Save() { Store().Commit(); }
    // A count that goes up with every write to any store (a set, a delete) and every change of the
    // installed store: while it stays, every value read through PlayerPrefs reads as before.
    static uint64_t Changes();
};

// Where saved progress lives: the explicit folder if given (the --save-dir option), else
// $HIDESEEK_SAVE_DIR, else $XDG_DATA_HOME/hideseek, else ~/.local/share/hideseek. Creates it.
std::filesystem::path ResolveSaveFolder(const std::filesystem::path& explicitFolder = {});

}  // namespace engine
