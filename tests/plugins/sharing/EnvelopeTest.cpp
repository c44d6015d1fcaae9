// The envelope around the sharing messages: the authentication header (must-understand), answers
// with and without a header, and faults of both SOAP versions turned into a call's result.

// The program's global gSOAP part first: the sharing layer's generated header hides its records.
#include "envH.h"

#include "tests/plugins/sharing/ShareWire.h"

#include <gtest/gtest.h>

namespace kvt::sharing::test {
namespace {

// The SOAP 1.1 envelope namespace. A fault case binds a second prefix to it, which shows that a
// fault code is matched by namespace and not by the spelling of its prefix.
const char *const Env11 = "http://schemas.xmlsoap.org/soap/envelope/";
const char *const Env12 = "http://www.w3.org/2003/05/soap-envelope";

// Writes one request four times through the same context and changes only the header in between:
// full header, ApplicationID alone, header without authentication, no header. The header objects
// are locals that the context merely points to, so they have to outlive each write that uses them.
TEST(ShareEnvelope, RequestsCarryTheAuthenticationHeaderMarkedMustUnderstand)
{
    ShareWire wire;
    kvtshare::ns1__GetProjectsRequest request;
    request.Type = kvtshare::ns1__ProjectType__KVT;
    kvtshare::_ns1__GetProjects element;
    element.request = &request;

    std::string session = "s-1", account = "ann";
    unsigned char password[] = {1, 2, 3};
    ::xsd__base64Binary passwordData;
    // gSOAP writes binary data as base64 from a pointer and a byte count, so a zero byte would not
    // end it. The bytes 1, 2, 3 split into the six-bit values 0, 16, 8, 3 and come out as AQID.
    passwordData.__ptr = password;
    passwordData.__size = 3;
    ::ns1__AuthenticationHeader auth;
    // These three members are pointers, and null leaves the element out. ApplicationID is assigned
    // as a plain value and is written whenever there is an authentication header.
    auth.SessionID = &session;
    auth.Account = &account;
    auth.Password = &passwordData;
    auth.ApplicationID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    ::SOAP_ENV__Header header;
    header.ns1__AuthenticationHeader_ = &auth;
    wire.ctx()->header = &header;
    const std::string written = wire.writeEnvelope(element, "ns1:GetProjects");
    // rfind with start position 0 can match only at the very beginning, so this is a test for a
    // prefix.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"", 0), 0u)
        << written;
    EXPECT_NE(written.find("<SOAP-ENV:Header><ns1:AuthenticationHeader SOAP-ENV:mustUnderstand=\"1\">"
                           "<ns1:SessionID>s-1</ns1:SessionID><ns1:Account>ann</ns1:Account>"
                           "<ns1:Password>AQID</ns1:Password>"
                           "<ns1:ApplicationID>0f8fad5b-d9cb-469f-a165-70867728950e</ns1:ApplicationID>"
                           "</ns1:AuthenticationHeader></SOAP-ENV:Header><SOAP-ENV:Body><ns1:GetProjects>"
                           "<ns1:request><ns1:Type>KVT</ns1:Type></ns1:request></ns1:GetProjects></SOAP-ENV:Body>"),
              std::string::npos)
        << written;

    // Before a login only ApplicationID is set; with no authentication header the header is empty.
    auth.SessionID = nullptr;
    auth.Account = nullptr;
    auth.Password = nullptr;
    // ApplicationID right behind the opening tag shows that the null members left no empty
    // elements.
    EXPECT_NE(wire.writeEnvelope(element, "ns1:GetProjects")
                  .find("<ns1:AuthenticationHeader SOAP-ENV:mustUnderstand=\"1\"><ns1:ApplicationID>"),
              std::string::npos);
    header.ns1__AuthenticationHeader_ = nullptr;
    const std::string empty = wire.writeEnvelope(element, "ns1:GetProjects");
    EXPECT_NE(empty.find("<SOAP-ENV:Header></SOAP-ENV:Header><SOAP-ENV:Body>"), std::string::npos) << empty;
    EXPECT_EQ(empty.find("mustUnderstand"), std::string::npos) << empty;
    // With a null header the Header element disappears altogether, unlike the empty one above. It
    // also means that the context, which is destroyed after the header objects, no longer refers
    // to them.
    wire.ctx()->header = nullptr;
    EXPECT_EQ(wire.writeEnvelope(element, "ns1:GetProjects").find("Header"), std::string::npos);
}

// Builds a whole answer around header and body. The prefix stays SOAP-ENV for both versions;
// soap12 only changes the declarations that envDecls supplies. header is either a complete Header
// element or empty.
std::string answer(const std::string &header, const std::string &body, bool soap12 = false)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope" + envDecls(soap12) + ">" + header
        + "<SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

const std::string PingOk = "<ns1:PingResponse><ns1:PingResult>true</ns1:PingResult></ns1:PingResponse>";

// Each case pairs its header with a valid Ping body, so a failing result can come only from the
// header. An unknown element is skipped unless it carries mustUnderstand, which counts in both
// spellings, 1 and true.
TEST(ShareEnvelope, AnswerHeadersAreOptionalAndMustUnderstandIsHonoured)
{
    struct Case {
        const char *name;
        std::string header;
        int result;
    };
    const Case cases[] = {
        {"no header", "", SOAP_OK},
        {"authentication header", "<SOAP-ENV:Header><ns1:AuthenticationHeader><ns1:SessionID>x</ns1:SessionID>"
                                  "</ns1:AuthenticationHeader></SOAP-ENV:Header>", SOAP_OK},
        {"unknown element skipped", "<SOAP-ENV:Header><ns1:Trace>t</ns1:Trace></SOAP-ENV:Header>", SOAP_OK},
        {"unknown must-understand element",
         "<SOAP-ENV:Header><ns1:Trace SOAP-ENV:mustUnderstand=\"1\">t</ns1:Trace></SOAP-ENV:Header>",
         SOAP_MUSTUNDERSTAND},
        {"must-understand as true",
         "<SOAP-ENV:Header><ns1:Trace SOAP-ENV:mustUnderstand=\"true\">t</ns1:Trace></SOAP-ENV:Header>",
         SOAP_MUSTUNDERSTAND},
    };
    for (const Case &c : cases) {
        // A new context for each case keeps an error or a parsed header from reaching the next
        // one.
        ShareWire wire;
        kvtshare::_ns1__PingResponse response;
        EXPECT_EQ(wire.readEnvelope(answer(c.header, PingOk), response, "ns1:PingResponse"), c.result) << c.name;
        if (c.result == SOAP_OK) {
            EXPECT_TRUE(response.PingResult) << c.name;
        }
        if (c.header.empty()) {
            EXPECT_EQ(wire.ctx()->header, nullptr);
        }
    }
}

// The result follows from the fault code, and the two versions share results for codes of like
// meaning: Server and Receiver give SOAP_SVR_FAULT, Client and Sender give SOAP_CLI_FAULT.
TEST(ShareEnvelope, FaultsOfBothVersionsBecomeTheCallsResult)
{
    struct Case {
        const char *name;
        std::string body;
        bool soap12;
        int result;
        // Null means that the case makes no claim about the fault text.
        const char *faultString;
    };
    // Binds e to a foreign namespace. e:Server then has the right local name but the wrong
    // namespace, so the result is the general SOAP_FAULT, while the fault text is still kept.
    const std::string otherNs = " xmlns:e=\"urn:not-the-envelope\"";
    const Case cases[] = {
        {"1.1 server", "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>boom</faultstring>"
                       "</SOAP-ENV:Fault>", false, SOAP_SVR_FAULT, "boom"},
        {"1.1 server under another prefix of the envelope namespace",
         std::string("<SOAP-ENV:Fault xmlns:s=\"") + Env11
             + "\"><faultcode>s:Server</faultcode><faultstring>x</faultstring></SOAP-ENV:Fault>",
         false, SOAP_SVR_FAULT, "x"},
        {"1.1 Server bound to another namespace",
         "<SOAP-ENV:Fault" + otherNs + "><faultcode>e:Server</faultcode><faultstring>x</faultstring></SOAP-ENV:Fault>",
         false, SOAP_FAULT, "x"},
        {"1.1 client", "<SOAP-ENV:Fault><faultstring>c</faultstring><faultcode>SOAP-ENV:Client</faultcode>"
                       "</SOAP-ENV:Fault>", false, SOAP_CLI_FAULT, "c"},
        {"1.1 must understand", "<SOAP-ENV:Fault><faultcode>SOAP-ENV:MustUnderstand</faultcode></SOAP-ENV:Fault>",
         false, SOAP_MUSTUNDERSTAND, nullptr},
        {"1.1 version mismatch",
         "<SOAP-ENV:Fault><faultcode>SOAP-ENV:VersionMismatch</faultcode></SOAP-ENV:Fault>", false,
         SOAP_VERSIONMISMATCH, nullptr},
        {"1.2 sender", "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value></SOAP-ENV:Code>"
                       "<SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">why</SOAP-ENV:Text></SOAP-ENV:Reason>"
                       "</SOAP-ENV:Fault>", true, SOAP_CLI_FAULT, "why"},
        {"1.2 receiver with subcode",
         "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value><SOAP-ENV:Subcode>"
         "<SOAP-ENV:Value>ns1:Busy</SOAP-ENV:Value></SOAP-ENV:Subcode></SOAP-ENV:Code>"
         "<SOAP-ENV:Reason><SOAP-ENV:Text>r</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>",
         true, SOAP_SVR_FAULT, "r"},
        {"neither response nor fault", "<ns1:Other/>", false, SOAP_NO_DATA, nullptr},
    };
    for (const Case &c : cases) {
        ShareWire wire;
        kvtshare::_ns1__PingResponse response;
        EXPECT_EQ(wire.readEnvelope(answer("", c.body, c.soap12), response, "ns1:PingResponse"), c.result) << c.name;
        if (c.faultString) {
            // soap_faultstring gives the address of the context's text pointer, hence the
            // dereference. The text is read while wire is still alive.
            const char *text = *soap_faultstring(wire.ctx());
            ASSERT_NE(text, nullptr) << c.name;
            EXPECT_STREQ(text, c.faultString) << c.name;
        }
    }
}

TEST(ShareEnvelope, FaultDetailKeepsUnknownContentAsLiteralXml)
{
    ShareWire wire;
    kvtshare::_ns1__PingResponse response;
    EXPECT_EQ(wire.readEnvelope(answer("", "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode>"
                                           "<detail><ns1:Unknown><ns1:Why>w</ns1:Why></ns1:Unknown></detail>"
                                           "</SOAP-ENV:Fault>"),
                                response, "ns1:PingResponse"),
              SOAP_SVR_FAULT);
    const char **detail = soap_faultdetail(wire.ctx());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(*detail, nullptr);
    // Only the text with its closing tag is compared, so namespace declarations on the opening
    // tags do not matter.
    EXPECT_NE(std::string(*detail).find("w</ns1:Why>"), std::string::npos) << *detail;
}

}  // namespace
}  // namespace kvt::sharing::test
