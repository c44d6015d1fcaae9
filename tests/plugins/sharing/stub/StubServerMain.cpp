// kvt-sharing-stub: the loopback stand-in for the sharing service as a program, to look at the
// sharing plug-in in the running program. It serves the user "ann" (password "secret") with one
// contact and the projects named on the command line, each with the bytes of a document file and
// one earlier revision, and writes a settings file for the program (endpoint, public key,
// application identifier, the plug-in enabled) into the folder given. Runs until SIGINT or SIGTERM,
// or until the process that started it ends.
//
//   kvt-sharing-stub FOLDER NAME=DOCUMENT.kvt...

#include "tests/plugins/sharing/stub/ShareStubService.h"

#include <QFile>
#include <QString>

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <string>

using kvt::sharing::test::ShareStubService;
using kvt::sharing::test::StubProject;
using kvt::sharing::test::StubRevision;

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvt-sharing-stub FOLDER NAME=DOCUMENT.kvt...\n");
        return 2;
    }
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    // A test that started it and was killed takes it along.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    ShareStubService stub;
    stub.addUser("ann", QStringLiteral("secret"));
    stub.addContact("Bob Miller", "bob@example.org");
    for (int i = 2; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        QFile document(argument.mid(equals + 1));
        if (equals <= 0 || !document.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kvt-sharing-stub: cannot read %s\n", argv[i]);
            return 1;
        }
        StubProject project;
        project.id = "00000000-0000-4000-8000-00000000000" + std::to_string(i);
        project.name = argument.left(equals).toStdString();
        project.created = 1765000000;
        project.updated = 1765700000;
        project.data = document.readAll();
        project.etag = "e" + std::to_string(i);
        project.history.push_back(StubRevision{"rev-" + std::to_string(i), project.name + " (first draft)",
                                               1765000000, 1765100000, project.data});
        stub.addProject(project);
    }

    const QString folder = QString::fromLocal8Bit(argv[1]);
    QFile key(folder + QStringLiteral("/sharing-key.pem"));
    QFile settings(folder + QStringLiteral("/Kavetra.conf"));
    if (!key.open(QIODevice::WriteOnly) || !settings.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "kvt-sharing-stub: cannot write into %s\n", argv[1]);
        return 1;
    }
    key.write(stub.publicKeyPem().c_str());
    key.close();
    settings.write("[KVT_PLUGINS]\nGoogle%20Apps=true\n\n[Sharing]\nEndpoint=" + QByteArray(stub.endpoint().c_str()) +
                   "\nPublicKeyFile=" + key.fileName().toUtf8() + "\nApplicationID=" +
                   QByteArray(stub.applicationId().c_str()) + "\n");
    settings.close();
    std::printf("%s\n", stub.endpoint().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stop, &received);
    return 0;
}
