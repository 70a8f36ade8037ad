/*
 * Turns a FileError into translated text for the user. FileReasonText gets the sentence for the
 * error's reason from reasonText, which passes the errno value of a Reason::System error on to
 * systemReason. The notRestored flag is handled apart from the reason, so its sentence can follow
 * any of them.
 */
#include "platform/forms/FileMessages.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The context of these texts for translators.
struct Texts {
    // Gives Texts a static tr(), so these free functions can translate without a QObject.
    Q_DECLARE_TR_FUNCTIONS(FileMessages)
};

QString systemReason(int err) {
    switch (err) {
    case ENOENT:
        return Texts::tr("保存先のフォルダーが見つかりません。");
    case EACCES:
    case EPERM:
        return Texts::tr("アクセスが拒否されました。");
    case ENOTDIR:
        return Texts::tr("パスの途中にフォルダーではないファイルがあります。");
    case EISDIR:
        return Texts::tr("同じ名前のフォルダーがあります。");
    case EROFS:
        return Texts::tr("読み取り専用のメディアには書き込めません。");
    case ENOSPC:
        return Texts::tr("ディスクの空き領域が足りません。");
    case EDQUOT:
        return Texts::tr("ディスクの使用量の上限を超えています。");
    case ENAMETOOLONG:
        return Texts::tr("ファイル名が長すぎます。");
    case ELOOP:
        return Texts::tr("シンボリック リンクが多すぎます。");
    case EIO:
        return Texts::tr("入出力エラーが発生しました。");
    // With no errno value there is nothing for strerror to explain, so the sentence stands without
    // a detail.
    case 0:
        return Texts::tr("書き込みに失敗しました。");
    default:
        // strerror answers in the locale's encoding, hence fromLocal8Bit.
        return Texts::tr("書き込みに失敗しました (%1)。")
            .arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString reasonText(const FileError& error) {
    using Reason = FileError::Reason;
    switch (error.reason) {
    case Reason::None:
        return {};
    case Reason::Missing:
        return Texts::tr("ファイルが見つかりません。");
    case Reason::NotRegular:
        return Texts::tr("通常のファイルではありません。");
    case Reason::Folder:
        return Texts::tr("同じ名前のフォルダーがあります。");
    case Reason::BadName:
        return Texts::tr("ファイル名に使えない文字が含まれています。");
    case Reason::TooLarge:
        return Texts::tr("ファイルが大きすぎます。");
    case Reason::FolderBusy:
        return Texts::tr("ほかのプログラムがこのフォルダーのファイルを保存しているところです。"
                         "しばらくしてから、もう一度保存してください。");
    case Reason::WriteProtected:
        return Texts::tr("このファイルは書き込みが禁止されています。");
    case Reason::ChangedByOthers:
        return Texts::tr("他のプログラムによって変更されています。");
    case Reason::System:
        // Leaves the switch for systemReason, the only path that reads error.code.
        break;
    }
    return systemReason(error.code);
}

} // namespace

QString FileReasonText(const FileError& error) {
    QString text = reasonText(error);
    // Added on a line of its own; after Reason::None the text would begin with the line break.
    if (error.notRestored) text += u'\n' + Texts::tr("ファイルを元の内容に戻せませんでした。");
    return text;
}

} // namespace platform
