// No secret leaves the client: over a login, a publication and failed calls, neither the Qt
// messages, nor stderr, nor the thrown messages, nor any file that appeared meanwhile (in the
// working folder, which is a fresh one for the run) holds the password, its ciphertext or the session id.

#include "plugins/sharing/ServiceClient.h"
#include "tests/plugins/sharing/ClientTestSupport.h"
#include "tests/plugins/sharing/stub/ShareStubService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <unistd.h>

namespace kvt::sharing::test {
namespace {

QStringList messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    messages << message;
}

QSet<QString> filesIn(const QStringList &folders)
{
    QSet<QString> files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::NoIteratorFlags);
        while (it.hasNext())
            files.insert(it.next());
    }
    return files;
}

TEST(ServiceClientSecrets, NoSecretInMessagesStderrOrNewFiles)
{
    ShareStubService stub;
    const QString password = QStringLiteral("Sekr1t-Pa55word");
    stub.addUser("ann", password);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString document = folder.filePath(QStringLiteral("plan.kvt"));
    std::ofstream(document.toStdString()) << "plan";
    // The run's working folder is a fresh one: a debug log of the toolkit would land there.
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QStringList watched{folder.path()};
    const QSet<QString> before = filesIn(watched);

    // stderr goes to a file of its own while the client works.
    const QString errorsPath = folder.filePath(QStringLiteral("stderr.txt"));
    std::fflush(stderr);
    const int savedStderr = ::dup(2);
    FILE *errors = std::fopen(errorsPath.toLocal8Bit().constData(), "w");
    ::dup2(::fileno(errors), 2);
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    QStringList thrown;
    {
        ServiceClient client(loopbackDeployment(stub.endpoint(), stub.publicKeyPem(), stub.applicationId()));
        const auto attempt = [&](const std::function<void()> &call) {
            try {
                call();
            } catch (const QString &message) {
                thrown << message;
            }
        };
        attempt([&] { client.login("ann", QStringLiteral("wrong")); });
        attempt([&] { client.login("ann", password); });
        attempt([&] { client.getProjects(); });
        attempt([&] { client.publishProject("Plan", QString(), document, {}); });
        attempt([&] { client.publishProject("Plan", "missing", folder.filePath("nothing.kvt"), {}); });
        attempt([&] { client.deleteProject("missing"); });
        ServiceClient offline(loopbackDeployment("http://127.0.0.1:" + std::to_string(closedPort()) + "/Service.asmx",
                                                 stub.publicKeyPem(), stub.applicationId()));
        attempt([&] { offline.login("ann", password); });
    }
    qInstallMessageHandler(previous);
    QDir::setCurrent(workingFolder);
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    std::fclose(errors);

    const StubLog log = stub.log();
    ASSERT_EQ(log.lastLoginBlock.size(), 128);
    ASSERT_FALSE(log.lastSessionSent.empty());
    ASSERT_EQ(thrown.size(), 4);  // wrong password, missing file, missing project, no connection
    const QList<QByteArray> secrets{password.toUtf8(), password.toLatin1(), log.lastLoginBlock,
                                    log.lastLoginBlock.toBase64(), QByteArray::fromStdString(log.lastSessionSent)};
    QList<QByteArray> outputs;
    outputs << messages.join('\n').toUtf8() << thrown.join('\n').toUtf8();
    QFile captured(errorsPath);
    ASSERT_TRUE(captured.open(QIODevice::ReadOnly));
    outputs << captured.readAll();
    for (const QString &path : filesIn(watched) - before) {
        if (path == errorsPath)
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            outputs << file.read(64 * 1024 * 1024);
        ADD_FAILURE() << "a file appeared: " << path.toStdString();
    }
    for (const QByteArray &output : outputs)
        for (const QByteArray &secret : secrets)
            EXPECT_FALSE(output.contains(secret)) << output.left(200).constData();
}

}  // namespace
}  // namespace kvt::sharing::test
