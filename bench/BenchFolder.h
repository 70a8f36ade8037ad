#pragma once

// The program's folder is a temporary one, so that the settings and palettes a benchmark makes
// land there.
#include "platform/base/Seam.h"
#include "platform/forms/App.h"

#include <QTemporaryDir>

namespace bench {

class BenchFolder final : public platform::ProgramLocation {
public:
    QString folder() const override { return m_dir.path(); }
    QString exeName() const override { return QStringLiteral("hueloom"); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    platform::Seam<platform::ProgramLocation>::Scope m_scope{*this};
};

} // namespace bench
