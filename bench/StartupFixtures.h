#pragma once

// What the start-up benchmarks share: a program folder of their own, and a probe for the first
// paint of a window or any of its children.
#include "platform/forms/App.h"

#include <QEvent>
#include <QObject>
#include <QTemporaryDir>

namespace bench {

class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
};

// A first run: the program's folder holds no settings file and no palette until one is written.
struct TempProgramFolder final : platform::ProgramLocation {
    QTemporaryDir dir;
    QString folder() const override { return dir.path(); }
    QString exeName() const override { return QStringLiteral("hueloom"); }
};

} // namespace bench
