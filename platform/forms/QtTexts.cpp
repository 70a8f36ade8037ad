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
    // The program's own texts, taken when installed (not while Qt translates): a translation of
    // the program gives them in its language.
    explicit MissingQtTexts(QObject* parent) : QTranslator(parent) {
        static const struct {
            const char* source;
            const char* text;
        } kFileTypes[] = {
            {"Folder", QT_TRANSLATE_NOOP("QtTexts", "フォルダー")},
            {"File", QT_TRANSLATE_NOOP("QtTexts", "ファイル")},
            {"%1 File", QT_TRANSLATE_NOOP("QtTexts", "%1 ファイル")},
            {"Drive", QT_TRANSLATE_NOOP("QtTexts", "ドライブ")},
            {"Shortcut", QT_TRANSLATE_NOOP("QtTexts", "ショートカット")},
            {"Alias", QT_TRANSLATE_NOOP("QtTexts", "エイリアス")},
            {"Unknown", QT_TRANSLATE_NOOP("QtTexts", "不明")},
        };
        for (const auto& t : kFileTypes)
            m_fileTypes.insert(QString::fromLatin1(t.source),
                               QCoreApplication::translate("QtTexts", t.text));
    }

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        return m_fileTypes.value(QString::fromUtf8(source));
    }

private:
    QHash<QString, QString> m_fileTypes;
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
