/*
 * Redirects descriptor 2 to /dev/null for the first live object and restores it with the last,
 * using a count and a saved descriptor that the mutex guards.
 */
#include "plugins/spreadsheet/SilencedErrorOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace {

std::mutex silenceMutex;
int silences = 0;         // how many live
int savedErrorOutput = -1;  // the standard error while silenced; -1 when nothing was changed

}  // namespace

SilencedErrorOutput::SilencedErrorOutput() {
    const std::lock_guard lock(silenceMutex);
    if (silences++ > 0)
        return;
    // Flushed before the switch so that text buffered earlier still reaches the real output.
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0)
        return;
    savedErrorOutput = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedErrorOutput >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
        ::close(savedErrorOutput);
        // Back to -1, which tells the destructor there is nothing to restore.
        savedErrorOutput = -1;
    }
    ::close(null);
}

SilencedErrorOutput::~SilencedErrorOutput() {
    const std::lock_guard lock(silenceMutex);
    if (--silences > 0 || savedErrorOutput < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedErrorOutput, STDERR_FILENO);
    ::close(savedErrorOutput);
    savedErrorOutput = -1;
}
