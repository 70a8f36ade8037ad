// The file dialogs' list as a user reads it: every text of the size, type and date columns whole,
// the name column taking the rest of the list, and the dialog at its own width wherever that
// holds them.
#include "platform/dialogs/FileDialogColumns.h"
#include "platform/forms/QtTexts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

struct ColumnsCase {
    const char* what;
    QStringList files;
    bool wider; // the texts need more than the dialog's own width
};

class FileDialogColumns : public ::testing::TestWithParam<ColumnsCase> {
protected:
    static void SetUpTestSuite() {
        // Qt keeps the dialog's columns in the user's configuration, for every program: a
        // folder of the tests' own, so that no earlier dialog's columns stand in for these.
        static QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ASSERT_TRUE(platform::InstallJapaneseQtTexts());
    }
};

// The room a text takes in a cell: its advance and the margin the style keeps on each side, and
// the icon in front of it where there is one.
int cellNeed(const QTreeView& view, const QModelIndex& index) {
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    int need = view.fontMetrics().horizontalAdvance(index.data().toString()) + 2 * margin;
    if (!index.data(Qt::DecorationRole).isNull()) need += view.iconSize().width() + 2 * margin;
    return need;
}

TEST_P(FileDialogColumns, EveryTextWholeAndTheNameColumnTakesTheRest) {
    const ColumnsCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const QString& name : c.files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("some text\n");
    }

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDirectory(dir.path());
    platform::ShowFileListInProgramLocale(dialog);
    const int own = dialog.sizeHint().width();
    dialog.resize(platform::FitFileDialogColumns(dialog));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_TRUE(view);
    const QHeaderView* header = view->header();
    const QModelIndex root = view->rootIndex();
    const auto rowsRead = [&] {
        if (view->model()->rowCount(root) != c.files.size() + 1) return false;
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            if (view->model()->index(r, 2, root).data().toString().isEmpty()) return false;
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(rowsRead, 10000)) << c.what;
    const auto whole = [&] {
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            for (int column = 0; column < 4; ++column)
                if (cellNeed(*view, view->model()->index(r, column, root)) >
                    header->sectionSize(column))
                    return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(whole, 2000)) << c.what;
    for (int r = 0; r < view->model()->rowCount(root); ++r)
        for (int column = 0; column < 4; ++column) {
            const QModelIndex index = view->model()->index(r, column, root);
            EXPECT_LE(cellNeed(*view, index), header->sectionSize(column))
                << c.what << ": " << index.data().toString().toStdString() << " in column "
                << column;
        }
    // No band left empty beside the columns.
    EXPECT_EQ(header->length(), view->viewport()->width()) << c.what;
    if (c.wider)
        EXPECT_GT(dialog.width(), own) << c.what;
    else
        EXPECT_EQ(dialog.width(), own) << c.what;

    // Closed, it leaves the columns for the next dialog of any program as columns the user sizes.
    dialog.reject();
    for (int column = 0; column < header->count(); ++column)
        EXPECT_EQ(header->sectionResizeMode(column), QHeaderView::Interactive) << column;
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FileDialogColumns,
    ::testing::Values(ColumnsCase{"palettes and a text",
                                  {QStringLiteral("colours.hlm"), QStringLiteral("notes.txt")},
                                  false},
                      // "PowerPoint 2007 プレゼンテーションテンプレート" and a certificate's type.
                      ColumnsCase{"long type names",
                                  {QStringLiteral("deck.potx"), QStringLiteral("site.crt")},
                                  true}),
    [](const auto& info) { return info.index == 0 ? std::string("Short") : std::string("Long"); });

} // namespace
