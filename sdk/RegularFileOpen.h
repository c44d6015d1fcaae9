#pragma once
// A file opened to be read, by the program and by every plug-in module: only a regular file (a
// symbolic link to one included) is opened. A named pipe opened for reading waits for a writer and
// a device may never end, so the path is opened without waiting and what it names is checked before
// anything reads from it.
//   RegularFileRefusal why;
//   const int fd = openRegularFileForReading(path, &why);   // -1: refused, why says what
//   ... read(fd, ...); close(fd);
// The caller says the refusal in its own words (storage/FileAccess.h does for the program).

#include "sdk/SdkExport.h"

enum class RegularFileRefusal {
    None,          // opened
    Missing,       // no such file
    Folder,        // a folder
    NotRegular,    // a named pipe, a device, a socket ...
    NoPermission,  // the process may not read it
    Unreadable,    // any other failure; errnoValue says which
};

// The descriptor of the regular file named by path (bytes as the file system takes them), open for
// reading in blocking mode and closed on exec; -1 when refused, with *refusal (and *errnoValue, when
// given) saying why. Nothing is left open on a refusal.
KVT_SDK_API int openRegularFileForReading(const char *path, RegularFileRefusal *refusal, int *errnoValue = nullptr);
