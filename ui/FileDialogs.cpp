#include "ui/FileDialogs.h"

#include "storage/GlobalConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString lastDirKey = QStringLiteral("@last_dir");

class CQtFileDialogSink : public IFileDialogSink {
public:
    QString getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                            const QString &filter, QString *selectedFilter,
                            QFileDialog::Options options) override {
        return QFileDialog::getSaveFileName(parent, caption, startPath, filter, selectedFilter, options);
    }
    QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                            const QString &filter, QString *selectedFilter,
                            QFileDialog::Options options) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter, selectedFilter, options);
    }
    QStringList getOpenFileNames(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter, QString *selectedFilter,
                                 QFileDialog::Options options) override {
        return QFileDialog::getOpenFileNames(parent, caption, folder, filter, selectedFilter, options);
    }
};

std::shared_ptr<IFileDialogSink> &currentFileDialogSink() {
    static std::shared_ptr<IFileDialogSink> sink = std::make_shared<CQtFileDialogSink>();
    return sink;
}
}  // namespace

std::shared_ptr<IFileDialogSink> setFileDialogSink(std::shared_ptr<IFileDialogSink> sink) {
    if (!sink)
        sink = std::make_shared<CQtFileDialogSink>();
    std::swap(currentFileDialogSink(), sink);
    return sink;
}

QString lastDirectory() {
    QString folder = CGlobalConfig::instance().GetProperty(lastDirKey, QString()).toString();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

void setLastDirectory(const QString &folder) {
    if (!folder.isEmpty())
        CGlobalConfig::instance().SetProperty(lastDirKey, folder);
}

QString getSaveFileNameInLastDir(QWidget *parent, const QString &caption, const QString &defaultName,
                                 const QString &filter, QString *selectedFilter,
                                 QFileDialog::Options options) {
    QString startPath;
    if (defaultName.isEmpty()) {
        startPath = lastDirectory();
    } else if (QFileInfo(defaultName).isRelative()) {
        const QString folder = lastDirectory();
        startPath = folder.isEmpty() ? defaultName
                                     : QDir::fromNativeSeparators(folder + QLatin1Char('/') + defaultName);
    } else {
        startPath = QDir::fromNativeSeparators(defaultName);
    }
    const std::shared_ptr<IFileDialogSink> sink = currentFileDialogSink();
    const QString result = sink->getSaveFileName(parent, caption, startPath, filter, selectedFilter, options);
    if (!result.isEmpty())
        setLastDirectory(QFileInfo(result).path());
    return result;
}

QStringList getOpenFileNamesInLastDir(QWidget *parent, const QString &caption, const QString &folder,
                                      const QString &filter, bool severalFiles, QString *selectedFilter,
                                      QFileDialog::Options options) {
    const QString start = folder.isEmpty() ? lastDirectory() : folder;
    const std::shared_ptr<IFileDialogSink> sink = currentFileDialogSink();
    const QStringList result =
        severalFiles ? sink->getOpenFileNames(parent, caption, start, filter, selectedFilter, options)
                     : QStringList{sink->getOpenFileName(parent, caption, start, filter, selectedFilter, options)};
    if (!result.isEmpty() && !result.first().isEmpty())
        setLastDirectory(QFileInfo(result.first()).path());
    return result;
}
