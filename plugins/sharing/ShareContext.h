#pragma once

// The settings of every gSOAP context that talks to the sharing service.
//
// Texts travel as UTF-8 in the messages' std::string members, byte for byte. An answer is bounded
// so that a hostile or broken one fails with a named gSOAP error (SOAP_LEVEL, SOAP_OCCURS,
// SOAP_LENGTH, SOAP_EOF; SOAP_UTF_ERROR and SOAP_SYNTAX_ERROR from ShareInputGuard) instead of
// exhausting memory; the bounds leave room for a 20 MB project
// with its reports.

#include <cstddef>
#include <cstdint>

struct soap;
struct Namespace;

namespace kvt::sharing {

struct ShareContextLimits {
    // Deepest element nesting of an answer (the deepest message is some ten levels down).
    static constexpr unsigned int maxLevel = 64;
    // Most items of one list (projects, history entries, contacts, reports, collaborators).
    static constexpr std::size_t maxOccurs = 100000;
    // Longest single text or base64 value, in characters: a 20 MB project in base64 is 28 MB.
    static constexpr long maxLength = 40L * 1024 * 1024;
    // Largest answer, in bytes.
    static constexpr std::uint64_t maxMessage = 64ULL * 1024 * 1024;
};

// Applies the namespace table, UTF-8 texts and the bounds to a fresh or reused context.
void configureShareContext(struct soap *ctx);

// The namespace table: SOAP-ENV, SOAP-ENC, xsi, xsd, ns2, ns1, then an empty entry.
const struct Namespace *shareNamespaces();

}  // namespace kvt::sharing
