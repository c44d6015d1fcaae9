// The version service's client against a stub service on 127.0.0.1: the request it sends, the
// answers it accepts and refuses, the proxy and the bounds of a call.

#include "StubHttpServer.h"
#include "TlsStubServer.h"
#include "UpdateTestFixture.h"

#include "update/LiveUpdateService.h"

#include <QTemporaryFile>

using kvt::test::httpAnswer;
using kvt::test::offerAnswer;
using kvt::test::soap11Envelope;
using kvt::test::StubHttpServer;
using kvt::test::UpdateTest;
using kvt::test::versionResult;

namespace {
using VersionServiceTest = UpdateTest;

QByteArray bodyOf(const QByteArray &request) { return request.mid(request.indexOf("\r\n\r\n") + 4); }

QByteArray header(const QByteArray &request, const QByteArray &name) {
    for (const QByteArray &line : request.left(request.indexOf("\r\n\r\n")).split('\n'))
        if (line.toLower().startsWith(name.toLower() + ":"))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

TEST_F(VersionServiceTest, RequestCarriesTheOperationItsNamespacesAndTheValues) {
    StubHttpServer stub(offerAnswer("http://example.org/setup.exe", "1.4.0"));
    LiveUpdateService service;
    service.setEndpoint(QString::fromLatin1(stub.url()));
    ASSERT_TRUE(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0 <β>")));
    ASSERT_EQ(stub.requests().size(), 1);
    const QByteArray request = stub.requests().first();
    EXPECT_TRUE(request.startsWith("POST /Kavetra/Service/LiveUpdateService.asmx HTTP/1.")) << request.constData();
    EXPECT_EQ(header(request, "SOAPAction"), QByteArray("\"http://update.kavetra.example/CheckApplicationVersion\""));
    EXPECT_EQ(header(request, "Content-Type"), QByteArray("text/xml; charset=utf-8"));
    const QByteArray body = bodyOf(request);
    // The prefixes in the service's order, the envelope as SOAP 1.1, no header.
    qsizetype last = -1;
    for (const char *prefix : {"xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"",
                               "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\"", "xmlns:xsi=",
                               "xmlns:xsd=", "xmlns:luns2=\"http://update.kavetra.example/LiveUpdateServiceSoap\"",
                               "xmlns:luns=\"http://update.kavetra.example/\"",
                               "xmlns:luns3=\"http://update.kavetra.example/LiveUpdateServiceSoap12\""}) {
        const qsizetype at = body.indexOf(prefix);
        EXPECT_GT(at, last) << prefix;
        last = at;
    }
    EXPECT_FALSE(body.contains("SOAP-ENV:Header"));
    const qsizetype type = body.indexOf("<luns:applicationUpdateType>110</luns:applicationUpdateType>");
    const qsizetype version = body.indexOf("<luns:version>1.3.0 &lt;\xce\xb2&gt;</luns:version>");
    const qsizetype desktop = body.indexOf("<luns:desktopLiveUpdateType>1</luns:desktopLiveUpdateType>");
    EXPECT_GT(type, 0) << body.constData();
    EXPECT_GT(version, type) << body.constData();
    EXPECT_GT(desktop, version);
    EXPECT_TRUE(body.contains("<luns:CheckApplicationVersion>"));
    EXPECT_EQ(service.path(), QStringLiteral("http://example.org/setup.exe"));
    EXPECT_EQ(service.version(), QStringLiteral("1.4.0"));
}

struct AnswerCase {
    const char *name;
    QByteArray answer;
    bool offered;
    bool answered;
};

TEST_F(VersionServiceTest, AnswersAreReadOrRefused) {
    const QByteArray soap12Fault =
        "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>"
        "<env:Fault><env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason><env:Text xml:lang=\"en\">"
        "down</env:Text></env:Reason></env:Fault></env:Body></env:Envelope>";
    const QByteArray soap11Fault = soap11Envelope(
        "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>busy</faultstring></soap:Fault>");
    const QByteArray complete = offerAnswer("http://example.org/kvt-1.4.exe", "1.4.0");
    QByteArray truncated = complete;
    truncated.chop(40);
    const QByteArray huge = httpAnswer(versionResult("<CheckApplicationVersionResult><Path>" +
                                                     QByteArray(10 * 1024 * 1024, 'a') +
                                                     "</Path><Version>9</Version></CheckApplicationVersionResult>"));
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "<x>";
    const AnswerCase cases[] = {
        {"complete", complete, true, true},
        {"SOAP 1.2 envelope", "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\n\r\n"
            "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
            "<CheckApplicationVersionResponse xmlns=\"http://update.kavetra.example/\"><CheckApplicationVersionResult>"
            "<Version>2</Version><Path>http://h/s</Path></CheckApplicationVersionResult>"
            "</CheckApplicationVersionResponse></e:Body></e:Envelope>", true, true},
        {"no result", httpAnswer(versionResult("")), false, true},
        {"empty path", offerAnswer("", "1.4.0"), false, true},
        {"empty version", offerAnswer("http://example.org/s.exe", ""), false, true},
        {"missing version", httpAnswer(versionResult("<CheckApplicationVersionResult><Path>http://x/</Path>"
                                                     "</CheckApplicationVersionResult>")), false, true},
        {"SOAP 1.1 fault", httpAnswer(soap11Fault, "500 Internal Server Error"), false, false},
        {"SOAP 1.2 fault", httpAnswer(soap12Fault, "500 Internal Server Error"), false, false},
        {"malformed", httpAnswer("<soap:Envelope><oops"), false, false},
        {"not even HTTP", "garbage\r\n\r\n", false, false},
        {"truncated", complete.left(complete.size() - 40) + QByteArray(), false, false},
        {"10 MB", huge, false, false},
        {"deep nesting", httpAnswer(soap11Envelope(deep)), false, false},
        {"HTTP 500 page", "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\nContent-Length: 13\r\n\r\n"
                          "<html></html>", false, false},
        {"HTTP 404", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, false},
        {"negative length", "HTTP/1.1 501 Internal\r\nContent-Length: -234\r\n\r\n>", false, false},
        {"negative length, odd name", "HTTP/1.1 501 Internal\r\nContent@Length: -234\r\n\r\n>", false, false},
        {"length past the limit", "HTTP/1.1 500 Internal\r\nContent-Length: 18446744073709551615\r\n\r\n<html>",
         false, false},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        StubHttpServer stub(c.answer);
        LiveUpdateService service;
        service.setEndpoint(QString::fromLatin1(stub.url()));
        EXPECT_EQ(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")), c.offered);
        EXPECT_EQ(service.answered(), c.answered);
        if (!c.offered) {
            EXPECT_TRUE(service.path().isEmpty());
            EXPECT_TRUE(service.version().isEmpty());
        }
        // The same bytes read from memory give the same outcome.
        EXPECT_EQ(parseVersionAnswer(c.answer, nullptr, nullptr), c.offered);
    }
}

TEST_F(VersionServiceTest, AFailedCallDoesNotReportTheEarlierAnswer) {
    StubHttpServer stub(offerAnswer("http://example.org/setup.exe", "1.4.0"));
    LiveUpdateService service;
    service.setEndpoint(QString::fromLatin1(stub.url()));
    ASSERT_TRUE(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
    stub.setAnswer(httpAnswer(versionResult("")));
    EXPECT_FALSE(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
    EXPECT_TRUE(service.path().isEmpty());
    EXPECT_TRUE(service.version().isEmpty());
}

TEST_F(VersionServiceTest, UnusableEndpointsFailWithoutConnecting) {
    int closedPort = 0;
    {
        StubHttpServer gone;
        closedPort = gone.port();
    }
    for (const QString &endpoint :
         {QString(), QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("file:///etc/passwd"),
          QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)}) {
        SCOPED_TRACE(endpoint.toStdString());
        LiveUpdateService service;
        service.setEndpoint(endpoint);
        EXPECT_FALSE(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
        EXPECT_FALSE(service.answered());
    }
}

TEST_F(VersionServiceTest, ProxySeesTheAbsoluteAddressAndCredentialsAndClearProxyGoesDirect) {
    StubHttpServer proxy(offerAnswer("http://example.org/via-proxy.exe", "1.5"));
    StubHttpServer service(offerAnswer("http://example.org/direct.exe", "1.5"));
    LiveUpdateService client;
    client.setEndpoint(QString::fromLatin1(service.url()));
    client.setProxy(QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("ann"), QStringLiteral("s3cret"));
    ASSERT_TRUE(client.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(service.requests().isEmpty());
    const QByteArray request = proxy.requests().first();
    EXPECT_TRUE(request.startsWith("POST " + service.url() + " HTTP/1.")) << request.left(120).constData();
    EXPECT_EQ(header(request, "Proxy-Authorization"), "Basic " + QByteArray("ann:s3cret").toBase64());
    EXPECT_EQ(client.path(), QStringLiteral("http://example.org/via-proxy.exe"));

    client.clearProxy();
    ASSERT_TRUE(client.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
    EXPECT_EQ(proxy.requests().size(), 1);
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_FALSE(service.requests().first().contains("Proxy-Authorization"));
    EXPECT_EQ(client.path(), QStringLiteral("http://example.org/direct.exe"));
}

TEST_F(VersionServiceTest, ProxyPortsOutsideTheRangeAreRefused) {
    StubHttpServer service(offerAnswer("http://example.org/direct.exe", "1.5"));
    for (int port : {-1, 0, 65536}) {
        LiveUpdateService client;
        client.setEndpoint(QString::fromLatin1(service.url()));
        client.setProxy(QStringLiteral("127.0.0.1"), port, QString(), QString());
        EXPECT_FALSE(client.checkApplicationVersion(110, 1, QStringLiteral("1.3.0"))) << port;
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(VersionServiceTest, HttpsChecksTheServersCertificate) {
    kvt::test::TlsStubServer stub(offerAnswer("https://example.org/setup.exe", "1.4.0"));
    {
        // Not vouched for by the system's store: no request goes out.
        LiveUpdateService service;
        service.setEndpoint(QString::fromLatin1(stub.url()));
        EXPECT_FALSE(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
        EXPECT_FALSE(service.answered());
        EXPECT_EQ(stub.handshakes(), 0);
        EXPECT_TRUE(stub.requests().isEmpty());
    }
    // Trusted, and issued to the host: the call goes through.
    QTemporaryFile trusted;
    ASSERT_TRUE(trusted.open());
    trusted.write(stub.certificatePem());
    trusted.flush();
    UpdateCallLimits limits = defaultUpdateCallLimits();
    limits.certificateFile = trusted.fileName().toStdString();
    LiveUpdateService service(limits);
    service.setEndpoint(QString::fromLatin1(stub.url()));
    EXPECT_TRUE(service.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
    EXPECT_EQ(service.version(), QStringLiteral("1.4.0"));
    ASSERT_EQ(stub.requests().size(), 1);
    EXPECT_TRUE(stub.requests().first().contains("<luns:version>1.3.0</luns:version>"));

    // Trusted but reached under another name: refused.
    LiveUpdateService renamed(limits);
    renamed.setEndpoint(QString::fromLatin1(stub.url()).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")));
    EXPECT_FALSE(renamed.checkApplicationVersion(110, 1, QStringLiteral("1.3.0")));
    EXPECT_EQ(stub.requests().size(), 1);
}

}  // namespace
