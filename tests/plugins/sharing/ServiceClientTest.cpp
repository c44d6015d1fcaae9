// The sharing client against the stub service on 127.0.0.1: the encrypted login, the session
// header, the ten calls and their caches, 64-bit dates, the password limit, a list too long to
// take, and calls from two threads that never overlap.

#include "plugins/sharing/ServiceClient.h"
#include "tests/plugins/sharing/ClientTestSupport.h"
#include "tests/plugins/sharing/stub/ScriptedResponder.h"
#include "tests/plugins/sharing/stub/ShareStubService.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace kvt::sharing::test {
namespace {

// Members are built in declaration order, so password and stub exist before the constructor body
// registers the user, and they are destroyed in reverse, so the client goes before the service it
// talks to. Each test gets its own fixture, so the stub's counters start afresh every time.
class ServiceClientTest : public ::testing::Test {
protected:
    ServiceClientTest()
    {
        stub.addUser("ann", password);
        client = std::make_unique<ServiceClient>(
            loopbackDeployment(stub.endpoint(), stub.publicKeyPem(), stub.applicationId()));
    }

    // The bytes pass through a std::string of known length, so zero bytes are kept. The temporary
    // stream is destroyed at the end of its statement, which flushes and closes the file before
    // the path is handed out.
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(QLatin1String(name));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes.toStdString();
        return path;
    }

    // Non-ASCII and a surrogate pair: the block carries UTF-16 units, low byte first.
    const QString password = QString::fromUtf8("pässwörd-\xF0\x9F\x94\x91");
    ShareStubService stub;
    QTemporaryDir folder;
    std::unique_ptr<ServiceClient> client;
};

TEST_F(ServiceClientTest, LoginSendsTheEncryptedPasswordWithoutHeaderAndLaterCallsCarryTheSession)
{
    // This call does reach the service, which is why callsWithoutSession is 1 further down. The
    // client reports the refusal by throwing a QString, not by returning false.
    EXPECT_THROW(client->getProject(*std::make_unique<ProjectRecord>()), QString);  // no session yet
    ASSERT_TRUE(client->login("ann", password));
    // A snapshot: later checks have to ask stub.log() again to see newer counts.
    const StubLog log = stub.log();
    EXPECT_EQ(log.lastLoginBlockSize, 128);
    EXPECT_EQ(log.lastLoginPassword, password);
    EXPECT_EQ(log.lastLoginApplicationId, stub.applicationId());
    EXPECT_EQ(log.loginsWithHeader, 0);
    EXPECT_EQ(client->accountName(), QStringLiteral("ann@example.org"));

    EXPECT_TRUE(client->getProjects());
    EXPECT_EQ(stub.log().callsWithoutSession, 1);  // only the call before the login
    EXPECT_FALSE(stub.log().lastSessionSent.empty());
    // A second login goes out without the first session's header.
    ASSERT_TRUE(client->login("ann", password));
    // The counter covers both logins, so zero means that the session held from the first one was
    // left out of the second.
    EXPECT_EQ(stub.log().loginsWithHeader, 0);
}

TEST_F(ServiceClientTest, PasswordsAreRefusedOverTheLimitAndWrongOnesAreNamed)
{
    // Returns the text of the thrown QString, or an empty string when login() returns at all,
    // whether true or false. A login that is wrongly let through therefore fails the comparison
    // with the expected message.
    const auto messageOf = [&](const QString &user, const QString &pass) {
        try {
            client->login(user, pass);
        } catch (const QString &message) {
            return message;
        }
        return QString();
    };
    // Taken just before the call, so that an unchanged count proves the length check comes before
    // any traffic. 44 characters is the shortest password refused.
    const int before = stub.log().requests;
    EXPECT_EQ(messageOf("ann", QString(44, QLatin1Char('x'))),
              QStringLiteral("The password is too long: at most 43 characters can be sent."));
    EXPECT_EQ(stub.log().requests, before);  // nothing was sent
    EXPECT_EQ(messageOf("ann", QStringLiteral("wrong")), QStringLiteral("Invalid user name or password specified"));

    // The boundary itself: 43 characters, 86 bytes as UTF-16, must still go through.
    stub.addUser("bob", QString(43, QLatin1Char('y')));
    EXPECT_TRUE(client->login("bob", QString(43, QLatin1Char('y'))));
    // An empty password is encrypted like any other: the block keeps its 128 bytes and decrypts to
    // an empty string.
    stub.addUser("eve", QString());
    EXPECT_TRUE(client->login("eve", QString()));
    EXPECT_EQ(stub.log().lastLoginBlockSize, 128);
    EXPECT_EQ(stub.log().lastLoginPassword, QString());

    // This deployment is given neither the stub's public key nor its application id, and login()
    // then throws.
    ServiceClient unconfigured(loopbackDeployment(stub.endpoint()));
    EXPECT_THROW(unconfigured.login("ann", password), QString);
}

TEST_F(ServiceClientTest, PublishListDownloadRevisionsContactsAndDelete)
{
    ASSERT_TRUE(client->login("ann", password));
    // The length is passed explicitly because a construction from the bare literal would stop at
    // the zero: 13 bytes, the zero and 11 more make 25.
    const QString first = writeFile("plan.kvt", QByteArray("first version\0with a zero", 25));
    // A lower bound in whole seconds. The publication may fall in the same second, hence the
    // "greater or equal" below.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // An empty identifier publishes a new project, and the identifier it got is returned: 36
    // characters in lower case, hyphens included.
    const QString id = client->publishProject("Plan", QString(), first, {{"Bea", "bea@example.org"}});
    ASSERT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toLower());
    EXPECT_GE(stub.log().lastPublishedCreated, before);
    EXPECT_EQ(stub.log().lastPublishedCreated, stub.log().lastPublishedUpdated);
    EXPECT_TRUE(stub.log().lastUnlock);
    ASSERT_EQ(stub.projects().size(), 1u);
    // The order turns round on the way: the client takes name and address, the stub keeps address
    // and name.
    EXPECT_EQ(stub.projects()[0].collaborators,
              (std::vector<std::pair<std::string, std::string>>{{"bea@example.org", "Bea"}}));
    ASSERT_TRUE(client->findProject(id));  // a new project joins the cache

    ASSERT_TRUE(client->getProjects());
    ASSERT_EQ(client->projects().size(), 1);
    // A copy, so that the caller's record and the client's cache can be checked separately after
    // the download. A record from the list has no entity tag until getProject() brings one.
    ProjectRecord record = client->projects()[0];
    EXPECT_EQ(record.name(), QStringLiteral("Plan"));
    EXPECT_TRUE(record.etag().isEmpty());
    ASSERT_TRUE(client->getProject(record));
    EXPECT_TRUE(stub.log().lastLockAsked);
    EXPECT_EQ(record.data(), QByteArray("first version\0with a zero", 25));
    EXPECT_EQ(record.etag(), QString::fromStdString(stub.projects()[0].etag));
    EXPECT_EQ(client->findProject(id)->etag(), record.etag());  // the cache has the download too

    // An update sends the downloaded entity tag; the list fetched again starts without one.
    const QString second = writeFile("plan2.kvt", "second version");
    EXPECT_EQ(client->publishProject("Plan", id, second, {}), id);
    EXPECT_EQ(stub.log().lastEtagSent, record.etag().toStdString());
    EXPECT_EQ(stub.projects()[0].data, QByteArray("second version"));
    ASSERT_TRUE(client->getProjects());
    EXPECT_TRUE(client->findProject(id)->etag().isEmpty());
    // The fresh list has replaced the cached record and with it the entity tag, so this update is
    // refused although the same client made the last change. A project must be downloaded again
    // after getProjects() before it can be updated.
    try {
        client->publishProject("Plan", id, second, {});
        ADD_FAILURE() << "a stale entity tag was accepted";
    } catch (const QString &message) {
        EXPECT_EQ(message, QStringLiteral("Unexpected error.\nthe project was changed by someone else"));
    }

    // Revisions: an empty answer marks the history loaded and keeps what the record had.
    record = *client->findProject(id);
    client->getProjectHistory(record);
    EXPECT_TRUE(record.historyLoaded());
    EXPECT_TRUE(record.history().isEmpty());
    // Added straight to the service, so the client learns of this project only through the next
    // getProjects().
    StubProject withHistory;
    withHistory.id = "00000000-0000-4000-8000-000000000042";
    withHistory.name = "Old";
    // Dates past 2106 need all 64 bits.
    withHistory.created = 5000000000LL;
    withHistory.updated = 5000000060LL;
    withHistory.history = {{"r1", "Monday", 5000000000LL, 5000000001LL, "monday's bytes"},
                           {"r2", "Tuesday", 5000086400LL, 5000086401LL, "tuesday's bytes"}};
    stub.addProject(withHistory);
    ASSERT_TRUE(client->getProjects());
    ProjectRecord old = *client->findProject(QString::fromStdString(withHistory.id));
    // Cut to 32 bits, 5000000000 would turn into 705032704, a moment in 1992, so a narrowed date
    // cannot pass here.
    EXPECT_EQ(old.created(), QDateTime::fromSecsSinceEpoch(5000000000LL, Qt::UTC));
    EXPECT_EQ(old.updated().toSecsSinceEpoch(), 5000000060LL);
    client->getProjectHistory(old);
    ASSERT_EQ(old.history().size(), 2);
    EXPECT_EQ(old.history()[1].name(), QStringLiteral("Tuesday"));
    EXPECT_EQ(old.history()[1].created().toSecsSinceEpoch(), 5000086400LL);
    // The revision's bytes replace the data of the record passed in and of the cached one, which
    // is looked up by the project's identifier.
    client->getProjectHistoryData(old, "r2");
    EXPECT_EQ(old.data(), QByteArray("tuesday's bytes"));
    EXPECT_EQ(client->findProject(old.id())->data(), QByteArray("tuesday's bytes"));
    // An unknown revision is no error: nothing is thrown and the data of the last successful
    // download stays.
    client->getProjectHistoryData(old, "unknown");
    EXPECT_EQ(old.data(), QByteArray("tuesday's bytes"));

    // Contacts: an empty answer keeps the earlier list.
    stub.addContact("Cid", "cid@example.org");
    EXPECT_TRUE(client->getContacts());
    EXPECT_EQ(client->contacts(), (QList<CollaboratorRecord>{{"Cid", "cid@example.org"}}));
    stub.clearContacts();
    EXPECT_TRUE(client->getContacts());
    EXPECT_EQ(client->contacts().size(), 1);

    // Delete, then delete again.
    EXPECT_TRUE(client->deleteProject(id));
    // The project left is the one with the history; the published one is gone.
    EXPECT_EQ(stub.projects().size(), 1u);
    try {
        client->deleteProject(id);
        ADD_FAILURE() << "a missing project was deleted";
    } catch (const QString &message) {
        EXPECT_EQ(message, QStringLiteral("Project doesn't exist on server."));
    }
    EXPECT_FALSE(client->findProject(QString()));
    client->logout();
}

TEST_F(ServiceClientTest, PublishRefusesMissingAndOversizedFiles)
{
    ASSERT_TRUE(client->login("ann", password));
    // Counted after the login, so the comparison at the end covers the two refused publications
    // alone.
    const int before = stub.log().requests;
    EXPECT_THROW(client->publishProject("Plan", QString(), folder.filePath("missing.kvt"), {}), QString);
    // One byte over the limit is the smallest size refused. The inner block closes the file before
    // it is published.
    const QString huge = folder.filePath("huge.kvt");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(ServiceClient::maxDocumentBytes() + 1));  // sparse: costs no disk
    }
    try {
        client->publishProject("Plan", QString(), huge, {});
        ADD_FAILURE() << "an oversized file was sent";
    } catch (const QString &message) {
        EXPECT_EQ(message, QStringLiteral("The project file is too large to be published."));
    }
    EXPECT_EQ(stub.log().requests, before);
    // A refused publication leaves no entry in the cache, unlike a successful one, which joins it
    // at once.
    EXPECT_TRUE(client->projects().isEmpty());
}

TEST_F(ServiceClientTest, CallsFromTwoThreadsNeverOverlap)
{
    ASSERT_TRUE(client->login("ann", password));
    // Atomic because both threads may add to it.
    std::atomic<int> failures{0};
    // Exceptions are caught inside the loop because one that leaves a thread's function ends the
    // whole program. Both threads also read projects(), so the list is copied out while the other
    // thread may be replacing it.
    const auto work = [&](bool reader) {
        for (int i = 0; i < 500; ++i) {
            try {
                if (reader ? !client->getProjects() : !client->getContacts())
                    ++failures;
                (void)client->projects();
            } catch (const QString &) {
                ++failures;
            }
        }
    };
    std::thread one(work, true);
    std::thread two(work, false);
    one.join();
    two.join();
    EXPECT_EQ(failures, 0);
    // The service never saw two calls at once, so the client itself puts them in a row. The total
    // is 1 login plus 2 times 500 calls, 1001, which also shows that none was dropped or repeated.
    EXPECT_EQ(stub.maxConcurrent(), 1);
    EXPECT_EQ(stub.log().requests, 1001);
}

TEST(ServiceClientFailures, LostConnectionEmptiesTheProjectListAndKeepsTheSession)
{
    // Held by pointer, outside the fixture, so that the service can be destroyed in the middle of
    // the test.
    auto stub = std::make_unique<ShareStubService>();
    stub->addUser("ann", "pw");
    StubProject project;
    project.id = "00000000-0000-4000-8000-000000000001";
    project.name = "Kept";
    stub->addProject(project);
    ServiceClient client(loopbackDeployment(stub->endpoint(), stub->publicKeyPem(), stub->applicationId()));
    ASSERT_TRUE(client.login("ann", "pw"));
    ASSERT_TRUE(client.getProjects());
    ASSERT_EQ(client.projects().size(), 1);
    stub.reset();  // the service goes away: its port is closed
    // The earlier list is not kept as a fallback: after a failed fetch projects() is empty. The
    // account name, in contrast, outlives both this failure and the failed login after it.
    EXPECT_THROW(client.getProjects(), QString);
    EXPECT_TRUE(client.projects().isEmpty());
    EXPECT_THROW(client.login("ann", "pw"), QString);
    EXPECT_EQ(client.accountName(), QStringLiteral("ann@example.org"));
}

TEST(ServiceClientFailures, NoConnectionAndAListTooLongToTake)
{
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/Service.asmx";
    ServiceClient offline(loopbackDeployment(closed));
    try {
        // No login is needed first: the missing connection is noticed before any session could
        // matter.
        offline.getProjects();
        ADD_FAILURE() << "no connection went unnoticed";
    } catch (const QString &message) {
        EXPECT_EQ(message, QStringLiteral("No Internet connection detected. Please check it or contact your "
                                          "system administrator"));
    }
    EXPECT_TRUE(offline.projects().isEmpty());

    // A million projects: the answer is refused at the list bound, not read into memory.
    ScriptedResponder responder;
    responder.setProjectStream(1000000);
    // Short time-outs because the silent service at the end of this test is waited for in full.
    ServiceClient client(withShortTimeOuts(loopbackDeployment(responder.endpoint())));
    // An answer that cannot be taken gives false, while a missing connection throws. The byte
    // count shows that the stream was broken off early.
    EXPECT_FALSE(client.getProjects());
    EXPECT_TRUE(client.projects().isEmpty());
    EXPECT_LT(responder.streamedBytes(), 100LL * 1024 * 1024);

    // A silent service ends the call by the time-out, reported as a failed call.
    responder.setSilent();
    EXPECT_FALSE(client.getContacts());
}

}  // namespace
}  // namespace kvt::sharing::test
