// The update check as the program runs it: the first-start question, automatic and manual checks
// against a stub service, the reminder, and a check that stays off the GUI thread and ends when
// the checker goes.

#include "StubHttpServer.h"
#include "UpdateTestFixture.h"

#include "tests/support/RecordingSinks.h"
#include "update/FmtUpdateDialog.h"
#include "update/ProxySettingsDlg.h"
#include "update/UpdateChecker.h"
#include "update/UpdateCheckerPriv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include <memory>

using kvt::test::httpAnswer;
using kvt::test::MessageBoxRecorder;
using kvt::test::offerAnswer;
using kvt::test::StubHttpServer;
using kvt::test::UpdateTest;
using kvt::test::versionResult;

namespace {

// What the checker showed: the dialog's class and its message, or the offered version.
struct Shown {
    QString dialog;
    QString text;
    QString setupUrl;
};

class UpdateCheckerTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        UpdateChecker::setDialogRunner([this](QDialog *dialog) {
            Shown shown{QString::fromLatin1(dialog->metaObject()->className()), {}, {}};
            if (auto *update = qobject_cast<FmtUpdateDialog *>(dialog)) {
                update->resize(350, 150);
                update->show();  // delivers the resize that lays the link out
                shown.text = update->textLabel()->text();
                shown.setupUrl = update->setupUrlLabel()->text();
                if (dismissNext)
                    update->remindMeBox()->setChecked(true);
            }
            shows.push_back(shown);
            if (onShow)
                onShow();
        });
    }
    void TearDown() override {
        UpdateChecker::setDialogRunner({});
        UpdateTest::TearDown();
    }

    // Waits (bounded by the call limits) for the worker's check to end and delivers its report.
    static void finishCheck(UpdateChecker &checker) {
        ASSERT_TRUE(checker.worker()->wait(QDeadlineTimer(10000)));
        QCoreApplication::sendPostedEvents();
    }

    // A checker that asks nothing at construction and runs no automatic check.
    std::unique_ptr<UpdateChecker> quietChecker(const QByteArray &url) {
        store("AskForChecking", false);
        store("CheckForUpdtes", false);
        store("ServiceURL", QString::fromLatin1(url));
        return std::make_unique<UpdateChecker>();
    }

    std::vector<Shown> shows;
    bool dismissNext = false;
    std::function<void()> onShow;
};

TEST_F(UpdateCheckerTest, FirstStartAsksOnceAndNoTurnsAutomaticChecksOff) {
    StubHttpServer stub(offerAnswer("http://example.org/s.exe", "2.0"));
    store("ServiceURL", QString::fromLatin1(stub.url()));
    MessageBoxRecorder boxes;
    boxes.sink->answer = QMessageBox::No;
    {
        UpdateChecker checker;
        ASSERT_EQ(boxes.shown().size(), 1);
        const CMessageBoxRequest &question = boxes.shown().first();
        EXPECT_EQ(question.title, QStringLiteral("Application Updater"));
        EXPECT_EQ(question.text, QStringLiteral("Would you like Kavetra to check for updates\non each application start?"));
        EXPECT_EQ(question.buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_FALSE(checker.worker()->isRunning());
        EXPECT_EQ(stored("AskForChecking").toBool(), false);
        EXPECT_EQ(stored("CheckForUpdtes").toBool(), false);
        // The Help command still checks.
        checker.checkNow(QString());
        finishCheck(checker);
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(stub.requests().size(), 1);
    }
    UpdateChecker again;
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(again.worker()->isRunning());
    EXPECT_EQ(stub.requests().size(), 1);
}

TEST_F(UpdateCheckerTest, FirstStartYesChecksAtOnceAndOnLaterStartsWithoutAsking) {
    StubHttpServer stub(offerAnswer("http://example.org/s.exe", "2.0"));
    store("ServiceURL", QString::fromLatin1(stub.url()));
    MessageBoxRecorder boxes;
    boxes.sink->answer = QMessageBox::Yes;
    {
        UpdateChecker checker;
        finishCheck(checker);
        EXPECT_EQ(stored("CheckForUpdtes").toBool(), true);
        ASSERT_EQ(shows.size(), 1u);
        EXPECT_EQ(shows[0].dialog, QStringLiteral("FmtUpdateDialog"));
        EXPECT_TRUE(shows[0].text.contains(QStringLiteral("Kavetra 2.0 from")));
        // The version handed in was empty: the stored default goes out.
        EXPECT_TRUE(stub.requests().value(0).contains("<luns:version>1.0.9</luns:version>"));
    }
    {
        UpdateChecker checker;
        finishCheck(checker);
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(shows.size(), 2u);
    }
}

TEST_F(UpdateCheckerTest, ADismissedVersionStaysQuietUntilAManualCheckOrAnotherVersion) {
    StubHttpServer stub(offerAnswer("http://example.org/v.exe", "V"));
    auto checker = quietChecker(stub.url());
    store("CheckForUpdtes", true);
    dismissNext = true;
    checker->checkForUpdates(QStringLiteral("1.3.0"));
    finishCheck(*checker);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(stored("LastAskedVersion").toString(), QStringLiteral("V"));
    dismissNext = false;

    checker->checkForUpdates(QStringLiteral("1.3.0"));
    finishCheck(*checker);
    EXPECT_EQ(shows.size(), 1u) << "V was dismissed";

    stub.setAnswer(offerAnswer("http://example.org/w.exe", "W"));
    checker->checkForUpdates(QStringLiteral("1.3.0"));
    finishCheck(*checker);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_TRUE(shows[1].text.contains(QStringLiteral("Kavetra W from")));

    stub.setAnswer(offerAnswer("http://example.org/v.exe", "V"));
    checker->checkNow(QString());
    finishCheck(*checker);
    ASSERT_EQ(shows.size(), 3u) << "a manual check shows V again";
    EXPECT_TRUE(shows[2].text.contains(QStringLiteral("Kavetra V from")));
    EXPECT_TRUE(shows[2].setupUrl.contains(QStringLiteral("href=\"setupUrl\"")));
    checker->checkForUpdates(QString());
    finishCheck(*checker);
    EXPECT_EQ(shows.size(), 4u) << "and automatic checks show it until it is dismissed anew";
}

TEST_F(UpdateCheckerTest, ManualOutcomesSayWhatHappened) {
    StubHttpServer stub(offerAnswer("http://example.org/v.exe", "V"));
    auto checker = quietChecker(stub.url());
    checker->checkNow(QString());
    finishCheck(*checker);
    ASSERT_EQ(shows.size(), 1u);

    stub.setAnswer(httpAnswer(versionResult("")));
    checker->checkNow(QString());
    finishCheck(*checker);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[1].text, QStringLiteral("There is no new version available at this time"));

    // Not reached: says so, never that there is nothing new, and never the earlier answer.
    checker->setServiceUrl(QStringLiteral("http://127.0.0.1:1/none"));
    checker->checkNow(QString());
    finishCheck(*checker);
    ASSERT_EQ(shows.size(), 3u);
    EXPECT_TRUE(shows[2].text.contains(QStringLiteral("could not be reached")));

    // An automatic check that fails shows nothing.
    store("CheckForUpdtes", true);
    checker->checkForUpdates(QString());
    finishCheck(*checker);
    EXPECT_EQ(shows.size(), 3u);
}

TEST_F(UpdateCheckerTest, AManualRequestDuringACheckMakesNoSecondCall) {
    StubHttpServer stub(httpAnswer(versionResult("")));
    auto checker = quietChecker(stub.url());
    store("CheckForUpdtes", true);
    stub.holdAnswers();
    checker->checkForUpdates(QString());
    ASSERT_TRUE(stub.waitForRequest());
    checker->checkNow(QString());
    stub.release();
    finishCheck(*checker);
    EXPECT_EQ(stub.requests().size(), 1);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].text, QStringLiteral("There is no new version available at this time"));
}

TEST_F(UpdateCheckerTest, TheEventLoopTurnsWhileTheServiceIsSlow) {
    StubHttpServer stub(offerAnswer("http://example.org/v.exe", "V"));
    auto checker = quietChecker(stub.url());
    stub.holdAnswers();
    QEventLoop loop;
    onShow = [&loop] { loop.quit(); };
    int ticks = 0;
    qint64 largestGap = 0;
    QElapsedTimer sinceLastTick;
    QTimer tick;
    tick.setInterval(5);
    // Only the GUI thread's timer lets the stub answer: if the call blocked this thread, the
    // answer would never come and the call would end on its time-out with nothing shown.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (sinceLastTick.isValid())
            largestGap = std::max(largestGap, sinceLastTick.elapsed());
        sinceLastTick.start();
        if (++ticks == 10)
            stub.release();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(10000);
    tick.start();
    checker->checkNow(QString());
    loop.exec();
    tick.stop();
    EXPECT_GE(ticks, 10);
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(shows[0].text.contains(QStringLiteral("Kavetra V from")));
    RecordProperty("largest_event_loop_gap_ms", int(largestGap));
}

TEST_F(UpdateCheckerTest, DeletingTheCheckerMidCallShutsTheCallDownAndJoins) {
    StubHttpServer stub(offerAnswer("http://example.org/v.exe", "V"));
    auto checker = quietChecker(stub.url());
    stub.holdAnswers();
    checker->checkNow(QString());
    ASSERT_TRUE(stub.waitForRequest());
    QPointer<QThread> worker = checker->worker();
    QElapsedTimer elapsed;
    elapsed.start();
    checker.reset();
    RecordProperty("delete_ms", int(elapsed.elapsed()));
    EXPECT_TRUE(worker.isNull()) << "the thread was joined and destroyed with the checker";
    EXPECT_TRUE(stub.waitForClientClosed());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(shows.empty());
}

TEST_F(UpdateCheckerTest, StoredProxySettingsCarryTheCheck) {
    StubHttpServer proxy(offerAnswer("http://example.org/v.exe", "V"));
    auto checker = quietChecker("http://update.invalid/service.asmx");
    store("UseProxy", true);
    store("Host", QStringLiteral("127.0.0.1"));
    store("Port", proxy.port());
    store("Username", QStringLiteral("ann"));
    store("Password", obfuscatePassword(QStringLiteral("pw")));
    checker->checkNow(QString());
    finishCheck(*checker);
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_TRUE(proxy.requests().first().startsWith("POST http://update.invalid/service.asmx HTTP/1."));
    EXPECT_TRUE(proxy.requests().first().contains("Proxy-Authorization: Basic " + QByteArray("ann:pw").toBase64()));
    ASSERT_EQ(shows.size(), 1u);

    // A proxy with no stored port is refused without connecting.
    Settings::instance()->remove(QStringLiteral("NotificationServerInfo/Port"));
    checker->checkNow(QString());
    finishCheck(*checker);
    EXPECT_EQ(proxy.requests().size(), 1);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_TRUE(shows[1].text.contains(QStringLiteral("could not be reached")));
}

TEST_F(UpdateCheckerTest, ShowProxySettingsRunsTheProxyDialog) {
    auto checker = quietChecker("");
    checker->showProxySettings();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].dialog, QStringLiteral("ProxySettingsDlg"));
}

}  // namespace
