// The print dialog as the program opens it (the common dialog's ShowPrinter over the real dialogs):
// Qt's print support stays out of the process until then, and the choices made in the dialog come
// back. The dialog is a module found beside the program; the build keeps it beside bin/hueloom.
#include "commondialog/clsCommonDialog.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/forms/App.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Folder final : public platform::ProgramLocation {
public:
    explicit Folder(QString folder) : m_folder(std::move(folder)) {}
    QString folder() const override { return m_folder; }
    QString exeName() const override { return QStringLiteral("hueloom"); }

private:
    QString m_folder;
};

bool printSupportLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6PrintSupport");
}

// Acts on the modal dialog once one is up, for as long as it lives.
class WhenModal {
public:
    explicit WhenModal(std::function<void(QWidget&)> act) {
        QObject::connect(&m_poll, &QTimer::timeout, [this, act = std::move(act)] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || !dialog->isVisible()) return;
            m_poll.stop();
            m_came = true;
            act(*dialog);
        });
        m_poll.start(20);
    }
    bool came() const { return m_came; }

private:
    QTimer m_poll;
    bool m_came = false;
};

// Replaces a field's text as a person would: select all, type.
void retype(QWidget& field, const QString& text) {
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, text);
}

class PrintDialog : public ::testing::Test {
protected:
    Folder beside{QApplication::applicationDirPath() + QStringLiteral("/../bin")};
    platform::Seam<platform::ProgramLocation>::Scope scope{beside};
    QTemporaryDir out;
};

// First, while no test has loaded the module yet. Without its module the dialog fails as a dialog
// that cannot be made does, and nothing opens.
TEST(PrintDialogWithoutModule, FailsWithTheDialogFailure) {
    QTemporaryDir empty;
    Folder nowhere(empty.path());
    platform::Seam<platform::ProgramLocation>::Scope scope(nowhere);
    platform::PRINTDLGA record{};
    record.lStructSize = sizeof record;
    const WhenModal watch([](QWidget& d) { d.close(); });
    EXPECT_EQ(platform::PrintDlgA(record), 0);
    EXPECT_EQ(platform::CommDlgExtendedError(), platform::CDERR_DIALOGFAILURE);
    QTest::qWait(100);
    EXPECT_FALSE(watch.came());
    EXPECT_FALSE(printSupportLoaded());
}

TEST_F(PrintDialog, LoadsPrintSupportOnFirstUseAndReturnsTheChosenRangeAndCopies) {
    ASSERT_FALSE(printSupportLoaded()) << "the program links Qt's print support";
    clsCommonDialog dialog;
    dialog.SetMin(1);
    dialog.SetMax(9);
    dialog.SetFromPage(2);
    dialog.SetToPage(5);
    dialog.SetCopies(3);
    dialog.Setflags(platform::PD_PAGENUMS);
    int shownFrom = 0, shownTo = 0, shownCopies = 0;
    const QString file = out.filePath(QStringLiteral("palette.pdf"));
    const WhenModal watch([&](QWidget& d) {
        EXPECT_STREQ(d.metaObject()->className(), "QPrintDialog");
        auto* from = d.findChild<QSpinBox*>(QStringLiteral("from"));
        auto* to = d.findChild<QSpinBox*>(QStringLiteral("to"));
        auto* copies = d.findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tabs"));
        QPushButton* options = nullptr;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("Options"))) options = b;
        if (!from || !to || !copies || !name || !tabs || !options) {
            ADD_FAILURE() << "not the print dialog's fields";
            d.close();
            return;
        }
        shownFrom = from->value();
        shownTo = to->value();
        shownCopies = copies->value();
        retype(*name, file);
        QTest::mouseClick(options, Qt::LeftButton);
        QTabBar* bar = tabs->tabBar();
        const int copiesTab = tabs->indexOf(d.findChild<QWidget*>(QStringLiteral("copiesTab")));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(copiesTab).center());
        retype(*to->findChild<QLineEdit*>(), QStringLiteral("7"));
        retype(*copies->findChild<QLineEdit*>(), QStringLiteral("2"));
        QTest::keyClick(copies, Qt::Key_Return);
    });
    dialog.ShowPrinter();
    ASSERT_TRUE(watch.came()) << "no print dialog";
    EXPECT_TRUE(printSupportLoaded());
    EXPECT_EQ(shownFrom, 2);
    EXPECT_EQ(shownTo, 5);
    EXPECT_EQ(shownCopies, 3);
    EXPECT_EQ(dialog.FromPage(), 2);
    EXPECT_EQ(dialog.ToPage(), 7);
    EXPECT_EQ(dialog.Copies(), 2);
    EXPECT_EQ(dialog.Action(), 5);
}

TEST_F(PrintDialog, EscapeCancels) {
    clsCommonDialog dialog;
    dialog.SetCancelError(true);
    const WhenModal watch([](QWidget& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    try {
        dialog.ShowPrinter();
        ADD_FAILURE() << "no cancel error";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.Number(), 2001);
    }
    EXPECT_TRUE(watch.came());
}

} // namespace
