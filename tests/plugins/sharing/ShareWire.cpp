/*
 * Runs a gSOAP context over string streams in place of a socket, so that tests can write and read
 * sharing messages in memory, and builds the namespace declarations for hand-written answers.
 * feed() and capture() redirect the context's input and output, and innerOf() cuts a written
 * document open.
 */
#include "tests/plugins/sharing/ShareWire.h"

#include "plugins/sharing/ShareContext.h"

namespace kvt::sharing::test {

// Both positions depend on the order of the namespace table and must follow it.
std::string ns1Uri() { return shareNamespaces()[5].ns; }
std::string ns2Uri() { return shareNamespaces()[4].ns; }

std::string decls()
{
    return " xmlns:ns1=\"" + ns1Uri() + "\" xmlns:ns2=\"" + ns2Uri()
        + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
          " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
}

std::string envDecls(bool soap12)
{
    return decls() + " xmlns:SOAP-ENV=\""
        + (soap12 ? "http://www.w3.org/2003/05/soap-envelope" : "http://schemas.xmlsoap.org/soap/envelope/")
        + "\"";
}

ShareWire::ShareWire() : m_ctx(soap_new())
{
    configureShareContext(m_ctx);
}

ShareWire::~ShareWire()
{
    soap_destroy(m_ctx);
    soap_end(m_ctx);
    soap_free(m_ctx);
}

void ShareWire::feed(const std::string &text)
{
    // Drops the end-of-file state of the previous read, which str() leaves in place.
    m_in.clear();
    m_in.str(text);
    m_ctx->is = &m_in;
}

void ShareWire::capture()
{
    m_out.str(std::string());
    m_out.clear();
    m_ctx->os = &m_out;
}

// For tag "a", "<a>b</a>" gives "b", a self-closed "<a/>" gives an empty string, and a text
// without the tag gives "<no a>", which stands out in a failed comparison.
std::string ShareWire::innerOf(const std::string &xml, const char *tag, std::string *root)
{
    const std::string open = std::string("<") + tag;
    const auto start = xml.find(open);
    if (start == std::string::npos)
        return "<no " + std::string(tag) + ">";
    const auto startEnd = xml.find('>', start);
    if (root)
        *root = xml.substr(start, startEnd + 1 - start);
    if (xml[startEnd - 1] == '/')
        return std::string();
    const auto close = xml.rfind(std::string("</") + tag + ">");
    return xml.substr(startEnd + 1, close - startEnd - 1);
}

}  // namespace kvt::sharing::test
