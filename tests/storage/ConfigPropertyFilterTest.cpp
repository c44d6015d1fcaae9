// Property filters on the document and global configuration.

#include "ConfigTestSupport.h"

#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kvt::test;

namespace {

// A receiver that records what reaches its slot.
class Receiver : public QObject {
    Q_OBJECT

public:
    QVariantList received;  // value and name of each call, in turn

public slots:
    void onChanged(const QVariant &value, const QString &name) { received << value << name; }
};

}  // namespace

TEST(ConfigPropertyFilter, PassesOnlyTheNamesAddedToIt) {
    ConfigFixture f;
    Receiver receiver;
    CConfigPropertyFilter *filter =
        ConnectProjectConfigProperties(f.config.get(), &receiver, SLOT(onChanged(QVariant, QString)));
    ASSERT_EQ(filter->parent(), &receiver);

    f.config->SetProperty("watched", 1);  // nothing added yet
    filter->AddProperty(QStringLiteral("watched"));
    filter->AddProperty(QString());
    f.config->SetProperty("watched", 2);
    f.config->SetProperty("Watched", 3);  // names are case-sensitive
    f.config->SetProperty("other", 4);
    f.config->EnsureProperty("watched", 5);  // reports the stored value

    EXPECT_EQ(receiver.received, (QVariantList{2, QStringLiteral("watched"), 2, QStringLiteral("watched")}));
}

TEST(ConfigPropertyFilter, DocumentAndGlobalFiltersHearOnlyTheirOwnNames) {
    ConfigFixture f;
    Receiver receiver;
    const QString global = QStringLiteral("@filter_test_global");
    CConfigPropertyFilter *project =
        ConnectProjectConfigProperties(f.config.get(), &receiver, SLOT(onChanged(QVariant, QString)));
    CConfigPropertyFilter *globalFilter = ConnectGlobalConfigProperties(&receiver, SLOT(onChanged(QVariant, QString)));
    for (CConfigPropertyFilter *filter : {project, globalFilter}) {
        filter->AddProperty(global);
        filter->AddProperty(QStringLiteral("document"));
    }

    f.config->SetProperty(global, 1);
    f.config->SetProperty("document", 2);

    // Once each: the global change through the global filter, the document one through the
    // project filter.
    EXPECT_EQ(receiver.received, (QVariantList{1, global, 2, QStringLiteral("document")}));
}

TEST(ConfigPropertyFilter, BadReceiverIsRefused) {
    ConfigFixture f;
    Receiver receiver;
    EXPECT_THROW(ConnectProjectConfigProperties(f.config.get(), nullptr, SLOT(onChanged(QVariant, QString))),
                 std::invalid_argument);
    EXPECT_THROW(ConnectGlobalConfigProperties(&receiver, SLOT(noSuchSlot(QVariant, QString))), std::invalid_argument);
    EXPECT_TRUE(receiver.children().isEmpty());
}

#include "ConfigPropertyFilterTest.moc"
