#pragma once
// The process's memory as the kernel counts it (Linux /proc): resident size now, its high-water
// mark, and a fresh start of that mark before a step whose peak is wanted.

#include <fstream>
#include <string>

namespace kvt::bench {

// A line of /proc/self/status in MB ("VmHWM:", "VmRSS:"); 0 where there is none.
inline double processStatusMb(const char *key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

// Starts the process's high-water mark again at its resident size now; false where the kernel
// does not allow it (the mark then holds the process's peak since its start).
inline bool resetPeakResidentSize() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

}  // namespace kvt::bench
