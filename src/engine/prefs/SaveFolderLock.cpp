/*
 * Opens the folder, takes a non-blocking exclusive flock on that descriptor and hands it to a
 * SaveFolderLock, whose destructor closes it.
 */
#include "engine/prefs/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

SaveFolderLock::Result SaveFolderLock::Acquire(const std::filesystem::path& folder,
                                               std::unique_ptr<SaveFolderLock>* lock, std::string* error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot open the folder: " + std::string(std::strerror(errno));
        return Result::Unusable;
    }
    int rc;
    // A signal can interrupt flock, so EINTR retries; any other failure ends the loop.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        // Busy leaves *error untouched.
        if (err == EWOULDBLOCK) return Result::Busy;
        *error = "cannot lock the folder: " + std::string(std::strerror(err));
        return Result::Unusable;
    }
    lock->reset(new SaveFolderLock(fd));
    return Result::Held;
}

SaveFolderLock::~SaveFolderLock() {
    ::close(fd_);  // releases the flock
}

}  // namespace engine
