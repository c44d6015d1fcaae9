// The custom spelling dictionaries: the stored list against a decoder of its own, damaged and
// random values, the list model's entries and loading, and the Custom Dictionaries dialog
// attaching Debian's Hunspell files.

#include "dialogs/settings/ComboboxProxyMdl.h"
#include "dialogs/settings/SpellCustomDictionaries.h"
#include "dialogs/settings/SpellDictionariesListMdl.h"
#include "dialogs/settings/SpellDictionaryList.h"
#include "storage/GlobalConfig.h"
#include "tests/support/RecordingSinks.h"
#include "tests/support/TestSupport.h"
#include "widgets/HunSpellChecker.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QtEndian>

#include <algorithm>
#include <optional>

using namespace kvt::test;

namespace {

const QString kDictListSetting = QStringLiteral("@spell_checker_dict_list");
const QString kEnUs = QStringLiteral("/usr/share/hunspell/en_US.dic");
const QString kDeDe = QStringLiteral("/usr/share/hunspell/de_DE.dic");

// A reader written from the record layout alone: big-endian int32 count, then per record two
// int32 values and a string as a uint32 byte length (0xFFFFFFFF: null) and UTF-16BE units.
std::optional<std::vector<SpellDictionaryEntry>> independentDecode(const QByteArray &bytes) {
    qsizetype at = 0;
    auto readInt = [&](qint32 *value) {
        if (bytes.size() - at < 4)
            return false;
        *value = qFromBigEndian<qint32>(bytes.constData() + at);
        at += 4;
        return true;
    };
    qint32 count = 0;
    if (!readInt(&count) || count < 0)
        return std::nullopt;
    std::vector<SpellDictionaryEntry> records;
    for (qint32 i = 0; i < count; ++i) {
        SpellDictionaryEntry record;
        qint32 length = 0;
        if (!readInt(&record.language) || !readInt(&record.country) || !readInt(&length))
            return std::nullopt;
        if (quint32(length) != 0xFFFFFFFFu) {
            if (length < 0 || length % 2 || bytes.size() - at < length)
                return std::nullopt;
            QString text;
            for (qint32 unit = 0; unit < length / 2; ++unit)
                text.append(QChar(qFromBigEndian<quint16>(bytes.constData() + at + 2 * unit)));
            record.filePath = text;
            at += length;
        }
        records.push_back(record);
    }
    if (at != bytes.size())
        return std::nullopt;
    return records;
}

QString entriesText(const std::vector<SpellDictionaryEntry> &entries) {
    QStringList lines;
    for (const SpellDictionaryEntry &entry : entries)
        lines << QStringLiteral("%1/%2:%3").arg(entry.language).arg(entry.country).arg(entry.filePath);
    return lines.join(QLatin1Char('|'));
}

// Puts the stored list back after each test.
class SpellDictionaries : public ::testing::Test {
protected:
    void SetUp() override { saved = CGlobalConfig::instance().GetProperty(kDictListSetting, QByteArray()); }
    void TearDown() override { CGlobalConfig::instance().SetProperty(kDictListSetting, saved); }
    static bool haveDebianDictionaries() { return QFileInfo::exists(kEnUs) && QFileInfo::exists(kDeDe); }
    QVariant saved;
};

int rowOf(const CSpellDictionariesListMdl &model, int language, int country) {
    const auto &entries = model.entries();
    for (std::size_t row = 0; row < entries.size(); ++row)
        if (entries[row].language == language && entries[row].country == country)
            return int(row);
    return -1;
}

}  // namespace

TEST(SpellDictionaryListForm, WritesTheRecordLayoutAndReadsItBack) {
    const std::vector<SpellDictionaryEntry> records = {
        {0, 0, QStringLiteral("/d/default.dic")},
        {int(QLocale::German), int(QLocale::Germany), QStringLiteral("/usr/share/hunspell/de_DE.dic")},
        {int(QLocale::English), 0, QStringLiteral("/ünï/cødé ✓.dic")},
    };
    const QByteArray bytes = encodeSpellDictionaryList(records);
    // Count, then the first record's language and country as big-endian int32 values.
    EXPECT_EQ(bytes.left(12).toHex(), QByteArray("000000030000000000000000"));
    const auto independent = independentDecode(bytes);
    ASSERT_TRUE(independent.has_value());
    EXPECT_EQ(entriesText(*independent), entriesText(records));
    const auto decoded = decodeSpellDictionaryList(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(entriesText(*decoded), entriesText(records));
    EXPECT_EQ(entriesText(*decodeSpellDictionaryList(encodeSpellDictionaryList({}))), QString());
}

TEST(SpellDictionaryListForm, RefusesDamagedValuesWholly) {
    const QByteArray good = encodeSpellDictionaryList({{2, 0, QStringLiteral("/a.dic")}, {3, 0, QStringLiteral("/b.dic")}});
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"no count", QByteArray::fromHex("0000")},
        {"negative count", QByteArray::fromHex("ffffffff")},
        {"count beyond the bytes", QByteArray::fromHex("7fffffff00000002")},
        {"cut in a record", good.left(good.size() - 3)},
        {"string length beyond the bytes", QByteArray::fromHex("00000001000000020000000000001000")},
        {"bytes left over", good + QByteArray("x")},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(decodeSpellDictionaryList(c.bytes).has_value()) << c.name;
        EXPECT_FALSE(independentDecode(c.bytes).has_value()) << c.name;
    }
}

TEST(SpellDictionaryListForm, RandomDamageNeverCrashesAndAgreesWithTheIndependentReader) {
    QRandomGenerator random(77);
    const QByteArray seed = encodeSpellDictionaryList(
        {{2, 0, QStringLiteral("/a.dic")}, {31, 77, QStringLiteral("/bb/c.dic")}, {0, 0, QString()}});
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = seed;
        const int edits = 1 + int(random.bounded(4));
        for (int e = 0; e < edits; ++e) {
            const int kind = int(random.bounded(3));
            const int at = int(random.bounded(bytes.size() + 1));
            if (kind == 0 && at < bytes.size())
                bytes[at] = char(random.bounded(256));
            else if (kind == 1)
                bytes.truncate(at);
            else
                bytes.insert(at, char(random.bounded(256)));
        }
        const auto ours = decodeSpellDictionaryList(bytes);
        const auto theirs = independentDecode(bytes);
        ASSERT_EQ(ours.has_value(), theirs.has_value()) << bytes.toHex().constData();
        if (ours)
            ASSERT_EQ(entriesText(*ours), entriesText(*theirs));
    }
}

TEST_F(SpellDictionaries, TheListHoldsEveryLanguageQtHasLocalesFor) {
    CGlobalConfig::instance().SetProperty(kDictListSetting, QByteArray());
    const CSpellDictionariesListMdl model(QString(), nullptr);
    const auto &entries = model.entries();
    ASSERT_GT(entries.size(), 200u);
    EXPECT_EQ(entries[0].language, 0);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("Default"));
    // Languages past Qt 4's last number are listed too, in ascending number.
    for (QLocale::Language language : {QLocale::Portuguese, QLocale::Russian, QLocale::Spanish})
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [&](const SpellDictionaryEntry &entry) { return entry.language == int(language); }))
            << QLocale::languageToString(language).toStdString();
    for (std::size_t i = 2; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1].language, entries[i].language);
    // One country: once, without brackets; several: one per country with the country named.
    const int single = rowOf(model, int(QLocale::Icelandic), 0);
    ASSERT_GE(single, 0);
    EXPECT_EQ(model.data(model.index(single, 0)).toString(), QStringLiteral("Icelandic"));
    const int german = rowOf(model, int(QLocale::German), int(QLocale::Germany));
    ASSERT_GE(german, 0);
    EXPECT_EQ(model.data(model.index(german, 0)).toString(), QStringLiteral("German (Germany)"));
    EXPECT_EQ(rowOf(model, int(QLocale::German), 0), -1);
    // Unknown roles and columns give nothing; setData refuses them.
    CSpellDictionariesListMdl &editable = const_cast<CSpellDictionariesListMdl &>(model);
    EXPECT_FALSE(editable.setData(model.index(1, 0), QStringLiteral("x"), Qt::EditRole));
    EXPECT_FALSE(editable.setData(model.index(0, 0), QStringLiteral("2"), CSpellDictionariesListMdl::CurrentDictionaryRole));
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dictionary"));
}

TEST_F(SpellDictionaries, LoadingAttachesStoredFilesAndFindsTheLoadedOne) {
    const int german = int(QLocale::German);
    const int germany = int(QLocale::Germany);
    // First run: nothing stored; Default carries the loaded dictionary and is current.
    CGlobalConfig::instance().SetProperty(kDictListSetting, QByteArray());
    {
        CSpellDictionariesListMdl model(QStringLiteral("/x/loaded.dic"), nullptr);
        EXPECT_EQ(model.currentRow(), 0);
        EXPECT_EQ(model.entries()[0].filePath, QStringLiteral("/x/loaded.dic"));
        CComboboxProxyMdl proxy;
        proxy.setSourceModel(&model);
        ASSERT_EQ(proxy.rowCount(), 1);
        EXPECT_EQ(proxy.index(0, 1).data().toString(), QStringLiteral("loaded.dic"));
        model.saveList();
    }
    EXPECT_EQ(entriesText(*decodeSpellDictionaryList(
                  CGlobalConfig::instance().GetProperty(kDictListSetting).toByteArray())),
              QStringLiteral("0/0:/x/loaded.dic"));
    // A stored list: a record matching no entry is dropped on the next save; the current row is
    // the loaded dictionary's record number.
    CGlobalConfig::instance().SetProperty(
        kDictListSetting, encodeSpellDictionaryList({{9999, 1, QStringLiteral("/nowhere.dic")},
                                                     {german, germany, QStringLiteral("/x/de.dic")}}));
    {
        CSpellDictionariesListMdl model(QStringLiteral("/x/de.dic"), nullptr);
        EXPECT_EQ(model.currentRow(), 1);
        EXPECT_TRUE(model.entries()[0].filePath.isEmpty());
        const int row = rowOf(model, german, germany);
        EXPECT_EQ(model.data(model.index(row, 1), CSpellDictionariesListMdl::DictionaryPathRole).toString(),
                  QStringLiteral("/x/de.dic"));
        model.saveList();
    }
    EXPECT_EQ(entriesText(*decodeSpellDictionaryList(
                  CGlobalConfig::instance().GetProperty(kDictListSetting).toByteArray())),
              QStringLiteral("%1/%2:/x/de.dic").arg(german).arg(germany));
    // A damaged value attaches nothing: Default only, with the loaded dictionary.
    CGlobalConfig::instance().SetProperty(kDictListSetting,
                                          encodeSpellDictionaryList({{german, germany, QStringLiteral("/x/de.dic")}})
                                              .chopped(2));
    {
        CSpellDictionariesListMdl model(QStringLiteral("/x/loaded.dic"), nullptr);
        CComboboxProxyMdl proxy;
        proxy.setSourceModel(&model);
        EXPECT_EQ(proxy.rowCount(), 1);
        EXPECT_EQ(model.currentRow(), 0);
    }
}

TEST_F(SpellDictionaries, TheDialogAttachesDebianDictionariesAndRefusesAFileWithoutItsAffixes) {
    if (!haveDebianDictionaries())
        GTEST_SKIP() << "hunspell-en-us and hunspell-de-de are not installed in /usr/share/hunspell";
    CGlobalConfig::instance().SetProperty(kDictListSetting, QByteArray());
    CSpellDictionariesListMdl model(QString(), nullptr);
    auto files = std::make_shared<AnsweringFileDialogs>();
    const std::shared_ptr<IFileDialogSink> previous = setFileDialogSink(files);
    MessageBoxRecorder boxes;
    TempDir dir;
    QFile::copy(kEnUs, dir.file(QStringLiteral("xx_XX.dic")));  // no .aff beside it
    {
        CSpellCustomDictionaries dialog(nullptr, &model);
        auto *table = dialog.findChild<QTableView *>(QStringLiteral("tvDictsList"));
        auto *add = dialog.findChild<QPushButton *>(QStringLiteral("btnAdd"));
        auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("btnRemove"));
        auto *edit = dialog.findChild<QPushButton *>(QStringLiteral("btnEdit"));
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("edFilePath"));
        ASSERT_TRUE(table && add && remove && edit && path);
        EXPECT_TRUE(edit->isHidden());
        // The current row (Default) is selected.
        EXPECT_TRUE(add->isEnabled());
        EXPECT_FALSE(remove->isEnabled());

        auto select = [&](int language, int country) {
            const QModelIndex source = model.index(rowOf(model, language, country), 0);
            const QModelIndex shown = static_cast<QSortFilterProxyModel *>(table->model())->mapFromSource(source);
            table->selectRow(shown.row());
        };
        select(int(QLocale::English), int(QLocale::UnitedStates));
        files->answers << kEnUs;
        add->click();
        EXPECT_EQ(add->text(), QStringLiteral("Ch&ange..."));
        EXPECT_TRUE(remove->isEnabled());
        EXPECT_EQ(path->text(), kEnUs);
        select(int(QLocale::German), int(QLocale::Germany));
        EXPECT_EQ(add->text(), QStringLiteral("&Add..."));
        files->answers << kDeDe;
        add->click();
        EXPECT_EQ(path->text(), kDeDe);

        // A file the spell checker cannot load is not attached; the warning names the reason.
        select(int(QLocale::French), int(QLocale::France));
        files->answers << dir.file(QStringLiteral("xx_XX.dic"));
        add->click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_FALSE(boxes.shown().first().text.isEmpty());
        EXPECT_EQ(add->text(), QStringLiteral("&Add..."));
        EXPECT_TRUE(model.entries()[std::size_t(rowOf(model, int(QLocale::French), int(QLocale::France)))]
                        .filePath.isEmpty());

        // Remove takes the German file off again.
        select(int(QLocale::German), int(QLocale::Germany));
        remove->click();
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_FALSE(path->isEnabled());
    }
    model.saveList();
    EXPECT_EQ(entriesText(*decodeSpellDictionaryList(
                  CGlobalConfig::instance().GetProperty(kDictListSetting).toByteArray())),
              QStringLiteral("%1/%2:%3").arg(int(QLocale::English)).arg(int(QLocale::UnitedStates)).arg(kEnUs));
    setFileDialogSink(previous);
}
