// The sharing service's proxy over loopback: the bytes of a request, the result of every kind of
// answer (faults of both SOAP versions, HTTP errors, malformed and mistyped answers, silence), the
// context's header between calls and the certificate checks of https endpoints.

// The program's global gSOAP part first: the sharing layer's generated header hides its records.
#include "envH.h"

#include "plugins/sharing/ServiceSoap.h"
#include "tests/plugins/sharing/ClientTestSupport.h"
#include "tests/plugins/sharing/stub/ScriptedResponder.h"
#include "tests/plugins/sharing/stub/TlsResponder.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace kvt::sharing::test {
namespace {

// A minimal successful answer with the session "s". Other tests derive broken or different answers
// from it by replacing text, each time in a copy, since QByteArray::replace() edits in place and
// this one is shared.
const QByteArray LoginOk = "<ns1:LoginResponse><ns1:LoginResult xsi:type=\"ns1:LoginResponse\"><ns1:Success>true"
                           "</ns1:Success><ns1:SessionID>s</ns1:SessionID></ns1:LoginResult></ns1:LoginResponse>";

// Keeps the line end of the last header line, so that any header line can be looked for with a
// line end on both sides. The body starts two bytes after the returned part, behind the blank
// line. Without a blank line indexOf() gives -1 and just the first byte comes back.
QByteArray headOf(const QByteArray &request)
{
    return request.left(request.indexOf("\r\n\r\n") + 2);
}

TEST(ServiceSoap, LoginRequestIsOnePostWithCountedLengthAndQuotedAction)
{
    ScriptedResponder responder;
    responder.setAnswer(httpAnswer(envelope(LoginOk)));
    ServiceSoap proxy(loopbackDeployment(responder.endpoint()));
    // Username is a pointer in the generated type, so the string has to live until the call is
    // over.
    std::string user = "ann";
    kvtshare::ns1__LoginRequest request;
    request.Username = &user;
    request.ApplicationID = "app";
    kvtshare::_ns1__Login login;
    login.loginRequest = &request;
    kvtshare::_ns1__LoginResponse answer;
    ASSERT_EQ(proxy.__ns1__Login(&login, &answer), SOAP_OK);
    // Both members are pointers that an answer may leave out, so they are checked before the text
    // is read.
    ASSERT_TRUE(answer.LoginResult && answer.LoginResult->SessionID);
    EXPECT_EQ(*answer.LoginResult->SessionID, "s");

    ASSERT_EQ(responder.requests().size(), 1);
    const QByteArray sent = responder.requests().first();
    const QByteArray head = headOf(sent);
    // Skips the two bytes of the blank line that headOf() leaves off. The length of this part must
    // equal the Content-Length sent.
    const QByteArray body = sent.mid(head.size() + 2);
    EXPECT_TRUE(head.startsWith("POST /Service.asmx HTTP/1.1\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(responder.port()) + "\r\n"));
    EXPECT_TRUE(head.contains("\r\nContent-Type: text/xml; charset=utf-8\r\n"));
    EXPECT_TRUE(head.contains("\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"));
    EXPECT_TRUE(head.contains("\r\nConnection: close\r\n"));
    // The action is the service's namespace followed by the operation's name, and the quotes
    // belong to the value.
    EXPECT_TRUE(head.contains("\r\nSOAPAction: \"" + ns1Uri() + "Login\"\r\n"));
    EXPECT_TRUE(body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope")) << body.constData();
    // With no header set in the context the element is left out altogether, not sent empty. The
    // body holds just the two members set above.
    EXPECT_FALSE(body.contains("SOAP-ENV:Header"));
    EXPECT_TRUE(body.contains("<SOAP-ENV:Body><ns1:Login><ns1:loginRequest><ns1:Username>ann</ns1:Username>"
                              "<ns1:ApplicationID>app</ns1:ApplicationID></ns1:loginRequest></ns1:Login>"
                              "</SOAP-ENV:Body></SOAP-ENV:Envelope>"))
        << body.constData();
}

TEST(ServiceSoap, EveryKindOfAnswerGivesItsResult)
{
    // The two SOAP versions carry the same facts in different elements; %1 takes the fault code.
    const QByteArray fault11 = "<SOAP-ENV:Fault><faultcode>SOAP-ENV:%1</faultcode><faultstring>went wrong</faultstring>"
                               "</SOAP-ENV:Fault>";
    const QByteArray fault12 = "<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:%1</SOAP-ENV:Value></SOAP-ENV:Code>"
                               "<SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">went wrong</SOAP-ENV:Text></SOAP-ENV:Reason>"
                               "</SOAP-ENV:Fault>";
    // Takes the form by value because replace() changes the array it is called on, and the same
    // form serves several cases.
    const auto fault = [](QByteArray form, const char *code) { return form.replace("%1", code); };
    struct Case {
        const char *name;
        QByteArray answer;
        int result;
    };
    // Sender and Receiver of SOAP 1.2 give the same results as Client and Server of 1.1. A code
    // counts only under the envelope's own namespace, so "x:Server" bound elsewhere ends as the
    // general SOAP_FAULT, like an unknown code. An HTTP error without an envelope gives its status
    // as the result, 404 or 503. The last case drops 30 bytes, so the input ends inside the
    // document.
    const Case cases[] = {
        {"1.1 Server", httpAnswer(envelope(fault(fault11, "Server")), "500 Internal Server Error"), SOAP_SVR_FAULT},
        {"1.1 Client", httpAnswer(envelope(fault(fault11, "Client")), "500 Internal Server Error"), SOAP_CLI_FAULT},
        {"1.1 MustUnderstand", httpAnswer(envelope(fault(fault11, "MustUnderstand")), "500 Internal Server Error"),
         SOAP_MUSTUNDERSTAND},
        {"1.1 VersionMismatch", httpAnswer(envelope(fault(fault11, "VersionMismatch")), "500 Internal Server Error"),
         SOAP_VERSIONMISMATCH},
        {"1.1 other code", httpAnswer(envelope(fault(fault11, "Quota")), "500 Internal Server Error"), SOAP_FAULT},
        {"1.2 Receiver", httpAnswer(envelope(fault(fault12, "Receiver"), true), "500 Internal Server Error"),
         SOAP_SVR_FAULT},
        {"1.2 Sender", httpAnswer(envelope(fault(fault12, "Sender"), true), "400 Bad Request"), SOAP_CLI_FAULT},
        {"Server under a prefix bound elsewhere",
         httpAnswer(envelope("<SOAP-ENV:Fault xmlns:x=\"urn:elsewhere\"><faultcode>x:Server</faultcode>"
                             "<faultstring>went wrong</faultstring></SOAP-ENV:Fault>"),
                    "500 Internal Server Error"),
         SOAP_FAULT},
        {"HTTP 404", httpAnswer("<html>not here</html>", "404 Not Found"), 404},
        {"HTTP 503", httpAnswer("<html>busy</html>", "503 Service Unavailable"), 503},
        {"malformed envelope", httpAnswer(envelope(QByteArray(LoginOk).replace("<ns1:Success>", "<ns1:Success a=\"1\" a=\"2\">"))),
         SOAP_SYNTAX_ERROR},
        {"other element in the body", httpAnswer(envelope("<ns1:PingResponse/>")), SOAP_TAG_MISMATCH},
        // An XML answer that is no envelope is taken for a body without the response element.
        {"root not an envelope", httpAnswer("<?xml version=\"1.0\"?><html/>"), SOAP_TAG_MISMATCH},
        {"boolean that is not one", httpAnswer(envelope(QByteArray(LoginOk).replace(">true<", ">maybe<"))), SOAP_TYPE},
        {"answer cut short", httpAnswer(envelope(LoginOk)).chopped(30), SOAP_EOF},
    };
    ScriptedResponder responder;
    ServiceSoap proxy(loopbackDeployment(responder.endpoint()));
    // One proxy serves all cases on purpose: anything a failed call left behind in the context
    // would spoil the good call that follows it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        responder.setAnswer(c.answer);
        // The request stays empty, as the scripted responder answers whatever it is sent.
        kvtshare::_ns1__Login login;
        kvtshare::_ns1__LoginResponse answer;
        EXPECT_EQ(proxy.__ns1__Login(&login, &answer), c.result);
        // The proxy stays usable after every failure.
        responder.setAnswer(httpAnswer(envelope(LoginOk)));
        EXPECT_EQ(proxy.__ns1__Login(&login, &answer), SOAP_OK);
    }
    // A fault's texts stay in the context's fault record.
    responder.setAnswer(httpAnswer(envelope(fault(fault12, "Receiver"), true), "500 Internal Server Error"));
    kvtshare::_ns1__Login login;
    kvtshare::_ns1__LoginResponse answer;
    ASSERT_EQ(proxy.__ns1__Login(&login, &answer), SOAP_SVR_FAULT);
    // soap_faultstring() gives the address of the text pointer, in the 1.1 or the 1.2 part of the
    // fault record as the version demands, hence the extra dereference.
    EXPECT_STREQ(*soap_faultstring(proxy.soap), "went wrong");
}

TEST(ServiceSoap, SilentServiceEndsByTheReceiveTimeOutAndClosedPortIsNoConnection)
{
    ScriptedResponder responder;
    responder.setSilent();
    // The silent call lasts as long as the receive time-out, so the time-outs are shortened.
    ServiceSoap proxy(withShortTimeOuts(loopbackDeployment(responder.endpoint())));
    kvtshare::_ns1__Logout logout;
    kvtshare::_ns1__LogoutResponse answer;
    // gSOAP reports a receive time-out as SOAP_EOF, the same code as for an answer cut short. The
    // one request counted below shows that the sending had worked and the wait was for the answer.
    EXPECT_EQ(proxy.__ns1__Logout(&logout, &answer), SOAP_EOF);
    EXPECT_EQ(responder.requests().size(), 1);

    // Kept in a named string because the proxy is given the bare pointer from c_str() and the text
    // must outlive the call.
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/Service.asmx";
    proxy.endpoint = closed.c_str();
    // A refused connection has a code of its own, which lets a caller tell "no connection" from an
    // answer that never came.
    EXPECT_EQ(proxy.__ns1__Logout(&logout, &answer), SOAP_TCP_ERROR);
}

TEST(ServiceSoap, HeaderTravelsWithOneCallAndNullResponseOnlySends)
{
    ScriptedResponder responder;
    responder.setAnswer(httpAnswer(envelope("<ns1:LogoutResponse/>")));
    ServiceSoap proxy(loopbackDeployment(responder.endpoint()));
    kvtshare::_ns1__Logout logout;
    kvtshare::_ns1__LogoutResponse answer;
    // Kept aside because proxy.soap is set to null further down and has to be put back.
    struct soap *const context = proxy.soap;
    // A header set by the caller goes out with that call; the answer's (none) then replaces it.
    ::SOAP_ENV__Header header;
    // With its one entry null the header is still written, as an empty element. It is the header
    // pointer itself that decides whether the element appears.
    header.ns1__AuthenticationHeader_ = nullptr;
    context->header = &header;
    EXPECT_EQ(proxy.__ns1__Logout(&logout, &answer), SOAP_OK);
    // The caller must set the header before every call that needs it, since reading the answer has
    // cleared it. This also means that the context no longer points to the local variable above.
    EXPECT_EQ(context->header, nullptr);
    EXPECT_EQ(proxy.__ns1__Logout(&logout, &answer), SOAP_OK);
    ASSERT_EQ(responder.requests().size(), 2);
    EXPECT_TRUE(responder.requests()[0].contains("<SOAP-ENV:Header></SOAP-ENV:Header><SOAP-ENV:Body>"));
    EXPECT_FALSE(responder.requests()[1].contains("SOAP-ENV:Header"));

    // Without a response the request is sent and nothing is read.
    responder.setSilent();
    // A null response makes the call one-way: it succeeds although the service stays silent.
    EXPECT_EQ(proxy.__ns1__Logout(&logout, nullptr), SOAP_OK);
    // The call returns without hearing from the service, so the request may still be on its way;
    // hence the wait for the third one.
    EXPECT_TRUE(responder.waitForRequests(3));

    // Without a context nothing is sent.
    proxy.soap = nullptr;
    // The missing context is noticed before the arguments are touched, so even null arguments give
    // SOAP_EOM.
    EXPECT_EQ(proxy.__ns1__Logout(&logout, &answer), SOAP_EOM);
    EXPECT_EQ(proxy.__ns1__GetProjects(nullptr, nullptr), SOAP_EOM);
    proxy.soap = context;
    EXPECT_EQ(responder.requests().size(), 3);
}

TEST(ServiceSoap, AnswersOfSuccessiveCallsStayValidUntilReleased)
{
    ScriptedResponder responder;
    ServiceSoap proxy(loopbackDeployment(responder.endpoint()));
    kvtshare::_ns1__Login login;
    // Two answers read through one context. A call must not release what earlier calls have read,
    // or the pointers in the first answer would dangle; in return, the memory grows until the
    // context's data is released.
    kvtshare::_ns1__LoginResponse first;
    kvtshare::_ns1__LoginResponse second;
    responder.setAnswer(httpAnswer(envelope(LoginOk)));
    ASSERT_EQ(proxy.__ns1__Login(&login, &first), SOAP_OK);
    responder.setAnswer(httpAnswer(envelope(QByteArray(LoginOk).replace(">s<", ">t<"))));
    ASSERT_EQ(proxy.__ns1__Login(&login, &second), SOAP_OK);
    ASSERT_TRUE(first.LoginResult && first.LoginResult->SessionID && second.LoginResult
                && second.LoginResult->SessionID);
    EXPECT_EQ(*first.LoginResult->SessionID, "s");
    EXPECT_EQ(*second.LoginResult->SessionID, "t");
}

TEST(ServiceSoap, HttpsTrustsOnlyTheConfiguredAuthorityForTheRightHost)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The responder's certificates come from the first authority in every case. The second one
    // exists to supply a trust file that does not match.
    const TestAuthority authority;
    const TestAuthority stranger;
    // The temporary stream closes at the end of its statement, so the file is complete before a
    // proxy reads it.
    const auto writePem = [&](const char *name, const QByteArray &pem) {
        const std::string path = folder.filePath(QLatin1String(name)).toStdString();
        std::ofstream(path) << pem.toStdString();
        return path;
    };
    const std::string trusted = writePem("trusted.pem", authority.certificatePem());
    const std::string unknown = writePem("unknown.pem", stranger.certificatePem());
    const QByteArray ok = httpAnswer(envelope("<ns1:LogoutResponse/>"));
    struct Case {
        const char *name;
        const char *subjectAltName;
        std::string certificateFile;
        int result;
    };
    // Each failing case differs from the good one in a single point: the trusted file in one, the
    // host named by the certificate in the other.
    const Case cases[] = {
        {"test authority, right host", "IP:127.0.0.1", trusted, SOAP_OK},
        {"unknown authority", "IP:127.0.0.1", unknown, SOAP_SSL_ERROR},
        {"certificate for another host", "DNS:other.example", trusted, SOAP_SSL_ERROR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new responder for each case, because the name in the certificate is fixed when it is
        // built. The deployment's certificate file is likewise set before the proxy is constructed
        // from it.
        TlsResponder responder(authority, c.subjectAltName, ok);
        ServiceDeployment deployment = loopbackDeployment(responder.endpoint());
        deployment.certificateFile = c.certificateFile;
        ServiceSoap proxy(deployment);
        kvtshare::_ns1__Logout logout;
        kvtshare::_ns1__LogoutResponse answer;
        EXPECT_EQ(proxy.__ns1__Logout(&logout, &answer), c.result);
        // A failed check ends the call during the handshake, so the service gets no request at
        // all.
        EXPECT_EQ(responder.requests(), c.result == SOAP_OK ? 1 : 0);
    }
}

TEST(ServiceDeployment, SettingsOverrideTheBuildDefaults)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    // Clears overrides left by an earlier run, so that the first deployment shows the build's own
    // values.
    settings.remove(QStringLiteral("Sharing"));
    const ServiceDeployment built = defaultServiceDeployment();
    // rfind() with position 0 can match at the very start alone, which makes it a test for a
    // prefix.
    EXPECT_EQ(built.endpoint.rfind("https://", 0), 0u) << built.endpoint;
    EXPECT_EQ(built.applicationId.size(), 36u);

    QTemporaryDir folder;
    const QString keyFile = folder.filePath(QStringLiteral("service.pem"));
    // The test looks just for the file's text in publicKeyPem, so the body need not be a working
    // key.
    std::ofstream(keyFile.toStdString()) << "-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n";
    settings.setValue(QStringLiteral("Sharing/Endpoint"), QStringLiteral("http://sharing.test/Service.asmx"));
    settings.setValue(QStringLiteral("Sharing/PublicKeyFile"), keyFile);
    settings.setValue(QStringLiteral("Sharing/ApplicationID"), QStringLiteral("app"));
    // The certificate setting is carried over as a path and this file need not exist, whereas for
    // the public key the file's contents are taken.
    settings.setValue(QStringLiteral("Sharing/CertificateFile"), QStringLiteral("/etc/authority.pem"));
    settings.sync();
    const ServiceDeployment configured = defaultServiceDeployment();
    EXPECT_EQ(configured.endpoint, "http://sharing.test/Service.asmx");
    EXPECT_EQ(configured.publicKeyPem.rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
    EXPECT_EQ(configured.applicationId, "app");
    EXPECT_EQ(configured.certificateFile, "/etc/authority.pem");
    // Leaves the defaults in place for whatever reads the settings next. The checks above do not
    // end the test early, so this line is reached even when one fails.
    settings.remove(QStringLiteral("Sharing"));
}

}  // namespace
}  // namespace kvt::sharing::test
