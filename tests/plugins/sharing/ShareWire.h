#pragma once

// In-memory wire for the sharing messages: a configured gSOAP context that writes to a string
// and reads from one, plus the pieces of the envelope that the generated calls use.

#include "kvtshareH.h"

#include <sstream>
#include <string>

namespace kvt::sharing::test {

// The deployment URIs of the two service prefixes, as the namespace table holds them.
std::string ns1Uri();
std::string ns2Uri();
// xmlns declarations of ns1, ns2, xsi and xsd for a hand-written answer.
std::string decls();
// decls() plus SOAP-ENV bound to the SOAP 1.1 (or 1.2) envelope namespace.
std::string envDecls(bool soap12 = false);

class ShareWire {
public:
    ShareWire();
    ~ShareWire();
    ShareWire(const ShareWire &) = delete;
    ShareWire &operator=(const ShareWire &) = delete;

    struct soap *ctx() const { return m_ctx; }

    // Points the context's input at a copy of text; the next read starts there.
    void feed(const std::string &text);
    // Sends output to an internal buffer, emptied first.
    void capture();
    std::string written() const { return m_out.str(); }

    // Writes one object as a document (declaration, root with the namespace table) and returns
    // the text between the root's start and end tags; root receives the start tag itself.
    template <class T>
    std::string writeElement(const T &object, const char *tag, std::string *root = nullptr)
    {
        capture();
        object.soap_serialize(m_ctx);
        if (soap_begin_send(m_ctx) == SOAP_OK)
            object.soap_out(m_ctx, tag, -1, "");
        soap_end_send(m_ctx);
        return innerOf(written(), tag, root);
    }

    // Reads one element of the given tag as a document into object (reset first); false with the
    // context's error set when the read fails.
    template <class T>
    bool readElement(const std::string &xml, T &object, const char *tag)
    {
        feed(xml);
        object.soap_default(m_ctx);
        if (soap_begin_recv(m_ctx) != SOAP_OK)
            return false;
        if (!object.soap_get(m_ctx, tag, nullptr)) {
            const int error = m_ctx->error;
            soap_end_recv(m_ctx);
            m_ctx->error = error;
            return false;
        }
        return soap_end_recv(m_ctx) == SOAP_OK;
    }

    // Writes a SOAP 1.1 request envelope with the context's header (when set) around object.
    template <class T>
    std::string writeEnvelope(const T &object, const char *tag)
    {
        capture();
        soap_serializeheader(m_ctx);
        object.soap_serialize(m_ctx);
        if (soap_begin_send(m_ctx) == SOAP_OK && soap_envelope_begin_out(m_ctx) == SOAP_OK
            && soap_putheader(m_ctx) == SOAP_OK && soap_body_begin_out(m_ctx) == SOAP_OK) {
            object.soap_out(m_ctx, tag, -1, "");
            soap_body_end_out(m_ctx);
            soap_envelope_end_out(m_ctx);
        }
        soap_end_send(m_ctx);
        return written();
    }

    // Reads an answer envelope as the generated calls do: header, then the response element, or
    // the fault in its place. Returns SOAP_OK or the call's result code.
    template <class T>
    int readEnvelope(const std::string &xml, T &response, const char *tag)
    {
        feed(xml);
        response.soap_default(m_ctx);
        if (soap_begin_recv(m_ctx) || soap_envelope_begin_in(m_ctx) || soap_recv_header(m_ctx)
            || soap_body_begin_in(m_ctx))
            return soap_closesock(m_ctx);
        response.soap_get(m_ctx, tag, nullptr);
        if (m_ctx->error)
            return soap_recv_fault(m_ctx, 0);
        if (soap_body_end_in(m_ctx) || soap_envelope_end_in(m_ctx) || soap_end_recv(m_ctx))
            return soap_closesock(m_ctx);
        return soap_closesock(m_ctx);
    }

    int error() const { return m_ctx->error; }

private:
    static std::string innerOf(const std::string &xml, const char *tag, std::string *root);

    struct soap *m_ctx;
    std::istringstream m_in;
    std::ostringstream m_out;
};

}  // namespace kvt::sharing::test
