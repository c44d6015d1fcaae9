#include "app/FileAssociation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QSettings>
#include <shlobj.h>
#endif

namespace {
const QString mimeType = QStringLiteral("application/x-kavetra");

// One argument of an Exec line: quoted, with the characters the desktop-entry format reserves
// escaped inside the quotes and then once more as a string value.
QString execArgument(const QString &path) {
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray desktopEntry(const QString &programPath) {
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=Kavetra\n");
    text += QStringLiteral("Exec=") + execArgument(programPath) + QStringLiteral(" %f\n");
    text += QStringLiteral("MimeType=") + mimeType + QStringLiteral(";\n");
    text += QStringLiteral("Categories=Office;\n");
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

QByteArray mimeInfo() {
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-kavetra\">\n"
        "    <comment>Kavetra document</comment>\n"
        "    <glob pattern=\"*.kvt\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

// Writes the content unless the file already holds exactly it; true when written.
bool writeWhenDifferent(const QString &path, const QByteArray &content) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return false;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    return file.commit();
}
}  // namespace

bool writeFileAssociation(const QString &dataFolder, const QString &programPath) {
    if (dataFolder.isEmpty() || programPath.startsWith(QStringLiteral("//")) ||
        programPath.startsWith(QStringLiteral("\\\\")))
        return false;
    const bool mimeWritten =
        writeWhenDifferent(dataFolder + QStringLiteral("/mime/packages/kavetra.xml"), mimeInfo());
    const bool entryWritten = writeWhenDifferent(dataFolder + QStringLiteral("/applications/kavetra.desktop"),
                                                 desktopEntry(programPath));
    return mimeWritten || entryWritten;
}

#ifdef Q_OS_WIN
// Windows: the document type ".kvt" with the class "Kavetra.Document", its open command and icon.
void registerFileAssociation() {
    const QString program = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    if (program.startsWith(QStringLiteral("\\\\")))
        return;
    QSettings classes(QStringLiteral("HKEY_CLASSES_ROOT"), QSettings::NativeFormat);
    classes.setValue(QStringLiteral(".kvt/."), QStringLiteral("Kavetra.Document"));
    if (!classes.contains(QStringLiteral("Kavetra.Document/shell/open/.")))
        classes.setValue(QStringLiteral("Kavetra.Document/shell/open/."), QStringLiteral("&Open"));
    const QString commandKey = QStringLiteral("Kavetra.Document/shell/open/command/.");
    const QString command = QLatin1Char('"') + program + QStringLiteral("\" \"%1\"");
    const bool notify = classes.value(commandKey).toString() != command;
    classes.setValue(commandKey, command);
    classes.setValue(QStringLiteral("Kavetra.Document/DefaultIcon/."), program + QStringLiteral(",1"));
    classes.sync();
    if (notify)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
#else
void registerFileAssociation() {
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!writeFileAssociation(dataFolder, QCoreApplication::applicationFilePath()))
        return;
    // Refresh the desktop's caches; a desktop without these tools picks the files up by itself.
    QProcess::startDetached(QStringLiteral("update-mime-database"), {dataFolder + QStringLiteral("/mime")});
    QProcess::startDetached(QStringLiteral("update-desktop-database"),
                            {dataFolder + QStringLiteral("/applications")});
}
#endif
