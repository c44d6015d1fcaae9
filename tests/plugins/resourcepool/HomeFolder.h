#pragma once
// Points HOME at a temporary folder for one test, so that the shared-resources folder lives there.

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>

class CHomeFolder {
public:
    CHomeFolder() : m_previous(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toUtf8()); }
    ~CHomeFolder() { qputenv("HOME", m_previous); }
    CHomeFolder(const CHomeFolder &) = delete;
    CHomeFolder &operator=(const CHomeFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.file(name); }

private:
    kvt::test::TempDir m_dir;
    QByteArray m_previous;
};
