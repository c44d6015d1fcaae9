#pragma once

// The values that tie the sharing client to one installation of the sharing service: where it
// answers, the RSA public key that login passwords are encrypted with, the application identifier
// that the service knows this program by, and how calls are bounded. None of them lives in the
// sources: the build sets the defaults (CMake cache entries) and the settings group "Sharing" of
// the program's settings store may override each one.

#include <string>

namespace kvt::sharing {

struct ServiceDeployment {
    // URL of the service ("https://host/Service.asmx"); plain http only where a deployment says so.
    std::string endpoint;
    // The service's RSA public key, PEM text ("-----BEGIN PUBLIC KEY-----" ...).
    std::string publicKeyPem;
    // GUID text sent with the login and in the authentication header.
    std::string applicationId;
    // Trusted certificate authorities for https (a PEM file); empty: the system's store.
    std::string certificateFile;
    int connectTimeoutMs = 15000;
    // Longest silence while sending or receiving one call.
    int receiveTimeoutMs = 60000;
};

// The build's defaults, overridden by the settings "Sharing/Endpoint", "Sharing/PublicKeyFile"
// (path of a PEM file), "Sharing/ApplicationID" and "Sharing/CertificateFile".
ServiceDeployment defaultServiceDeployment();

}  // namespace kvt::sharing
