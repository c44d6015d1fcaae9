// The version service's XML namespaces, in the order its envelopes declare them. SOAP-ENV and
// SOAP-ENC go out as SOAP 1.1 and accept any version's namespace on input.
#include "lunsH.h"

namespace luns {

struct Namespace namespaces[] = {
    {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/*/soap-envelope", nullptr},
    {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/", "http://www.w3.org/*/soap-encoding", nullptr},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance", "http://www.w3.org/*/XMLSchema-instance", nullptr},
    {"xsd", "http://www.w3.org/2001/XMLSchema", "http://www.w3.org/*/XMLSchema", nullptr},
    {"luns2", "http://update.kavetra.example/LiveUpdateServiceSoap", nullptr, nullptr},
    {"luns", "http://update.kavetra.example/", nullptr, nullptr},
    {"luns3", "http://update.kavetra.example/LiveUpdateServiceSoap12", nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace luns
