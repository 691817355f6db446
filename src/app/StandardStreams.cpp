#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

namespace hideseek::app {

bool GuardStandardStreams() {
    bool stdoutOpen = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        if (fd == STDOUT_FILENO) stdoutOpen = false;
        // The lowest free number is this one, as every lower one is open by now.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    return stdoutOpen;
}

}  // namespace hideseek::app
