// The window's messages are looked up through the translation call as whole sentences, so that a
// translation installed later shows each of them in its language without a change to the code.
#include "gui/palette_files_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace {

// Every text comes back marked with the context it was looked up in.
class MarkingTranslator final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        return QStringLiteral("«%1» %2").arg(QString::fromUtf8(context), QString::fromUtf8(source));
    }
};

class Texts : public PaletteFilesFixture {
protected:
    void SetUp() override { QCoreApplication::installTranslator(&translator); }
    void TearDown() override {
        form.reset();
        QCoreApplication::removeTranslator(&translator);
    }
    MarkingTranslator translator;
};

} // namespace

TEST_F(Texts, TheWindowsFileMessagesAreTranslatedWhole) {
    put(palette(), "[SelectColor]\nSC_001=255\n");
    ASSERT_TRUE(QFile::resize(palette(), 16 * 1024 * 1024 + 1));
    put(settings(), "[System]\nHueloomFile=" + palette().toUtf8() + '\n');
    messages.answers = {platform::vbOK, platform::vbOK, platform::vbNo};
    open();
    probe(*form).state().fileName = folder.file(QStringLiteral("no/such/p.hlm"));
    typeColour("00FF00");
    save();
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));

    ASSERT_EQ(messages.shown.size(), 3u);
    const QString shown = QDir::toNativeSeparators(palette());
    EXPECT_EQ(messages.shown[0].prompt,
              QStringLiteral("«PaletteMessages» ファイル %1 を読み込めませんでした。\n"
                             "«FileMessages» ファイルが大きすぎます。")
                  .arg(shown));
    EXPECT_EQ(messages.shown[1].prompt,
              QStringLiteral("«PaletteMessages» ファイル %1 に保存できませんでした。\n"
                             "«FileMessages» 保存先のフォルダーが見つかりません。")
                  .arg(QDir::toNativeSeparators(folder.file(QStringLiteral("no/such/p.hlm")))));
    EXPECT_EQ(messages.shown[2].prompt,
              QStringLiteral("«PaletteMessages» カラーが変更されています。保存しますか？"));
}
