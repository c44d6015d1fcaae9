// The sharing service's XML namespaces, in the order its envelopes declare them. SOAP-ENV and
// SOAP-ENC go out as SOAP 1.1 and accept any version's namespace on input; ns2 and ns1 are the
// deployment's URIs (CMake cache entries) and accept only themselves.
#include "kvtshareH.h"

namespace kvtshare {

struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/*/soap-envelope", nullptr},
    {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/*/soap-encoding", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"ns2", KVT_SHARING_NS2_URI, nullptr, nullptr},
    {"ns1", KVT_SHARING_NS1_URI, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace kvtshare
