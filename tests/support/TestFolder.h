#pragma once

#include "platform/forms/App.h"

#include <QString>
#include <QTemporaryDir>

// Makes a fresh temporary folder the program's folder for the test's scope, with the program file
// named "hueloom", so the settings and palette files land there.
class TestFolder final : public platform::ProgramLocation {
public:
    TestFolder();
    QString folder() const override { return m_dir.path(); }
    QString exeName() const override { return QStringLiteral("hueloom"); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    platform::Seam<platform::ProgramLocation>::Scope m_scope;
};
