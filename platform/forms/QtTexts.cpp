#include "platform/forms/QtTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

namespace {

// Texts Qt shows that the system's Japanese catalogue has no entry for: the file types of the
// file dialogs' type column.
class MissingQtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        static const QHash<QString, QString> fileTypes{
            {QStringLiteral("Folder"), QStringLiteral("フォルダー")},
            {QStringLiteral("File"), QStringLiteral("ファイル")},
            {QStringLiteral("%1 File"), QStringLiteral("%1 ファイル")},
            {QStringLiteral("Drive"), QStringLiteral("ドライブ")},
            {QStringLiteral("Shortcut"), QStringLiteral("ショートカット")},
            {QStringLiteral("Alias"), QStringLiteral("エイリアス")},
            {QStringLiteral("Unknown"), QStringLiteral("不明")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return fileTypes.value(QString::fromUtf8(source));
    }
};

} // namespace

bool InstallJapaneseQtTexts() {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    // The translator installed last is asked first: the system's catalogue wins where it has a
    // text.
    QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
    auto* system = new QTranslator(QCoreApplication::instance());
    if (!system->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete system;
        return false;
    }
    QCoreApplication::installTranslator(system);
    return true;
}

} // namespace platform
