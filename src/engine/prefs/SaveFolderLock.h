#pragma once
// Holds a save folder for one running game at a time: an exclusive flock(2) on the folder itself,
// kept for the lifetime of the object (the store keeps it until it closes, i.e. the whole run).
// The kernel drops it when the process ends, however it ends, so a killed game leaves no stale
// lock behind. Locking the folder rather than a file in it works in a read-only folder too.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveFolderLock {
public:
    enum class Result {
        Held,      // the folder is ours until the lock is destroyed
        Busy,      // another process (or another store in this one) holds it
        Unusable,  // the folder cannot be opened or does not support locks; *error says why
    };
    // Never blocks.
    static Result Acquire(const std::filesystem::path& folder, std::unique_ptr<SaveFolderLock>* lock,
                          std::string* error);

    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
