// Spelling: the misspelled words of a 20 KB note, as a spell-checking text field finds them on
// every keystroke (goal: under 50 ms), and the words of a whole project of 5,000 tasks with 1 KB
// notes each, as the spelling command collects them. Dictionary: the system's en_US.

#include "engine/Document.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "widgets/HunSpellChecker.h"
#include "widgets/SpellingCheck.h"

#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The process-wide checker with en_US; false when the dictionary is not installed.
bool loadEnglish(const QTemporaryDir &userDir) {
    QStandardPaths::setTestModeEnabled(true);
    CHunSpellChecker &checker = CHunSpellChecker::instance();
    checker.setUserFolder(userDir.path());
    return checker.isDictionaryLoaded() || checker.initialize(QStringLiteral(KVT_HUNSPELL_DIR "/en_US.dic"));
}

// Prose of about `bytes` characters: common words, one in fifty misspelled, sentences of 12 words.
QString prose(int bytes, unsigned seed) {
    static const QStringList words = QStringLiteral(
        "the crew will pour foundation after survey is complete and permits are signed before work on site "
        "begins each morning team checks materials delivered by supplier schedule shows tasks for every week "
        "manager reviews budget with client who approves changes to design walls roof windows doors floor "
        "electrical plumbing heating inspection final handover report meeting notes risk delay weather cost")
                                         .split(QLatin1Char(' '));
    static const QStringList typos = {QStringLiteral("teh"), QStringLiteral("wiht"), QStringLiteral("recieve"),
                                      QStringLiteral("seperate"), QStringLiteral("definately")};
    std::mt19937 random(seed);
    QString text;
    int inSentence = 0;
    while (text.size() < bytes) {
        const bool typo = random() % 50 == 0;
        QString word = typo ? typos[int(random() % typos.size())] : words[int(random() % words.size())];
        if (inSentence == 0)
            word[0] = word[0].toUpper();
        text += word;
        if (++inSentence == 12) {
            text += QStringLiteral(". ");
            inSentence = 0;
        } else {
            text += QLatin1Char(' ');
        }
    }
    return text.left(bytes);
}

void BM_MisspelledRanges20KBNote(benchmark::State &state) {
    QTemporaryDir userDir;
    if (!loadEnglish(userDir)) {
        state.SkipWithError("The Hunspell dictionary en_US is not installed");
        return;
    }
    const QString note = prose(20 * 1024, 7);
    qsizetype found = 0;
    for (auto _ : state) {
        found = CHunSpellChecker::instance().misspelledRanges(note).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["misspelled"] = double(found);
}
BENCHMARK(BM_MisspelledRanges20KBNote)->Unit(benchmark::kMillisecond);

void BM_CollectMisspellings5000Tasks(benchmark::State &state) {
    QTemporaryDir userDir;
    if (!loadEnglish(userDir)) {
        state.SkipWithError("The Hunspell dictionary en_US is not installed");
        return;
    }
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(QString());
    ISqlStorage *storage = document->GetStorage();
    const int tasks = 5000;
    // Every note differs: one of 64 texts of 1 KB, plus the task's number.
    QStringList notes;
    for (unsigned i = 0; i < 64; ++i)
        notes << prose(1024, i);
    QString script;
    for (int i = 0; i < tasks; ++i) {
        QString note = notes[i % notes.size()];
        note.replace(QLatin1Char('\''), QStringLiteral("''"));
        script += QStringLiteral(
                      "INSERT INTO Tasks (ID, Parent_ID, Task_Number, Task_Name, Task_Notes, Estimated_Flag, "
                      "Milestone_Flag) VALUES (%1, 1, %2, 'Task %2', '%3', 'false', 'false');")
                      .arg(i + 2)
                      .arg(i + 1)
                      .arg(note);
    }
    storage->ExecuteScript(script);
    const QString path = userDir.filePath(QStringLiteral("plan.kvt"));
    document->Save(path);
    document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->Open(path);

    std::size_t found = 0;
    for (auto _ : state) {
        found = collectMisspellings(document.get()).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["misspelled"] = double(found);
}
BENCHMARK(BM_CollectMisspellings5000Tasks)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
