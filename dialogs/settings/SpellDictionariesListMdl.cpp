#include "dialogs/settings/SpellDictionariesListMdl.h"

#include "storage/GlobalConfig.h"
#include "widgets/HunSpellChecker.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFont>
#include <QLocale>

namespace {
const QString kDictListKey = QStringLiteral("@spell_checker_dict_list");

QString dictListText(const char *text) { return QCoreApplication::translate("QAbstractTableModel", text); }
}  // namespace

CSpellDictionariesListMdl::CSpellDictionariesListMdl(QObject *parent)
    : CSpellDictionariesListMdl(CHunSpellChecker::instance().isDictionaryLoaded()
                                    ? CHunSpellChecker::instance().dictionaryPath()
                                    : QString(),
                                parent) {}

CSpellDictionariesListMdl::CSpellDictionariesListMdl(const QString &loadedDictionary, QObject *parent)
    : QAbstractTableModel(parent), m_entries(buildEntries()) {
    load(loadedDictionary);
}

std::vector<SpellDictionaryEntry> CSpellDictionariesListMdl::buildEntries() {
    std::vector<SpellDictionaryEntry> entries;
    entries.push_back({0, 0, QString()});
    for (int language = 2; language <= int(QLocale::LastLanguage); ++language) {
        const QList<QLocale> locales =
            QLocale::matchingLocales(QLocale::Language(language), QLocale::AnyScript, QLocale::AnyTerritory);
        if (locales.isEmpty())
            continue;
        QList<int> countries;
        for (const QLocale &locale : locales)
            if (!countries.contains(int(locale.territory())))
                countries.append(int(locale.territory()));
        if (countries.size() < 2) {
            entries.push_back({language, 0, QString()});
            continue;
        }
        for (int country : countries)
            entries.push_back({language, country, QString()});
    }
    return entries;
}

void CSpellDictionariesListMdl::load(const QString &loadedDictionary) {
    m_current = -1;
    const QVariant stored = CGlobalConfig::instance().GetProperty(kDictListKey, QByteArray());
    if (stored.typeId() == QMetaType::QByteArray && !stored.toByteArray().isEmpty()) {
        // A damaged value attaches nothing.
        const auto records = decodeSpellDictionaryList(stored.toByteArray());
        const std::vector<SpellDictionaryEntry> none;
        const std::vector<SpellDictionaryEntry> &list = records ? *records : none;
        for (std::size_t number = 0; number < list.size(); ++number) {
            const SpellDictionaryEntry &record = list[number];
            for (SpellDictionaryEntry &entry : m_entries) {
                if (entry.language != record.language || entry.country != record.country)
                    continue;
                if (!record.filePath.isEmpty())
                    entry.filePath = record.filePath;
                break;
            }
            if (m_current < 0 && !loadedDictionary.isEmpty() && record.filePath == loadedDictionary)
                m_current = int(number);
        }
    }
    if (m_current < 0) {
        m_entries[0].filePath = loadedDictionary;
        m_current = 0;
    }
}

int CSpellDictionariesListMdl::rowCount(const QModelIndex &) const { return int(m_entries.size()); }

int CSpellDictionariesListMdl::columnCount(const QModelIndex &) const { return 2; }

QVariant CSpellDictionariesListMdl::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() || index.column() < 0 || index.column() > 1)
        return QVariant();
    const SpellDictionaryEntry &entry = m_entries[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) {
            if (entry.language == 0)
                return dictListText("Default");
            QString text = QLocale::languageToString(QLocale::Language(entry.language));
            if (entry.country != 0)
                text += QStringLiteral(" (") + QLocale::territoryToString(QLocale::Territory(entry.country)) +
                        QLatin1Char(')');
            return text;
        }
        if (entry.filePath.isEmpty())
            return QVariant();
        return QFileInfo(entry.filePath).fileName();
    case Qt::FontRole:
        if (index.row() == m_current) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return QVariant();
    case Qt::ForegroundRole:
        if (entry.filePath.isEmpty())
            return QBrush(Qt::darkGray);
        return QVariant();
    case DictionaryPathRole:
        return index.column() == 1 ? QVariant(entry.filePath) : QVariant();
    case CurrentDictionaryRole:
        return index.column() == 0 ? QVariant(m_current) : QVariant();
    default:
        return QVariant();
    }
}

bool CSpellDictionariesListMdl::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    if (index.column() == 1 && (role == Qt::EditRole || role == DictionaryPathRole)) {
        m_entries[std::size_t(index.row())].filePath = value.toString();
    } else if (index.column() == 0 && role == CurrentDictionaryRole) {
        if (value.typeId() != QMetaType::Int && value.typeId() != QMetaType::LongLong)
            return false;
        m_current = value.toInt();
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant CSpellDictionariesListMdl::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    if (section == 0)
        return dictListText("Language");
    if (section == 1)
        return dictListText("Dictionary");
    return QVariant();
}

void CSpellDictionariesListMdl::saveList() const {
    std::vector<SpellDictionaryEntry> records;
    for (const SpellDictionaryEntry &entry : m_entries)
        if (!entry.filePath.isEmpty())
            records.push_back(entry);
    CGlobalConfig::instance().SetProperty(kDictListKey, encodeSpellDictionaryList(records));
}
