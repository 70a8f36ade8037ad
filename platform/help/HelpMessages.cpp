#include "platform/help/HelpMessages.h"

#include "platform/files/SafeFile.h"
#include "platform/forms/FileMessages.h"

#include <QCoreApplication>

namespace platform::help {

namespace {

// The context of these texts for translators.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(HelpMessages)
};

// What the program's own checks refused, or the reader's own text.
QString refusalText(const BookError& error) {
    switch (error.refusal) {
    case SourceRefusal::None:
        break;
    case SourceRefusal::UnknownEncoding:
        return Texts::tr("文字コード %1 には対応していません。").arg(error.detail);
    case SourceRefusal::BadCharacter:
        return Texts::tr("文字コードに合わない文字があります。");
    case SourceRefusal::ExpandsTooLarge:
        return Texts::tr("実体参照を展開すると大きすぎます。");
    case SourceRefusal::ElementsTooDeep:
        return Texts::tr("要素の入れ子が深すぎます。");
    case SourceRefusal::TooManyAttributes:
        return Texts::tr("1 つの要素の属性が多すぎます。");
    case SourceRefusal::AttributeList:
        return Texts::tr("ヘルプ ファイルでは属性リストを宣言できません。");
    case SourceRefusal::ParameterEntity:
        return Texts::tr("ヘルプ ファイルではパラメーター実体を参照できません。");
    case SourceRefusal::ContentsTooDeep:
        return Texts::tr("目次の章の入れ子が深すぎます。");
    case SourceRefusal::MarkupInEntity:
        return Texts::tr("ヘルプ ファイルでは実体の値にタグ（<）を書けません。");
    }
    return error.detail;
}

} // namespace

QString NoHelpFileNamed() {
    return Texts::tr("ヘルプ ファイルが指定されていません。");
}

QString BookErrorText(const QString& path, const BookError& error) {
    const QString shown = MessagePath(path);
    using Reason = BookError::Reason;
    switch (error.reason) {
    case Reason::None:
        break;
    case Reason::Missing:
        return Texts::tr("ヘルプ ファイル %1 が見つかりません。\n\n"
                         "プログラムと同じフォルダーにヘルプ ファイルがあるか確認してください。")
            .arg(shown);
    case Reason::NotAFile:
        return Texts::tr("%1 はヘルプ ファイルではありません。").arg(shown);
    case Reason::TooLarge:
        return Texts::tr("ヘルプ ファイル %1 は大きすぎるため開けません。").arg(shown);
    case Reason::Unreadable:
        return Texts::tr("ヘルプ ファイル %1 を読み込めません。\n\n%2")
            .arg(shown, FileReasonText(error.file));
    case Reason::Malformed:
        if (error.line == 0)
            return Texts::tr("ヘルプ ファイル %1 の形式が正しくありません。\n\n%2")
                .arg(shown, refusalText(error));
        return Texts::tr("ヘルプ ファイル %1 の形式が正しくありません（%2 行目）。\n\n%3")
            .arg(shown, QString::number(error.line), refusalText(error));
    case Reason::NoTopics:
        return Texts::tr("ヘルプ ファイル %1 にはトピックがありません。").arg(shown);
    }
    return {};
}

QString TopicNotInFile(std::uintptr_t context, const QString& path) {
    return Texts::tr("指定されたトピック（%1）はヘルプ ファイル %2 にありません。")
        .arg(QString::number(context), MessagePath(path));
}

} // namespace platform::help
