// What each of the client's calls makes of the service's answers: success, the error codes it
// names, codes it does not, missing parts, and failed calls.

#include "plugins/sharing/ServiceClient.h"
#include "tests/plugins/sharing/ClientTestSupport.h"
#include "tests/plugins/sharing/stub/ScriptedResponder.h"

#include <QTemporaryFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

#include <functional>

namespace kvt::sharing::test {
namespace {

// Wraps the inner XML the way the service nests it: for "Login", a LoginResponse holding a
// LoginResult, inside the envelope and an HTTP answer. The operation has to match the call under
// test.
QByteArray result(const char *operation, const QByteArray &inner)
{
    // Starting from a QByteArray makes each + a concatenation; two plain character pointers could
    // not be added.
    return httpAnswer(envelope(QByteArray("<ns1:") + operation + "Response><ns1:" + operation + "Result>" + inner
                               + "</ns1:" + operation + "Result></ns1:" + operation + "Response>"));
}

// The inner part of a refusal. The code is an index into the table below and must lie between 0
// and 10; the answer carries the name, not the number, so failure(8) sends ProjectDoesNotExists.
QByteArray failure(int code)
{
    // The position in this list is the code the cases refer to, so entries must not be reordered.
    static const char *const names[] = {"NoError", "UnexpectedError", "WrongRequest", "InvalidArguments",
                                        "WrongUsernameOrPassword", "NotAuthenticated", "VersionsMismatch",
                                        "NotPremierDomainAccount", "ProjectDoesNotExists", "NoGetPermission",
                                        "NoUpdatePermission"};
    return QByteArray("<ns1:Success>false</ns1:Success><ns1:Error><ns1:Code>") + names[code]
        + "</ns1:Code><ns1:Message>service says no</ns1:Message></ns1:Error>";
}

// The outcome of one call: "true", "false", "done" or the thrown message.
using Call = std::function<QString(ServiceClient &)>;

// Turns return values and thrown messages into one comparable text. The "throws: " prefix keeps a
// thrown message apart from a returned one. Only QString is caught; an exception of another type
// escapes and fails the test.
QString outcome(ServiceClient &client, const Call &call)
{
    try {
        return call(client);
    } catch (const QString &message) {
        return QStringLiteral("throws: ") + message;
    }
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

TEST(ServiceClientOutcomes, EachCallPerAnswer)
{
    QTemporaryFile document;
    ASSERT_TRUE(document.open());
    document.write("bytes");
    // The client is given only the path, so the bytes must leave this object's buffer before a
    // publication reads the file.
    document.flush();
    const QString path = document.fileName();

    const Call login = [](ServiceClient &c) { return flag(c.login("ann", "secret")); };
    const Call getProjects = [](ServiceClient &c) { return flag(c.getProjects()); };
    // Reports data and ETag together, so "bytes/e7" shows that the base64 content was decoded and
    // that the tag was stored in the caller's record.
    const Call getProject = [](ServiceClient &c) {
        ProjectRecord record("p1", "P", 0, 0);
        return c.getProject(record) ? QString::fromUtf8(record.data()) + "/" + record.etag() : QStringLiteral("false");
    };
    const Call getContacts = [](ServiceClient &c) { return flag(c.getContacts()); };
    const Call deleteProject = [](ServiceClient &c) { return flag(c.deleteProject("p1")); };
    // Adds "+cached" when the client can find the project afterwards, so the case checks the
    // client's own list as well as the returned id.
    const Call publishNew = [path](ServiceClient &c) {
        const QString id = c.publishProject("P", "p9", path, {});
        return id + (c.findProject(id) ? "+cached" : "");
    };
    // The record is filled beforehand so that an untouched one can be recognised. Revision data
    // replaces only the content, giving "old/e1"; an error or a failed call leaves "before/e1" and
    // throws nothing.
    const Call historyData = [](ServiceClient &c) {
        ProjectRecord record("p1", "P", 0, 0);
        record.setData(QByteArray("before"));
        record.setEtag("e1");
        c.getProjectHistoryData(record, "r1");
        return QString::fromUtf8(record.data()) + "/" + record.etag();
    };
    // Starts with one entry to tell "nothing came" from "list cleared". A successful answer
    // without a history marks the record as loaded and keeps the entry, "true/1"; a failed call
    // gives "false/1".
    const Call history = [](ServiceClient &c) {
        ProjectRecord record("p1", "P", 0, 0);
        record.addHistory(ProjectHistoryRecord("old", "Old", 0, 0));
        c.getProjectHistory(record);
        return flag(record.historyLoaded()) + "/" + QString::number(record.history().size());
    };

    // One row: the label for failure reports, the call, the complete HTTP answer it meets and the
    // exact text outcome() must return.
    struct Case {
        const char *name;
        Call call;
        QByteArray answer;
        QString expected;
    };
    // Two entries, the second marked nil. The table only checks that the call succeeds with it;
    // the end of the test counts what was kept.
    const QByteArray projectsTwo = "<ns1:Success>true</ns1:Success><ns1:Projects><ns1:ProjectBase><ns1:ID>a</ns1:ID>"
                                   "<ns1:Type>KVT</ns1:Type><ns1:DateCreated>2024-01-01T00:00:00Z</ns1:DateCreated>"
                                   "<ns1:DateUpdated>2024-01-01T00:00:00Z</ns1:DateUpdated></ns1:ProjectBase>"
                                   "<ns1:ProjectBase xsi:nil=\"true\"/></ns1:Projects>";
    const QByteArray project = "<ns1:Success>true</ns1:Success><ns1:Project><ns1:ID>p1</ns1:ID><ns1:Type>KVT</ns1:Type>"
                               "<ns1:DateCreated>2024-01-01T00:00:00Z</ns1:DateCreated><ns1:DateUpdated>"
                               "2024-01-01T00:00:00Z</ns1:DateUpdated><ns1:BinaryData>Ynl0ZXM=</ns1:BinaryData>"
                               "<ns1:ShareProject>false</ns1:ShareProject><ns1:CreateEvents>false</ns1:CreateEvents>"
                               "<ns1:ETag>e7</ns1:ETag></ns1:Project><ns1:Countdown>0</ns1:Countdown>"
                               "<ns1:UserProjectRole>Editor</ns1:UserProjectRole>";
    // Expected when no usable result arrives at all: an envelope without GetProjectResult, or an
    // HTTP error.
    const QString unknownProject = QStringLiteral("throws: Unknown error: error getting data from project");
    // Expected when a result did arrive but brings no project, either with a code that has no
    // message of its own in getProject or with success claimed and the project left out.
    const QString seeCode =
        QStringLiteral("throws: Unknown error: error getting data from project, see error code for details.");
    // The same code can end differently per call: 8 makes login return false, getProject throw the
    // general text and deleteProject throw a message of its own. Likewise code 5 throws from login
    // but only gives false from getProjects. Failed calls vary too: login, getProject and
    // publishProject throw, while the lists and deleteProject answer false. Messages are compared
    // character for character, so a changed wording in the client needs a change here.
    const Case cases[] = {
        {"login: session", login, result("Login", "<ns1:Success>true</ns1:Success><ns1:SessionID>s</ns1:SessionID>"), "true"},
        {"login: code 1", login, result("Login", failure(1)), "throws: Unexected error"},
        {"login: code 2", login, result("Login", failure(2)), "throws: Wrong request"},
        {"login: code 3", login, result("Login", failure(3)), "throws: Invalid arguments"},
        {"login: code 4", login, result("Login", failure(4)), "throws: Invalid user name or password specified"},
        {"login: code 5", login, result("Login", failure(5)), "throws: Not authentificated"},
        {"login: code 8", login, result("Login", failure(8)), "false"},
        {"login: no error part", login, result("Login", "<ns1:Success>false</ns1:Success>"), "false"},
        {"login: HTTP 503", login, httpAnswer("busy", "503 Service Unavailable"), "throws: Unknown __ns1__Login error."},
        {"projects: list with a nil entry", getProjects, result("GetProjects", projectsTwo), "true"},
        {"projects: empty list", getProjects, result("GetProjects", "<ns1:Success>true</ns1:Success><ns1:Projects/>"),
         "true"},
        {"projects: no list", getProjects, result("GetProjects", failure(5)), "false"},
        {"projects: HTTP 404", getProjects, httpAnswer("gone", "404 Not Found"), "false"},
        {"project: downloaded", getProject, result("GetProject", project), "bytes/e7"},
        {"project: code 9", getProject, result("GetProject", failure(9)), "throws: You have no permissions to open this project"},
        {"project: code 8", getProject, result("GetProject", failure(8)), seeCode},
        {"project: success without project", getProject,
         result("GetProject", "<ns1:Success>true</ns1:Success><ns1:Countdown>0</ns1:Countdown>"
                              "<ns1:UserProjectRole>Editor</ns1:UserProjectRole>"),
         seeCode},
        {"project: no result", getProject, httpAnswer(envelope("<ns1:GetProjectResponse/>")), unknownProject},
        {"project: HTTP 503", getProject, httpAnswer("busy", "503 Service Unavailable"), unknownProject},
        {"history: none", history, result("GetProjectHistory", "<ns1:Success>true</ns1:Success>"), "true/1"},
        {"history: failed call", history, httpAnswer("busy", "503 Service Unavailable"), "false/1"},
        {"revision data", historyData,
         result("GetProjectHistoryData", "<ns1:Success>true</ns1:Success><ns1:ProjectData>b2xk</ns1:ProjectData>"),
         "old/e1"},
        {"revision data: none", historyData, result("GetProjectHistoryData", failure(8)), "before/e1"},
        {"revision data: failed call", historyData, httpAnswer("busy", "503 Service Unavailable"), "before/e1"},
        {"contacts: failed call", getContacts, httpAnswer("busy", "503 Service Unavailable"), "false"},
        {"contacts: none", getContacts, result("GetContacts", "<ns1:Success>true</ns1:Success>"), "true"},
        {"delete: done", deleteProject, result("DeleteProject", "<ns1:Success>true</ns1:Success>"), "true"},
        {"delete: code 1", deleteProject, result("DeleteProject", failure(1)), "throws: Unexpected error."},
        {"delete: code 8", deleteProject, result("DeleteProject", failure(8)), "throws: Project doesn't exist on server."},
        {"delete: code 11", deleteProject, result("DeleteProject", failure(10)), "false"},
        {"delete: failed call", deleteProject, httpAnswer("busy", "503 Service Unavailable"), "false"},
        {"publish: inserted", publishNew,
         result("InsertProject", "<ns1:Success>true</ns1:Success><ns1:Countdown>0</ns1:Countdown>"
                                 "<ns1:ProjectFilePublished>true</ns1:ProjectFilePublished>"
                                 "<ns1:ProjectSpreadsheetCreated>false</ns1:ProjectSpreadsheetCreated>"
                                 "<ns1:ProjectCalendarCreated>false</ns1:ProjectCalendarCreated>"
                                 "<ns1:TasksImported>false</ns1:TasksImported>"),
         "p9+cached"},
        {"publish: refused", publishNew, result("InsertProject", failure(10)), "throws: Unexpected error.\nservice says no"},
        {"publish: failed call", publishNew, httpAnswer("busy", "503 Service Unavailable"), "throws: Unexpected error."},
    };
    ScriptedResponder responder;
    // The login needs a key to encrypt with; the scripted answers never decrypt.
    ServiceDeployment deployment = loopbackDeployment(responder.endpoint());
    {
        // A throwaway key pair made for this run; only its public half is written out as PEM.
        EVP_PKEY *key = EVP_RSA_gen(1024);
        BIO *bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char *data = nullptr;
        // Yields a pointer into the BIO's own memory, not a copy, and the text has no terminating
        // zero. It must therefore be copied with its size, and before BIO_free.
        const long size = BIO_get_mem_data(bio, &data);
        deployment.publicKeyPem.assign(data, std::size_t(size));
        BIO_free(bio);
        EVP_PKEY_free(key);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is set before the call and replaces the previous row's, so one responder
        // serves the whole table.
        responder.setAnswer(c.answer);
        // A new client for each row, so that no session or project list carries over from the row
        // before.
        ServiceClient client(deployment);
        EXPECT_EQ(outcome(client, c.call), c.expected);
    }

    // Without a connection every call says so, but logout, which reports nothing.
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/Service.asmx";
    // Copied from the working deployment so that the key stays in place and the endpoint is the
    // only difference; the login then fails for want of a connection and nothing else.
    ServiceDeployment offline = deployment;
    offline.endpoint = closed;
    const QString noConnection = QStringLiteral(
        "throws: No Internet connection detected. Please check it or contact your system administrator");
    // Includes the calls that answer false or stay silent on an HTTP error: a connection that
    // cannot be made throws from them as well.
    for (const Call &call : {login, getProjects, getProject, getContacts, deleteProject, publishNew, historyData}) {
        ServiceClient client(offline);
        EXPECT_EQ(outcome(client, call), noConnection);
    }
    {
        ServiceClient client(offline);
        EXPECT_EQ(outcome(client, history), noConnection);
        // "done" can only come back if logout() returned normally, since a thrown message would
        // carry the prefix.
        EXPECT_EQ(outcome(client, [](ServiceClient &c) { c.logout(); return QStringLiteral("done"); }), "done");
    }

    // The nil entry of a list is skipped.
    responder.setAnswer(result("GetProjects", projectsTwo));
    ServiceClient client(deployment);
    ASSERT_TRUE(client.getProjects());
    // Two entries were sent, so a size of 1 shows that the nil one left no empty record in the
    // list.
    EXPECT_EQ(client.projects().size(), 1);
}

}  // namespace
}  // namespace kvt::sharing::test
