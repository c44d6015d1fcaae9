#pragma once

// Shared pieces of the sharing client's tests: a deployment aimed at a loopback stand-in, and a
// port that nothing listens on.

#include "plugins/sharing/ServiceDeployment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace kvt::sharing::test {

inline ServiceDeployment loopbackDeployment(const std::string &endpoint, const std::string &publicKeyPem = {},
                                            const std::string &applicationId = "3c7d21a4-0000-4000-8000-000000000001")
{
    ServiceDeployment deployment;
    deployment.endpoint = endpoint;
    deployment.publicKeyPem = publicKeyPem;
    deployment.applicationId = applicationId;
    // Long enough for a machine busy with a parallel test run: a stand-in that answers never
    // gets near them.
    deployment.connectTimeoutMs = 10000;
    deployment.receiveTimeoutMs = 10000;
    return deployment;
}

// The same with one-second time-outs, for a stand-in that never answers.
inline ServiceDeployment withShortTimeOuts(ServiceDeployment deployment)
{
    deployment.connectTimeoutMs = 1000;
    deployment.receiveTimeoutMs = 1000;
    return deployment;
}

// A loopback port that was free a moment ago and has no listener.
inline int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace kvt::sharing::test
