#pragma once
// A file that replaces its target in one step: it is written beside the target under a short name
// of its own and renamed over the target by commit(), so a failure at any point leaves the file
// that was there whole. The temporary name does not grow with the target's: a target whose name
// is as long as the file system takes can still be replaced (a name built from the target's plus
// a suffix would be refused there). A symbolic link is followed: the file it names is replaced.
// An existing target's permissions carry over; a new file gets the process's default ones. A target
// marked read-only (isMarkedReadOnly: no write bit for its owner, also when root runs the program)
// is refused by open(): "The file is read-only.", and stays as it was.
//   ReplacingFile file(path);
//   if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
//       report(file.errorString());  // the target is as it was
// Destroyed without commit(), the temporary file is removed.
// The temporary file is named ".kvt-TTTTTTTT-RRRRRRRR.tmp": T a tag of the target's path, R random.
// A process killed while saving leaves its file behind; the next save of the same target removes
// such files of that target once no live process holds them (each writer locks its own), and so
// does the next start of the program or of kvt-tool (every such file is listed in
// UnfinishedWrites while it exists).

#include <QFile>
#include <QString>

class ReplacingFile : public QFile {
public:
    explicit ReplacingFile(const QString &target);
    ~ReplacingFile() override;
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Creates the temporary file beside the target; only write modes are taken.
    bool open(OpenMode mode) override;
    // Flushes the written bytes to the disk and renames the temporary file over the target.
    // False (the target unchanged, the temporary file removed) when a write failed or any of
    // these steps did.
    bool commit();
    // Drops what was written: the temporary file is removed and the target stays as it was.
    void cancelWriting();
    // Lets open() replace a target marked read-only, for files the program keeps for itself (the
    // modules it installs), never for a file the user named.
    void setReplacesReadOnly(bool replaces) { m_replacesReadOnly = replaces; }
    // The file that commit() replaces.
    const QString &targetName() const { return m_target; }

    // A template for QTemporaryFile in the folder: short whatever the names in the folder are.
    static QString temporaryTemplateIn(const QString &folder) { return folder + QStringLiteral("/.kvt-XXXXXX.tmp"); }
    // The name pattern of the temporary files of a target ("/dir/.kvt-TTTTTTTT-*.tmp").
    static QString temporaryPatternFor(const QString &target);

private:
    void discardTemporary();

    QString m_target;
    QString m_temporary;
    QString m_entry;                  // the temporary file's entry in UnfinishedWrites
    bool m_replacesReadOnly = false;  // a target marked read-only is replaced too
};
