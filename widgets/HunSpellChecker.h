#pragma once
// CHunSpellChecker: the spell checker of the process, around one Hunspell dictionary.
//
// A dictionary is named by the path of one of its files, normally its ".dic" file: the affix and
// dictionary files are the path with the complete suffix of its file name replaced by "aff" and
// "dic" (/usr/share/hunspell/en_US.dic: en_US.aff and en_US.dic beside it). Words the user learns
// are kept in "User_" + the dictionary file's name inside the per-user data folder, one word a
// line after a line with their count, in the dictionary's encoding; the file is written when the
// dictionary is unloaded (another one loaded, or the checker destroyed).
//
// The three boolean settings "@spell_checker_enabled", "@spell_checker_ignore_words_with_nums"
// and "@spell_checker_ignore_urls" are read when the checker is built and followed afterwards.
// While disabled or without a dictionary every word counts as correct.
//
// Loading reports failures only through the result and the optional error text; nothing here
// throws or shows a message. GUI thread only.

#include "storage/Singleton.h"

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QVariant>

#include <memory>
#include <set>

class CDictionaryCodec;
class Hunspell;

class CHunSpellChecker : public QObject, public CKvtLongLiveSingleton<CHunSpellChecker> {
    Q_OBJECT

public:
    using Range = QPair<int, int>;  // (start, length) in a text

    // The program uses instance(); tests build checkers of their own. userFolder: where the
    // user dictionaries live; empty: the application's per-user data folder.
    explicit CHunSpellChecker(const QString &userFolder = QString(), QObject *parent = nullptr);
    ~CHunSpellChecker() override;

    // Loads the dictionary named by path in place of the current one; true on success. On
    // failure the current dictionary stays and error (when given) says why.
    bool initialize(const QString &path, QString *error = nullptr);
    // Whether the dictionary named by path could be loaded; loads nothing.
    bool checkDictionary(const QString &path, QString *error = nullptr);

    bool isDictionaryLoaded() const;
    bool isEnabled() const { return m_enabled; }
    bool ignoresUrls() const { return m_ignoreUrls; }
    bool ignoresWordsWithNumbers() const { return m_ignoreWordsWithNumbers; }
    const QString &dictionaryPath() const { return m_dictionaryPath; }
    const QTextCharFormat &misspelledFormat() const { return m_misspelledFormat; }

    // Where the user dictionaries are kept; a change applies to the next load.
    QString userFolder() const;
    void setUserFolder(const QString &folder) { m_userFolder = folder; }
    // The user dictionary of the dictionary named by path: "User_" + its dictionary file's name.
    QString userDictionaryPath(const QString &path) const;

    bool isCorrect(const QString &word) const;
    // Hunspell's suggestions for a misspelled word, in its order; empty for a correct word.
    QStringList suggestions(const QString &word) const;
    // Learns the word: it counts as correct and is saved in the user dictionary.
    void addWord(const QString &word);
    // Accepts the word until the dictionary is unloaded.
    void ignoreWord(const QString &word);
    // The misspelled words of text: for each misspelled token in order of first appearance,
    // every place where it stands as a whole word, by position.
    QList<Range> misspelledRanges(const QString &text) const;

signals:
    void dictionaryChanged();
    void wordIsAdded();
    void spellCheckingOptionsChanged();

private slots:
    void onSpellCheckerPropertiesChanged(const QVariant &value, const QString &name);

private:
    struct Loaded;
    // Checks and opens the dictionary pair of path; null with the error text set on failure.
    std::unique_ptr<Loaded> open(const QString &path, QString *error) const;
    void unloadDictionary();
    void readUserDictionary();
    bool writeUserDictionary() const;
    // The verdict of the loaded, enabled dictionary on a non-empty word.
    bool spell(const QString &word) const;
    bool shouldCheck(const QString &word) const;

    bool m_ignoreUrls = true;              // follows "@spell_checker_ignore_urls"
    bool m_ignoreWordsWithNumbers = true;  // follows "@spell_checker_ignore_words_with_nums"
    bool m_enabled = true;                 // follows "@spell_checker_enabled"
    std::unique_ptr<Loaded> m_loaded;      // the dictionary object and its codec; null: none
    std::set<QString> m_learned;           // words learned since the load, with the user file's
    QString m_dictionaryPath;              // as given to the last successful initialize
    QString m_userDictionaryPath;          // the loaded dictionary's user file
    QString m_userFolder;                  // empty: the per-user data folder
    QTextCharFormat m_misspelledFormat;    // red spell-check underline
};
