/*
 * Builds the translated text for palette file messages and returns it as a QString; showing it is
 * left to the callers. Paths go through MessagePath, and file system errors get their wording from
 * FileReasonText. ReadErrorText does the same for errors in a palette's content, and ImportFailed
 * puts its result under a sentence that names the file. ExportFailed likewise falls back on
 * WriteFailed when the error comes from the file itself.
 */
#include "palette/PaletteMessages.h"

#include "platform/files/SafeFile.h"
#include "platform/forms/FileMessages.h"

#include <QCoreApplication>
#include <QStringList>

namespace palettemessages {

namespace {

// The context of these texts for translators.
struct Texts {
    // Gives Texts a static tr() that looks texts up under the context "PaletteMessages";
    // translations stored under that context are no longer found if the name changes.
    Q_DECLARE_TR_FUNCTIONS(PaletteMessages)
};

using platform::FileReasonText;
using platform::MessagePath;

} // namespace

QString UnsavedQuestion() {
    return Texts::tr("カラーが変更されています。保存しますか？");
}

QString OpenFailed(const QString& path, const platform::FileError& error) {
    // A folder gets its own wording here; every other reason takes the shared text.
    const QString reason = error.reason == platform::FileError::Reason::Folder
                               ? Texts::tr("フォルダーです。")
                               : FileReasonText(error);
    return Texts::tr("ファイル %1 を開けませんでした。\n%2").arg(MessagePath(path), reason);
}

QString NotFound(const QString& path) {
    return Texts::tr("ファイル %1 が見つかりません。").arg(MessagePath(path));
}

QString NotAPalette(const QString& path) {
    return Texts::tr("ファイル %1 はパレット ファイルではありません。").arg(MessagePath(path));
}

QString ReadFailed(const QString& path, const platform::FileError& error) {
    return Texts::tr("ファイル %1 を読み込めませんでした。\n%2")
        .arg(MessagePath(path), FileReasonText(error));
}

// PaletteDocument asks this when a commit stops with ChangedByOthers. OK commits over the other
// program's file, and Cancel, the default button, leaves it.
QString OverwriteQuestion(const QString& path) {
    return Texts::tr("ファイル %1 は他のプログラムによって変更されています。\n上書きしますか？")
        .arg(MessagePath(path));
}

QString WriteFailed(const QString& path, const platform::FileError& error) {
    return Texts::tr("ファイル %1 に保存できませんでした。\n%2")
        .arg(MessagePath(path), FileReasonText(error));
}

// Not a failed save: sWriteColorFile emits written() first and then reports the unconfirmed state,
// so the sentence must say that the file was saved.
QString WriteUnconfirmed(const QString& path, const platform::FileError& error) {
    return Texts::tr("ファイル %1 を保存しましたが、"
                     "ディスクに書き込まれたことをシステムが確認できませんでした。\n%2")
        .arg(MessagePath(path), FileReasonText(error));
}

QString InterruptedSaveKept(const QString& path, const QString& copy,
                            const platform::FileError& error) {
    // Tested before the reason, because without a copy there is no second path to name, whatever
    // the error is.
    if (copy.isEmpty())
        return Texts::tr(
                   "前回ファイル %1 への保存が途中で終わりましたが、続きを書き込めませんでした。"
                   "次の起動時にもう一度試します。\n%2")
            .arg(MessagePath(path), FileReasonText(error));
    // The sentence itself says that another program changed the file, so no reason text follows as
    // it does below.
    if (error.reason == platform::FileError::Reason::ChangedByOthers)
        return Texts::tr(
                   "前回ファイル %1 への保存が途中で終わり、その後ファイルが他のプログラムによって"
                   "変更されていました。ファイルはそのままにし、保存しようとした内容を %2 "
                   "に残しました。")
            .arg(MessagePath(path), MessagePath(copy));
    return Texts::tr("前回ファイル %1 への保存が途中で終わり、続きを書き込めませんでした。"
                     "保存しようとした内容を %2 に残しました。\n%3")
        .arg(MessagePath(path), MessagePath(copy), FileReasonText(error));
}

QString ReadErrorText(const exchange::ReadError& error) {
    using Reason = exchange::ReadError::Reason;
    switch (error.reason) {
    // The file could not be read at all, so the detail is in error.file and the line, version and
    // block fields play no part.
    case Reason::File:
        return FileReasonText(error.file);
    case Reason::Empty:
        return Texts::tr("ファイルが空です。");
    case Reason::NoColors:
        return Texts::tr("色が 1 つも含まれていません。");
    case Reason::NotGpl:
        return Texts::tr("GIMP パレットではありません（1 行目が「GIMP Palette」ではありません）。");
    case Reason::NotAColor:
        return Texts::tr("%1 行目を色として読めません。").arg(error.line);
    case Reason::ValueOutOfRange:
        return Texts::tr("%1 行目の色の値が 0 から 255 の範囲にありません。").arg(error.line);
    case Reason::NotAse:
        return Texts::tr(
            "Adobe Swatch Exchange ファイルではありません（先頭が「ASEF」ではありません）。");
    case Reason::HeaderCut:
        return Texts::tr("ファイルが見出しの途中で終わっています。");
    case Reason::Version:
        // Chained arg() calls are fine here because the values are numbers, which cannot bring in
        // a new place marker. Version 2.1 fills %1 with 2 and %2 with 1.
        return Texts::tr("版 %1.%2 のファイルには対応していません。")
            .arg(error.major)
            .arg(error.minor);
    case Reason::BlockCut:
        return Texts::tr("ファイルが %1 個目のブロックの途中で終わっています（ブロックは %2 "
                         "個のはずです）。")
            .arg(error.block)
            .arg(error.blocks);
    case Reason::BlockBroken:
        return Texts::tr("%1 個目のブロック（%2 バイト目から）が壊れています。")
            .arg(error.block)
            .arg(error.byte);
    }
    // Reached only by a value outside the enumerators, since each Reason has a case above. A new
    // Reason needs its own case, or its message ends without an explanation.
    return {};
}

QString ImportFailed(const QString& path, const exchange::ReadError& error) {
    return Texts::tr("ファイル %1 を読み込めませんでした。\n%2")
        .arg(MessagePath(path), ReadErrorText(error));
}

QString ImportNotes(const QString& path, const exchange::Imported& palette) {
    QStringList notes;
    if (palette.converted > 0)
        notes
            << Texts::tr("RGB 以外で表された %1 色は RGB に換算しました。").arg(palette.converted);
    if (palette.skipped > 0)
        notes << Texts::tr("読み取れない表し方の %1 色は読み飛ばしました。").arg(palette.skipped);
    // With kMaxColors at 500, a file of 520 colours has beyondLimit 20, and the note says that the
    // 20 colours from number 501 on were not read.
    if (palette.beyondLimit > 0)
        notes << Texts::tr("%1 色目から後の %2 色は読み込んでいません。")
                     .arg(exchange::kMaxColors + 1)
                     .arg(palette.beyondLimit);
    if (notes.isEmpty()) return {};
    // One arg() for all three: a path may hold "%2" itself.
    return Texts::tr("ファイル %1 から %2 色を読み込みました。\n%3")
        .arg(MessagePath(path), QString::number(palette.colors.size()), notes.join(u'\n'));
}

QString ExportFailed(const QString& path, const exchange::WriteError& error) {
    // The format is at fault here, not the disk, so the text lists the extensions that can be
    // written and error.file is not used.
    if (error.reason == exchange::WriteError::Reason::UnknownFormat)
        return Texts::tr("ファイル %1 に保存できませんでした。\n%2")
            .arg(MessagePath(path), Texts::tr("書き出せるのは .gpl、.ase、.css のファイルです。"));
    return WriteFailed(path, error.file);
}

} // namespace palettemessages
