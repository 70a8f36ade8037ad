#pragma once

#include "platform/forms/App.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Makes a fresh temporary folder the program's folder for the test's scope, with the program file
// named "hueloom", so the settings and palette files land there. The user's state folder (the
// journals of writes in place) is one of the test's own as well. A test's child process takes the
// test's folder (existing) and state folder as they are.
class TestFolder final : public platform::ProgramLocation {
public:
    TestFolder();
    explicit TestFolder(const QString& existing);
    ~TestFolder() override;
    QString folder() const override { return m_path; }
    QString exeName() const override { return QStringLiteral("hueloom"); }
    QString file(const QString& name) const { return m_path + u'/' + name; }
    QString stateFolder() const { return m_state.path(); }

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_state;
    QString m_path;
    QByteArray m_stateBefore;
    bool m_ownState = true;
    platform::Seam<platform::ProgramLocation>::Scope m_scope;
};
