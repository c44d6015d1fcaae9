#pragma once
// UpdateCallControl: what bounds one call to the version service and stops it from another thread.
// abort() shuts the call's socket down, so a call blocked in the network returns at once, and
// refuses any later connection; it never closes the socket itself (the calling thread does).

#include <mutex>
#include <string>

struct UpdateCallLimits {
    int connectTimeoutMs = 10000;
    int receiveTimeoutMs = 30000;
    long long maxAnswerBytes = 64 * 1024;
    unsigned maxDepth = 32;
    // Trusted certificates (PEM) for https endpoints; empty: the system's certificate store.
    std::string certificateFile;
};

// The limits every new call takes; tests shorten the time-outs.
UpdateCallLimits defaultUpdateCallLimits();
void setDefaultUpdateCallLimits(const UpdateCallLimits &limits);

class UpdateCallControl {
public:
    // Stops the call in progress and every later one.
    void abort();
    bool aborted() const;

    // The calling thread's side: a connection was opened (false: refused, already aborted), and
    // it is about to be closed.
    bool connectionOpened(int socket);
    void connectionClosing(int socket);

private:
    mutable std::mutex m_mutex;
    int m_socket = -1;
    bool m_aborted = false;
};
