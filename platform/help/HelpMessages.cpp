#include "platform/help/HelpMessages.h"

#include "platform/files/SafeFile.h"
#include "platform/forms/FileMessages.h"

#include <QCoreApplication>

namespace platform::help {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::help::HelpMessages", text);
}

} // namespace

QString NoHelpFileNamed() {
    return tr("ヘルプ ファイルが指定されていません。");
}

QString BookErrorText(const QString& path, const BookError& error) {
    const QString shown = MessagePath(path);
    using Reason = BookError::Reason;
    switch (error.reason) {
    case Reason::None:
        break;
    case Reason::Missing:
        return tr("ヘルプ ファイル %1 が見つかりません。\n\n"
                  "プログラムと同じフォルダーにヘルプ ファイルがあるか確認してください。")
            .arg(shown);
    case Reason::NotAFile:
        return tr("%1 はヘルプ ファイルではありません。").arg(shown);
    case Reason::TooLarge:
        return tr("ヘルプ ファイル %1 は大きすぎるため開けません。").arg(shown);
    case Reason::Unreadable:
        return tr("ヘルプ ファイル %1 を読み込めません。\n\n%2")
            .arg(shown, FileReasonText(error.file));
    case Reason::Malformed:
        if (error.line == 0)
            return tr("ヘルプ ファイル %1 の形式が正しくありません。\n\n%2")
                .arg(shown, error.detail);
        return tr("ヘルプ ファイル %1 の形式が正しくありません（%2 行目）。\n\n%3")
            .arg(shown, QString::number(error.line), error.detail);
    case Reason::NoTopics:
        return tr("ヘルプ ファイル %1 にはトピックがありません。").arg(shown);
    }
    return {};
}

QString TopicNotInFile(std::uintptr_t context, const QString& path) {
    return tr("指定されたトピック（%1）はヘルプ ファイル %2 にありません。")
        .arg(QString::number(context), MessagePath(path));
}

} // namespace platform::help
