#include "update/UpdateCallControl.h"

#include <sys/socket.h>

namespace {
std::mutex &limitsMutex() {
    static std::mutex mutex;
    return mutex;
}
UpdateCallLimits &limitsStore() {
    static UpdateCallLimits limits;
    return limits;
}
}  // namespace

UpdateCallLimits defaultUpdateCallLimits() {
    std::lock_guard<std::mutex> lock(limitsMutex());
    return limitsStore();
}

void setDefaultUpdateCallLimits(const UpdateCallLimits &limits) {
    std::lock_guard<std::mutex> lock(limitsMutex());
    limitsStore() = limits;
}

void UpdateCallControl::abort() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = true;
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

bool UpdateCallControl::aborted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_aborted;
}

bool UpdateCallControl::connectionOpened(int socket) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_aborted)
        return false;
    m_socket = socket;
    return true;
}

void UpdateCallControl::connectionClosing(int socket) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket == socket)
        m_socket = -1;
}
