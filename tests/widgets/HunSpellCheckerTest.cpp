// The spell checker on the system's Hunspell dictionaries and on a dictionary in ISO 8859-1:
// loading and its messages, verdicts and suggestions against the hunspell command, the user
// dictionary across checkers and processes, the word finder and the settings.

#include "SpellTestSupport.h"

#include "storage/GlobalConfig.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

using Ranges = QList<CHunSpellChecker::Range>;

// A checker of its own whose user dictionaries go to a temporary folder.
class SpellChecker : public ::testing::Test {
protected:
    DefaultSpellSettings settings;
    TempDir userDir;
    TempDir dictDir;
    CHunSpellChecker checker{userDir.path()};

    bool loadEnglish() { return checker.initialize(systemDictionary(QStringLiteral("en_US"))); }
};

// What `hunspell -a` says of each word: "*" for a correct word, else its suggestions.
QMap<QString, QStringList> hunspellCommandVerdicts(const QString &dictionary, const QStringList &words,
                                                   const QString &personal) {
    QProcess process;
    process.start(QStringLiteral("hunspell"), {QStringLiteral("-a"), QStringLiteral("-i"), QStringLiteral("UTF-8"),
                                               QStringLiteral("-d"), dictionary, QStringLiteral("-p"), personal});
    if (!process.waitForStarted())
        return {};
    // "^" keeps a line from being read as a command.
    for (const QString &word : words)
        process.write("^" + word.toUtf8() + "\n");
    process.closeWriteChannel();
    process.waitForFinished(-1);
    QMap<QString, QStringList> verdicts;
    int next = 0;
    for (const QByteArray &raw : process.readAllStandardOutput().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char('@')) || next >= words.size())
            continue;
        const QString &word = words.at(next++);
        if (line.startsWith(QLatin1Char('*')) || line.startsWith(QLatin1Char('+')) || line.startsWith(QLatin1Char('-')))
            verdicts[word] = {QStringLiteral("*")};
        else if (line.startsWith(QLatin1Char('#')))
            verdicts[word] = {};
        else if (line.startsWith(QLatin1Char('&')))
            verdicts[word] = line.section(QStringLiteral(": "), 1).split(QStringLiteral(", "));
    }
    return verdicts;
}

TEST_F(SpellChecker, VerdictsAndSuggestionsAgreeWithTheHunspellCommand) {
    KVT_REQUIRE_DICTIONARY("en_US");
    KVT_REQUIRE_DICTIONARY("de_DE");
    if (QStandardPaths::findExecutable(QStringLiteral("hunspell")).isEmpty())
        GTEST_SKIP() << "The hunspell command is not installed (scripts/deps)";
    const QList<QPair<QString, QStringList>> cases = {
        {QStringLiteral("en_US"),
         {QStringLiteral("hello"), QStringLiteral("teh"), QStringLiteral("recieve"), QStringLiteral("definately"),
          QStringLiteral("color"), QStringLiteral("colour"), QStringLiteral("running"), QStringLiteral("Xyzzyqw"),
          QStringLiteral("café"), QStringLiteral("naïve"), QStringLiteral("accomodate"), QStringLiteral("Paris"),
          QStringLiteral("paris"), QStringLiteral("HELLO"), QStringLiteral("seperate")}},
        {QStringLiteral("de_DE"),
         {QStringLiteral("Straße"), QStringLiteral("Strasse"), QStringLiteral("Häuser"), QStringLiteral("Haeuser"),
          QStringLiteral("schön"), QStringLiteral("Fahrradschlüssel"), QStringLiteral("Entwicklung"),
          QStringLiteral("Entwiklung"), QStringLiteral("größer")}},
    };
    for (const auto &[language, words] : cases) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(checker.initialize(systemDictionary(language)));
        const auto expected =
            hunspellCommandVerdicts(systemDictionaryFolder() + QLatin1Char('/') + language, words, dictDir.file("personal"));
        ASSERT_EQ(expected.size(), words.size());
        for (const QString &word : words) {
            SCOPED_TRACE(word.toStdString());
            const bool correct = expected[word] == QStringList{QStringLiteral("*")};
            EXPECT_EQ(checker.isCorrect(word), correct);
            EXPECT_EQ(checker.suggestions(word), correct ? QStringList() : expected[word]);
        }
    }
}

TEST_F(SpellChecker, ADictionaryInLatin1IsReadAndWrittenInItsEncoding) {
    const QString path = writeLatin1Dictionary(dictDir.path());
    QString error;
    ASSERT_TRUE(checker.initialize(path, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Straße")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("café")));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("Strase")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("Müler")).contains(QStringLiteral("Müller")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("Strase")).contains(QStringLiteral("Straße")));
    EXPECT_EQ(checker.misspelledRanges(QStringLiteral("Großes Haus in der Straße")),
              (Ranges{{0, 6}, {12, 2}, {15, 3}}));

    checker.addWord(QStringLiteral("Größe"));
    checker.addWord(QStringLiteral("Öl"));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Größe")));
    ASSERT_TRUE(loadEnglish());  // the Latin-1 user dictionary is written on the way
    const QByteArray saved = readFile(userDir.file(QStringLiteral("User_latin.dic")));
    EXPECT_EQ(saved, QByteArray("2\nGr\xF6\xDF" "e\n\xD6l\n"));

    // Read back through its encoding: both words count again.
    ASSERT_TRUE(checker.initialize(path));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Größe")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Öl")));
}

TEST_F(SpellChecker, LoadingFailuresKeepTheDictionaryAndSayWhy) {
    KVT_REQUIRE_DICTIONARY("en_US");
    ASSERT_TRUE(loadEnglish());
    const QString english = checker.dictionaryPath();
    QSignalSpy changed(&checker, &CHunSpellChecker::dictionaryChanged);

    const QString dir = dictDir.path();
    writeFile(dir + QStringLiteral("/onlydic.dic"), "1\nword\n");
    writeFile(dir + QStringLiteral("/onlyaff.aff"), "SET UTF-8\n");
    writeFile(dir + QStringLiteral("/odd.aff"), "SET ISCII-DEVANAGARI\n");
    writeFile(dir + QStringLiteral("/odd.dic"), "1\nword\n");
    writeFile(dir + QStringLiteral("/locked.aff"), "SET UTF-8\n");
    writeFile(dir + QStringLiteral("/locked.dic"), "1\nword\n");
    QFile::setPermissions(dir + QStringLiteral("/locked.dic"), QFileDevice::WriteOwner);
    const bool canLock = !QFile(dir + QStringLiteral("/locked.dic")).open(QIODevice::ReadOnly);

    struct Case {
        QString path;
        QString message;
    };
    QList<Case> cases = {
        {QString(), QStringLiteral("Wrong spell checker dictionary file name!")},
        // The affix file is checked first; the dictionary file is not looked at then.
        {dir + QStringLiteral("/onlydic.dic"),
         QStringLiteral("Spell checker affix file\nof %1/onlydic.aff doesn't exist!").arg(dir)},
        {dir + QStringLiteral("/onlyaff.dic"),
         QStringLiteral("Spell checker dictionary file\n%1/onlyaff.dic doesn't exist!").arg(dir)},
        {dir + QStringLiteral("/odd.dic"),
         QStringLiteral("Wrong spell checker dictionary file\nor matching text codec is not installed!")},
    };
    if (canLock)
        cases.append({dir + QStringLiteral("/locked.dic"),
                      QStringLiteral("Can't read spell checker dictionary file\n%1/locked.dic!").arg(dir)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error = QStringLiteral("stale");
        EXPECT_FALSE(checker.checkDictionary(c.path, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(checker.initialize(c.path, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(checker.initialize(c.path));  // no error text asked for
    }
    EXPECT_EQ(checker.dictionaryPath(), english);
    EXPECT_TRUE(checker.isDictionaryLoaded());
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("teh")));
    EXPECT_EQ(changed.count(), 0);

    // A good dictionary passes the check without being loaded.
    QString error = QStringLiteral("stale");
    EXPECT_TRUE(checker.checkDictionary(writeLatin1Dictionary(dir), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(checker.dictionaryPath(), english);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SpellChecker, TheDictionaryPairAndUserDictionaryFollowTheFileName) {
    const QString user = userDir.path();
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("/d/en_US.dic"), user + QStringLiteral("/User_en_US.dic")},
        {QStringLiteral("/d/en_GB.ise.dic"), user + QStringLiteral("/User_en_GB.dic")},
        {QStringLiteral("/dict.dic/en_US.aff"), user + QStringLiteral("/User_en_US.dic")},
        {QString(), QString()},
    };
    for (const auto &[path, expected] : cases)
        EXPECT_EQ(checker.userDictionaryPath(path), expected) << path.toStdString();

    // A folder whose name holds "dic" and dots does not disturb the pair.
    QDir(dictDir.path()).mkpath(QStringLiteral("my.dic.folder"));
    const QString path = writeLatin1Dictionary(dictDir.path() + QStringLiteral("/my.dic.folder"), QStringLiteral("de_DE"));
    writeFile(dictDir.path() + QStringLiteral("/my.dic.folder/de_DE.frak.dic"), "1\nx\n");
    EXPECT_TRUE(checker.checkDictionary(path));
    EXPECT_TRUE(checker.checkDictionary(dictDir.path() + QStringLiteral("/my.dic.folder/de_DE.frak.dic")));
}

TEST_F(SpellChecker, WithoutADictionaryEveryWordIsCorrect) {
    QSignalSpy added(&checker, &CHunSpellChecker::wordIsAdded);
    QSignalSpy options(&checker, &CHunSpellChecker::spellCheckingOptionsChanged);
    EXPECT_FALSE(checker.isDictionaryLoaded());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("teh")));
    EXPECT_TRUE(checker.suggestions(QStringLiteral("teh")).isEmpty());
    EXPECT_TRUE(checker.misspelledRanges(QStringLiteral("teh cat teh")).isEmpty());
    checker.addWord(QStringLiteral("teh"));
    checker.ignoreWord(QStringLiteral("teh"));
    EXPECT_EQ(added.count(), 0);

    // Switching checking off and on again without a dictionary: it stays off.
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_enabled"), false);
    EXPECT_FALSE(checker.isEnabled());
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_enabled"), true);
    EXPECT_FALSE(checker.isEnabled());
    EXPECT_EQ(options.count(), 1);
    KVT_REQUIRE_DICTIONARY("en_US");
    ASSERT_TRUE(loadEnglish());
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_enabled"), true);
    EXPECT_TRUE(checker.isEnabled());
    EXPECT_EQ(options.count(), 2);
}

TEST_F(SpellChecker, LearnedWordsAreSavedWhenTheDictionaryChangesAndIgnoredOnesAreNot) {
    KVT_REQUIRE_DICTIONARY("en_US");
    ASSERT_TRUE(loadEnglish());
    const QString userFile = userDir.file(QStringLiteral("User_en_US.dic"));
    QSignalSpy added(&checker, &CHunSpellChecker::wordIsAdded);

    checker.ignoreWord(QStringLiteral("Zorblat"));
    checker.ignoreWord(QStringLiteral("Zorblat"));
    EXPECT_EQ(added.count(), 2);  // ignoring always tells
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Zorblat")));
    ASSERT_TRUE(loadEnglish());
    EXPECT_FALSE(QFile::exists(userFile));  // nothing learned, nothing written
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("Zorblat")));

    checker.addWord(QStringLiteral("Kavetrix"));
    checker.addWord(QStringLiteral("Kavetrix"));
    checker.addWord(QStringLiteral("Abcword"));
    EXPECT_EQ(added.count(), 4);  // learning a learned word again says nothing
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Kavetrix")));
    EXPECT_FALSE(QFile::exists(userFile));  // written only when the dictionary goes

    // Loading another dictionary writes the first one's words, in order; they stay with it.
    ASSERT_TRUE(checker.initialize(writeLatin1Dictionary(dictDir.path())));
    EXPECT_EQ(readFile(userFile), QByteArray("2\nAbcword\nKavetrix\n"));
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("Kavetrix")));
    ASSERT_TRUE(loadEnglish());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Kavetrix")));
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("Abcword")));

    // The file is replaced whole: no temporary file is left beside it.
    ASSERT_TRUE(loadEnglish());
    EXPECT_EQ(QDir(userDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("User_en_US.dic")});
}

// Runs in a second process of this test program when KVT_SPELL_CHILD is set.
TEST(SpellCheckerRestart, ALearnedWordSurvivesInAnotherProcess) {
    KVT_REQUIRE_DICTIONARY("en_US");
    const QByteArray child = qgetenv("KVT_SPELL_CHILD");
    if (!child.isEmpty()) {
        CHunSpellChecker checker(QString::fromLocal8Bit(child));
        ASSERT_TRUE(checker.initialize(systemDictionary(QStringLiteral("en_US"))));
        EXPECT_TRUE(checker.isCorrect(QStringLiteral("Quorvelish")));
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("Quorvelesh")));
        return;
    }
    TempDir userDir;
    {
        CHunSpellChecker checker(userDir.path());
        ASSERT_TRUE(checker.initialize(systemDictionary(QStringLiteral("en_US"))));
        EXPECT_FALSE(checker.isCorrect(QStringLiteral("Quorvelish")));
        checker.addWord(QStringLiteral("Quorvelish"));
    }  // the checker saves its words as it goes
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KVT_SPELL_CHILD"), userDir.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SpellCheckerRestart.ALearnedWordSurvivesInAnotherProcess")});
    ASSERT_TRUE(process.waitForFinished(-1));
    const QByteArray output = process.readAll();
    EXPECT_EQ(process.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST_F(SpellChecker, MisspelledRangesFindWholeWords) {
    KVT_REQUIRE_DICTIONARY("en_US");
    ASSERT_TRUE(loadEnglish());
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_ignore_urls"), false);
    CGlobalConfig::instance().SetProperty(QStringLiteral("@spell_checker_ignore_words_with_nums"), false);
    const QList<QPair<QString, Ranges>> cases = {
        {QStringLiteral("teh cat teh"), {{0, 3}, {8, 3}}},
        {QString(), {}},
        {QStringLiteral("   \t "), {}},
        {QStringLiteral("the cat"), {}},
        // Ordered by token, then by position; a word inside another word is not found.
        {QStringLiteral("wrok teh wrok tehx teh"), {{0, 4}, {9, 4}, {5, 3}, {19, 3}, {14, 4}}},
        // One-letter tokens and tokens that start with a backslash are never reported.
        {QStringLiteral("q x \\tehh \\par"), {}},
        {QStringLiteral("cat\\tehh"), {}},
        // Two words joined by a comma are one token; a caret belongs to the token too.
        {QStringLiteral("cat,dog"), {{0, 7}}},
        {QStringLiteral("teh^x"), {{0, 5}}},
        // Matched literally: characters that mean something to a regular expression.
        {QStringLiteral("a^b+ a^b"), {{0, 3}, {5, 3}}},
        // Lines of a multi-line text keep their positions.
        {QStringLiteral("line one\n  tehx\r\nend"), {{11, 4}}},
        {QStringLiteral("Grüße teh"), {{0, 5}, {6, 3}}},
        {QStringLiteral("a2b3 x9"), {{0, 4}, {5, 2}}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(checker.misspelledRanges(text), expected) << text.toStdString();
}

TEST_F(SpellChecker, TheSettingsAreReadAtStartAndFollowed) {
    KVT_REQUIRE_DICTIONARY("en_US");
    ASSERT_TRUE(loadEnglish());
    CGlobalConfig &config = CGlobalConfig::instance();
    config.SetProperty(QStringLiteral("@spell_checker_enabled"), false);
    config.SetProperty(QStringLiteral("@spell_checker_ignore_urls"), false);
    {
        CHunSpellChecker fresh(userDir.path());
        EXPECT_FALSE(fresh.isEnabled());
        EXPECT_FALSE(fresh.ignoresUrls());
        EXPECT_TRUE(fresh.ignoresWordsWithNumbers());
    }
    EXPECT_FALSE(checker.isEnabled());
    EXPECT_TRUE(checker.isCorrect(QStringLiteral("teh")));
    EXPECT_TRUE(checker.misspelledRanges(QStringLiteral("teh")).isEmpty());
    checker.addWord(QStringLiteral("Xqzzword"));
    config.SetProperty(QStringLiteral("@spell_checker_enabled"), true);
    EXPECT_TRUE(checker.isEnabled());
    EXPECT_FALSE(checker.isCorrect(QStringLiteral("Xqzzword")));  // nothing was learned while off

    QSignalSpy options(&checker, &CHunSpellChecker::spellCheckingOptionsChanged);
    const QString text = QStringLiteral("see www.exmpl.org/tehh or mail tehy@exmpl.org: tehx r2d2 teh");
    const Ranges inAddresses{{8, 5}, {36, 5}, {18, 4}, {31, 4}};
    config.SetProperty(QStringLiteral("@spell_checker_ignore_urls"), true);
    config.SetProperty(QStringLiteral("@spell_checker_ignore_urls"), true);  // unchanged: no signal
    config.SetProperty(QStringLiteral("@spell_checker_ignore_words_with_nums"), QStringLiteral("false"));  // no bool
    EXPECT_EQ(options.count(), 1);
    EXPECT_EQ(checker.misspelledRanges(text), (Ranges{{47, 4}, {57, 3}}));
    config.SetProperty(QStringLiteral("@spell_checker_ignore_words_with_nums"), false);
    EXPECT_EQ(options.count(), 2);
    EXPECT_EQ(checker.misspelledRanges(text), (Ranges{{47, 4}, {52, 4}, {57, 3}}));
    config.SetProperty(QStringLiteral("@spell_checker_ignore_urls"), false);
    EXPECT_EQ(options.count(), 3);
    const Ranges all = checker.misspelledRanges(text);
    for (const CHunSpellChecker::Range &range : inAddresses + Ranges{{47, 4}, {52, 4}, {57, 3}})
        EXPECT_TRUE(all.contains(range)) << range.first;
}

}  // namespace

#include "widgets/InstalledDictionary.h"

TEST(InstalledDictionary, TheUsersLanguageFirstThenEnglish) {
    TempDir first;
    TempDir second;
    // ".dic" and ".aff" make a dictionary; a ".dic" alone does not.
    for (const QString &name : {QStringLiteral("de_AT"), QStringLiteral("de_DE"), QStringLiteral("en_US")})
        for (const char *ending : {".dic", ".aff"})
            ASSERT_TRUE(writeFile(second.file(name + QLatin1String(ending)), "x"));
    ASSERT_TRUE(writeFile(first.file(QStringLiteral("fr_FR.dic")), "x"));
    const QStringList folders{first.path(), second.path()};
    struct Case {
        const char *locale;
        QString expected;
    };
    const Case cases[] = {
        {"de_DE", second.file(QStringLiteral("de_DE.dic"))},
        {"de_CH", second.file(QStringLiteral("de_AT.dic"))},  // the language, another country
        {"fr_FR", second.file(QStringLiteral("en_US.dic"))},  // no ".aff" beside fr_FR.dic
        {"C", second.file(QStringLiteral("en_US.dic"))},
    };
    for (const Case &c : cases)
        EXPECT_EQ(installedDictionaryPath(QLocale(QString::fromLatin1(c.locale)), folders), c.expected) << c.locale;
    EXPECT_TRUE(installedDictionaryPath(QLocale(QStringLiteral("de_DE")), {first.path()}).isEmpty());
    // A chosen dictionary is kept as it is.
    EXPECT_EQ(spellCheckerDictionaryPath(QStringLiteral("/x/y.dic")), QStringLiteral("/x/y.dic"));
    EXPECT_EQ(dictionaryDisplayName(second.file(QStringLiteral("en_US.dic"))), QStringLiteral("en_US"));
}
