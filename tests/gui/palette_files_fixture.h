#pragma once
// The main window over a program folder of its own, with scripted message boxes, and the steps
// the tests of the palette and settings files share: the files beside the program, a colour typed
// into the HTML code box, Ctrl+S.
#include "gui/documents_fakes.h"
#include "platform/grid/FlexGrid.h"
#include "support/MainWindowProbe.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

// The window and its steps, for a test and for a test's child process (another running copy of
// the program over the same folder).
class PaletteFilesSteps {
public:
    PaletteFilesSteps() = default;
    explicit PaletteFilesSteps(const QString& existingFolder) : folder(existingFolder) {}

    TestFolder folder;
    ScriptedMessageBoxes messages;
    std::unique_ptr<frmHueloom> form;

    QString palette() const { return folder.file(QStringLiteral("hueloom.hlm")); }
    QString settings() const { return folder.file(QStringLiteral("hueloom.ini")); }
    static QString put(const QString& path, const QByteArray& text) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    static QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The value of a key in a file's text.
    static QByteArray key(const QByteArray& text, const QByteArray& name) {
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith(name + '=')) return line.mid(name.size() + 1);
        return "<missing>";
    }
    // The window as the user starts it: shown and active.
    void open() {
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The user types a colour into the HTML code box: the current cell takes it.
    void typeColour(const char* code) {
        QLineEdit* box = probe(*form).txtColorHex;
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        const std::int32_t before = probe(*form).palette().currentColor().value();
        QTest::keyClicks(box, QString::fromLatin1(code));
        // RRGGBB: red the lowest byte of the colour.
        const std::uint32_t rgb = QByteArray(code).toUInt(nullptr, 16);
        const std::int32_t typed =
            std::int32_t((rgb >> 16) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
        ASSERT_EQ(probe(*form).palette().currentColor().value(), typed);
        // Typing the colour the cell holds already is no change.
        if (typed != before) {
            ASSERT_TRUE(probe(*form).changed());
        }
    }
    void save() { QTest::keyClick(probe(*form).txtColorHex, Qt::Key_S, Qt::ControlModifier); }
    // The user makes the cell at (col, row) current and types a colour for it.
    void paint(int col, int row, const char* code) {
        probe(*form).flxColor->SetCol(col);
        probe(*form).flxColor->SetRow(row);
        typeColour(code);
    }
};

class PaletteFilesFixture : public ::testing::Test, public PaletteFilesSteps {};
