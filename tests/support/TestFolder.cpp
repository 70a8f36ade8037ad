/*
 * Redirects XDG_STATE_HOME to a temporary directory and restores it on destruction, unless an
 * existing folder was given.
 */
#include "TestFolder.h"

#include <QFile>

TestFolder::TestFolder()
    : m_path(m_dir.path()), m_stateBefore(qgetenv("XDG_STATE_HOME")), m_scope(*this) {
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path()));
}

TestFolder::TestFolder(const QString& existing)
    : m_dir(QString()), m_state(QString()), m_path(existing), m_ownState(false), m_scope(*this) {
    m_dir.remove();
    m_state.remove();
}

TestFolder::~TestFolder() {
    if (!m_ownState) return;
    // Null means the variable was unset, which differs from empty.
    if (m_stateBefore.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", m_stateBefore);
}
