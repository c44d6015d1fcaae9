#pragma once
// Dictionaries for the spelling tests: the system's Hunspell dictionaries (en_US, de_DE) and a
// small dictionary written in ISO 8859-1, and the process-wide checker loaded with en_US whose
// user dictionaries live in a folder of the test run.

#include "TestSupport.h"

#include "storage/GlobalConfig.h"
#include "widgets/HunSpellChecker.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Readable QStrings in failure messages.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace kvt::test {

// The folder of the system's Hunspell dictionaries.
inline QString systemDictionaryFolder() {
    const QByteArray env = qgetenv("KVT_HUNSPELL_DIR");
    return env.isEmpty() ? QStringLiteral(KVT_HUNSPELL_DIR) : QString::fromLocal8Bit(env);
}

inline QString systemDictionary(const QString &name) {
    return systemDictionaryFolder() + QLatin1Char('/') + name + QStringLiteral(".dic");
}

#define KVT_REQUIRE_DICTIONARY(name)                                                                 \
    do {                                                                                             \
        if (!QFile::exists(::kvt::test::systemDictionary(QStringLiteral(name))))                     \
            GTEST_SKIP() << "The Hunspell dictionary " name " is not installed (scripts/deps) in "   \
                         << ::kvt::test::systemDictionaryFolder().toStdString();                     \
    } while (false)

// Writes the pair base.aff and base.dic in ISO 8859-1 into folder; returns the .dic path.
inline QString writeLatin1Dictionary(const QString &folder, const QString &base = QStringLiteral("latin")) {
    const QString affix = QStringLiteral("SET ISO8859-1\nTRY esianrtolcdugmphbyfvkwzäöüßé\n");
    const QString words = QStringLiteral("5\nStraße\nMüller\ncafé\ngroß\nHaus\n");
    const QString path = folder + QLatin1Char('/') + base;
    writeFile(path + QStringLiteral(".aff"), affix.toLatin1());
    writeFile(path + QStringLiteral(".dic"), words.toLatin1());
    return path + QStringLiteral(".dic");
}

// The three spelling settings at their defaults (on) while the object lives and afterwards.
struct DefaultSpellSettings {
    DefaultSpellSettings() { reset(); }
    ~DefaultSpellSettings() { reset(); }
    static void reset() {
        for (const char *name :
             {"@spell_checker_enabled", "@spell_checker_ignore_urls", "@spell_checker_ignore_words_with_nums"})
            CGlobalConfig::instance().SetProperty(QLatin1String(name), true);
    }
};

// The process-wide checker with en_US loaded and its user folder in a folder of this run. The
// folder is made before the checker, so it outlives the checker's saving at exit.
inline CHunSpellChecker &loadedChecker() {
    static const QString userFolder = [] {
        static TempDir folder;
        return folder.path();
    }();
    CHunSpellChecker &checker = CHunSpellChecker::instance();
    if (checker.userFolder() != userFolder || !checker.isDictionaryLoaded()) {
        checker.setUserFolder(userFolder);
        checker.initialize(systemDictionary(QStringLiteral("en_US")));
    }
    return checker;
}

// Tests on the process-wide checker with en_US, the settings at their defaults.
class EnglishCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(systemDictionary(QStringLiteral("en_US"))))
            GTEST_SKIP() << "The Hunspell dictionary en_US is not installed (scripts/deps)";
        ASSERT_TRUE(loadedChecker().isDictionaryLoaded());
    }
    DefaultSpellSettings settings;
};

}  // namespace kvt::test
