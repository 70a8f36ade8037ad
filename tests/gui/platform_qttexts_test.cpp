// Qt's own texts in Japanese whatever the desktop's language (the tests run in the C locale).
#include "platform/forms/QtTexts.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(QtTexts, QtsOwnTextsAndFileTypesAreJapanese) {
    ASSERT_TRUE(platform::InstallJapaneseQtTexts())
        << "qtbase_ja.qm missing: qt6-translations-l10n (scripts/setup.sh)";
    // From the system's catalogue: a text box's context menu and a dialog button.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("元に戻す(&U)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
    // Texts the catalogue lacks: the file dialog's type column.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QAbstractFileIconProvider types;
    EXPECT_EQ(types.type(QFileInfo(dir.path())), QStringLiteral("フォルダー"));
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}
