// The toolkit's runtime library refers to a global table named "namespaces" when it sets up a
// context. It stays empty: every client of the program hands its context a table of its own from
// its own C++ namespace (luns::namespaces for the version service), so clients link side by side.
#include "stdsoap2.h"

SOAP_NMAC struct Namespace namespaces[] = {{nullptr, nullptr, nullptr, nullptr}};
