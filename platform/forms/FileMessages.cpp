#include "platform/forms/FileMessages.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::FileMessages", text);
}

QString systemReason(int err) {
    switch (err) {
    case ENOENT:
        return tr("保存先のフォルダーが見つかりません。");
    case EACCES:
    case EPERM:
        return tr("アクセスが拒否されました。");
    case ENOTDIR:
        return tr("パスの途中にフォルダーではないファイルがあります。");
    case EISDIR:
        return tr("同じ名前のフォルダーがあります。");
    case EROFS:
        return tr("読み取り専用のメディアには書き込めません。");
    case ENOSPC:
        return tr("ディスクの空き領域が足りません。");
    case EDQUOT:
        return tr("ディスクの使用量の上限を超えています。");
    case ENAMETOOLONG:
        return tr("ファイル名が長すぎます。");
    case ELOOP:
        return tr("シンボリック リンクが多すぎます。");
    case EIO:
        return tr("入出力エラーが発生しました。");
    case 0:
        return tr("書き込みに失敗しました。");
    default:
        return tr("書き込みに失敗しました (%1)。").arg(QString::fromLocal8Bit(std::strerror(err)));
    }
}

QString reasonText(const FileError& error) {
    using Reason = FileError::Reason;
    switch (error.reason) {
    case Reason::None:
        return {};
    case Reason::Missing:
        return tr("ファイルが見つかりません。");
    case Reason::NotRegular:
        return tr("通常のファイルではありません。");
    case Reason::Folder:
        return tr("同じ名前のフォルダーがあります。");
    case Reason::BadName:
        return tr("ファイル名に使えない文字が含まれています。");
    case Reason::TooLarge:
        return tr("ファイルが大きすぎます。");
    case Reason::FolderBusy:
        return tr("ほかのプログラムがこのフォルダーのファイルを保存しているところです。"
                  "しばらくしてから、もう一度保存してください。");
    case Reason::WriteProtected:
        return tr("このファイルは書き込みが禁止されています。");
    case Reason::ChangedByOthers:
        return tr("他のプログラムによって変更されています。");
    case Reason::System:
        break;
    }
    return systemReason(error.code);
}

} // namespace

QString FileReasonText(const FileError& error) {
    QString text = reasonText(error);
    if (error.notRestored) text += u'\n' + tr("ファイルを元の内容に戻せませんでした。");
    return text;
}

} // namespace platform
