/*
 * Loads a Hunspell dictionary pair, answers whether words are spelled right and finds the wrong
 * ones in a text. The loaded pair lives in m_loaded together with its codec; words go through the
 * codec to Hunspell, and suggestions come back the same way. Added words also collect in
 * m_learned, which is filled from a user dictionary file when a pair is loaded and written back
 * when it is unloaded. Settings arrive through a filter slot, and signals tell listeners when
 * earlier results may no longer hold.
 */
#include "widgets/HunSpellChecker.h"

#include "storage/ConfigPropertyFilters.h"
#include "storage/GlobalConfig.h"
#include "widgets/DictionaryCodec.h"
#include "widgets/SpellTokenizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <hunspell.hxx>

#include <algorithm>

namespace {

const QString EnabledKey = QStringLiteral("@spell_checker_enabled");
const QString IgnoreNumbersKey = QStringLiteral("@spell_checker_ignore_words_with_nums");
const QString IgnoreUrlsKey = QStringLiteral("@spell_checker_ignore_urls");

// Checks that one file of the pair exists and can be read; sets error on failure.
bool checkDictionaryFile(QString *error, const QString &path, bool affix) {
    const QFileInfo info(path);
    const char *text = nullptr;
    if (!info.exists())
        text = affix ? "Spell checker affix file\nof %1 doesn't exist!" : "Spell checker dictionary file\n%1 doesn't exist!";
    else if (!info.isReadable() || !info.isFile())
        text = affix ? "Can't read spell checker affix file\nof %1!" : "Can't read spell checker dictionary file\n%1!";
    if (!text)
        return true;
    if (error)
        *error = QCoreApplication::translate("", text).arg(path);
    return false;
}

// The path without the complete suffix of its file name (everything after the file name's
// first dot), the dot kept: a folder's name never counts.
QString dictionaryBasePath(const QString &path) {
    // "/d/en.US/ru.utf8.dic" has the complete suffix "utf8.dic", so "/d/en.US/ru." is left and the
    // pair becomes ru.aff and ru.dic.
    return path.left(path.size() - QFileInfo(path).completeSuffix().size());
}

// The affix and dictionary paths of the pair named by path; false with error set on failure.
bool findDictionaryFiles(const QString &path, QString *error, QString *affixPath, QString *dictionaryPath) {
    if (error)
        error->clear();
    affixPath->clear();
    dictionaryPath->clear();
    if (path.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("", "Wrong spell checker dictionary file name!");
        return false;
    }
    const QString base = dictionaryBasePath(path);
    *affixPath = base + QStringLiteral("aff");
    *dictionaryPath = base + QStringLiteral("dic");
    return checkDictionaryFile(error, *affixPath, true) && checkDictionaryFile(error, *dictionaryPath, false);
}

}  // namespace

// Dictionary and codec are replaced together, so a word is not encoded for another dictionary.
struct CHunSpellChecker::Loaded {
    std::unique_ptr<Hunspell> hunspell;
    std::unique_ptr<CDictionaryCodec> codec;
};

CHunSpellChecker::CHunSpellChecker(const QString &userFolder, QObject *parent)
    : QObject(parent), m_userFolder(userFolder) {
    m_misspelledFormat.setUnderlineColor(Qt::red);
    m_misspelledFormat.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    // The stored choices hold from the start; later changes arrive through the filter.
    CGlobalConfig &settings = CGlobalConfig::instance();
    m_ignoreWordsWithNumbers = settings.GetProperty(IgnoreNumbersKey, true).toBool();
    m_ignoreUrls = settings.GetProperty(IgnoreUrlsKey, true).toBool();
    // This may be true while no dictionary is loaded, which is why the checks test m_loaded as
    // well.
    m_enabled = settings.GetProperty(EnabledKey, true).toBool();
    // SLOT() is matched as text at run time: a changed slot signature still compiles here but no
    // longer connects.
    CConfigPropertyFilter *filter =
        ConnectGlobalConfigProperties(this, SLOT(onSpellCheckerPropertiesChanged(QVariant, QString)));
    filter->AddProperty(IgnoreNumbersKey);
    filter->AddProperty(IgnoreUrlsKey);
    filter->AddProperty(EnabledKey);
}

CHunSpellChecker::~CHunSpellChecker() {
    unloadDictionary();
}

// Builds the pair apart from m_loaded, so a failure, reported as null, leaves the dictionary in
// use untouched.
std::unique_ptr<CHunSpellChecker::Loaded> CHunSpellChecker::open(const QString &path, QString *error) const {
    QString affixPath, dictionaryPath;
    if (!findDictionaryFiles(path, error, &affixPath, &dictionaryPath))
        return nullptr;
    auto loaded = std::make_unique<Loaded>();
    loaded->hunspell = std::make_unique<Hunspell>(QFile::encodeName(affixPath).constData(),
                                                  QFile::encodeName(dictionaryPath).constData());
    loaded->codec = std::make_unique<CDictionaryCodec>(QByteArray::fromStdString(loaded->hunspell->get_dict_encoding()));
    if (!loaded->codec->isValid()) {
        if (error)
            *error = tr("Wrong spell checker dictionary file\nor matching text codec is not installed!");
        return nullptr;
    }
    return loaded;
}

bool CHunSpellChecker::initialize(const QString &path, QString *error) {
    std::unique_ptr<Loaded> loaded = open(path, error);
    if (!loaded)
        return false;
    // The old dictionary must go before the paths change: unloadDictionary() writes the learned
    // words to the old user file with the old codec. Reloading the same path therefore writes the
    // words and then reads them back.
    unloadDictionary();
    m_loaded = std::move(loaded);
    m_dictionaryPath = path;
    m_userDictionaryPath = userDictionaryPath(path);
    m_learned.clear();
    readUserDictionary();
    emit dictionaryChanged();
    return true;
}

bool CHunSpellChecker::checkDictionary(const QString &path, QString *error) {
    return open(path, error) != nullptr;
}

bool CHunSpellChecker::isDictionaryLoaded() const {
    return m_loaded != nullptr;
}

QString CHunSpellChecker::userFolder() const {
    if (!m_userFolder.isEmpty())
        return m_userFolder;
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString CHunSpellChecker::userDictionaryPath(const QString &path) const {
    if (path.isEmpty())
        return {};
    // "/d/ru_RU.aff" and "/d/ru_RU.dic" both lead to "User_ru_RU.dic" in the user folder.
    const QString dictionaryFile = QFileInfo(dictionaryBasePath(path) + QStringLiteral("dic")).fileName();
    return userFolder() + QStringLiteral("/User_") + dictionaryFile;
}

void CHunSpellChecker::readUserDictionary() {
    QFile file(m_userDictionaryPath);
    if (m_userDictionaryPath.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;  // no user dictionary yet
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool any = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
        if (line.isEmpty())
            continue;
        m_learned.insert(m_loaded->codec->decode(line.constData(), line.size()));
        any = true;
    }
    file.close();
    // Hunspell reads the file itself by its path; m_learned is the checker's own copy, needed to
    // write the file again.
    if (any)
        m_loaded->hunspell->add_dic(QFile::encodeName(m_userDictionaryPath).constData());
}

bool CHunSpellChecker::writeUserDictionary() const {
    const QString folder = QFileInfo(m_userDictionaryPath).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile replaces the old file on commit(), so a failed write keeps the earlier words; the
    // whole list is written anew each time.
    QSaveFile file(m_userDictionaryPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    std::string bytes = std::to_string(m_learned.size()) + '\n';
    for (const QString &word : m_learned)
        bytes += m_loaded->codec->encode(word) + '\n';
    file.write(bytes.data(), qint64(bytes.size()));
    return file.commit();
}

void CHunSpellChecker::unloadDictionary() {
    // The words are written while m_loaded still exists, since writeUserDictionary() encodes them
    // with its codec.
    if (m_loaded && !m_dictionaryPath.isEmpty() && !m_learned.empty() && !m_userDictionaryPath.isEmpty())
        writeUserDictionary();  // a user dictionary that cannot be written is not an error
    m_loaded.reset();
    m_learned.clear();
}

// The gate for the single-word methods: spell() uses m_loaded without a check of its own.
bool CHunSpellChecker::shouldCheck(const QString &word) const {
    return m_loaded && m_enabled && !word.isEmpty();
}

bool CHunSpellChecker::spell(const QString &word) const {
    return m_loaded->hunspell->spell(m_loaded->codec->encode(word));
}

// A word that is not to be checked counts as correct, so nothing is flagged while checking is off.
bool CHunSpellChecker::isCorrect(const QString &word) const {
    return !shouldCheck(word) || spell(word);
}

QStringList CHunSpellChecker::suggestions(const QString &word) const {
    QStringList result;
    if (!shouldCheck(word))
        return result;
    const std::string encoded = m_loaded->codec->encode(word);
    if (m_loaded->hunspell->spell(encoded))
        return result;
    for (const std::string &suggestion : m_loaded->hunspell->suggest(encoded))
        result.append(m_loaded->codec->decode(suggestion));
    return result;
}

// Hunspell accepts the word at once; the file follows when the dictionary is unloaded. A word
// learned before is left alone and gives no signal.
void CHunSpellChecker::addWord(const QString &word) {
    if (!shouldCheck(word) || m_learned.count(word))
        return;
    m_loaded->hunspell->add(m_loaded->codec->encode(word));
    m_learned.insert(word);
    emit wordIsAdded();
}

// The word is not added to m_learned, so Hunspell accepts it until the dictionary is unloaded, and
// the user file does not gain it.
void CHunSpellChecker::ignoreWord(const QString &word) {
    if (!shouldCheck(word))
        return;
    m_loaded->hunspell->add(m_loaded->codec->encode(word));
    emit wordIsAdded();
}

QList<CHunSpellChecker::Range> CHunSpellChecker::misspelledRanges(const QString &text) const {
    QList<Range> ranges;
    if (!m_loaded || !m_enabled || text.isEmpty())
        return ranges;
    QList<Range> addresses;
    bool addressesFound = false;
    // Each distinct word is spelled once and its places are looked up afterwards; the ranges
    // therefore come grouped by word, not ordered by position.
    for (const QStringView token : spelltokens::distinctTokens(text)) {
        if (token.size() == 1 || token.startsWith(QLatin1Char('\\')))
            continue;
        if (m_ignoreWordsWithNumbers && std::any_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        if (spell(token.toString()))
            continue;
        // Addresses are searched at the first misspelled word and kept for the rest, so a text
        // without mistakes skips that search.
        if (m_ignoreUrls && !addressesFound) {
            addresses = spelltokens::addressSpans(text);
            addressesFound = true;
        }
        for (const int at : spelltokens::wholeWordPositions(text, token)) {
            const bool inAddress = std::any_of(addresses.begin(), addresses.end(), [&](const Range &span) {
                // A span {10, 15} ends at 25: a 5-letter word at 20 gives 25 <= 25 and is left
                // out, while a 6-letter one gives 26 and is reported.
                return at >= span.first && at + token.size() <= span.first + span.second;
            });
            if (!inAddress)
                ranges.append({at, int(token.size())});
        }
    }
    return ranges;
}

void CHunSpellChecker::onSpellCheckerPropertiesChanged(const QVariant &value, const QString &name) {
    // A value that is not a bool, such as an empty one, leaves the settings as they are.
    if (value.typeId() != QMetaType::Bool)
        return;
    const bool on = value.toBool();
    if (name == IgnoreNumbersKey || name == IgnoreUrlsKey) {
        bool &flag = name == IgnoreNumbersKey ? m_ignoreWordsWithNumbers : m_ignoreUrls;
        if (flag == on)
            return;
        flag = on;
        emit spellCheckingOptionsChanged();
    } else if (name == EnabledKey && on != m_enabled) {
        if (on && !m_loaded)
            return;  // stays disabled until a dictionary is there
        m_enabled = on;
        emit spellCheckingOptionsChanged();
    }
}
