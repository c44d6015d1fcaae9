#include "sdk/RegularFileOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

int openRegularFileForReading(const char *path, RegularFileRefusal *refusal, int *errnoValue) {
    const auto refuse = [&](RegularFileRefusal why, int error) {
        if (refusal)
            *refusal = why;
        if (errnoValue)
            *errnoValue = error;
        return -1;
    };
    if (!path || !*path)
        return refuse(RegularFileRefusal::Missing, ENOENT);
    // Said from the path first: a pipe is not even opened.
    struct stat named {};
    if (::stat(path, &named) == 0) {
        if (S_ISDIR(named.st_mode))
            return refuse(RegularFileRefusal::Folder, EISDIR);
        if (!S_ISREG(named.st_mode))
            return refuse(RegularFileRefusal::NotRegular, 0);
    }
    // Without waiting: the path may name a pipe by now.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return refuse(RegularFileRefusal::Missing, error);
        if (error == EACCES || error == EPERM)
            return refuse(RegularFileRefusal::NoPermission, error);
        return refuse(RegularFileRefusal::Unreadable, error);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (S_ISDIR(opened.st_mode))
            return refuse(RegularFileRefusal::Folder, EISDIR);
        return refuse(opened.st_mode ? RegularFileRefusal::NotRegular : RegularFileRefusal::Unreadable, error);
    }
    // A regular file is read as any other: a read waits for the disk.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (refusal)
        *refusal = RegularFileRefusal::None;
    if (errnoValue)
        *errnoValue = 0;
    return fd;
}
