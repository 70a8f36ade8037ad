/*
 * Puts the errors of reading and parsing a help file into Japanese sentences for the user.
 * BookErrorText chooses by the reason and, for a malformed file, joins the place of the fault with
 * the explanation from refusalText. Names taken from the file are shortened first, and paths go
 * through MessagePath. The texts share one translation context.
 */
#include "platform/help/HelpMessages.h"

#include "platform/files/SafeFile.h"
#include "platform/forms/FileMessages.h"

#include <QCoreApplication>

namespace platform::help {

namespace {

// The context of these texts for translators.
struct Texts {
    // Gives the struct a static tr, so free functions can translate without a QObject. The context
    // name is part of the key under which translations are found; changing it cuts existing ones
    // off.
    Q_DECLARE_TR_FUNCTIONS(HelpMessages)
};

// A name from the file is shown whole up to this many characters; a hostile one is cut.
constexpr qsizetype kMaxNameShown = 40;

// Counts UTF-16 units: a name of 40 is shown whole, one of 50 becomes its first 40 and an
// ellipsis.
QString shownName(const QString& name) {
    if (name.size() <= kMaxNameShown) return name;
    return name.first(kMaxNameShown) + QChar(0x2026);
}

// Handles each refusal without a default label, so a compiler can warn when a new one has no
// sentence. The name is prepared once for all cases, though many do not use it.
QString refusalText(const TextFault& fault) {
    const QString name = shownName(fault.name);
    switch (fault.refusal) {
    case Refusal::None:
        break;
    case Refusal::UnknownEncoding:
        return Texts::tr("文字コード %1 には対応していません。").arg(name);
    case Refusal::NotInEncoding:
        return Texts::tr("文字コードに合わない文字があります。");
    case Refusal::ExpandsTooLarge:
        return Texts::tr("実体参照を展開すると大きすぎます。");
    case Refusal::ElementsTooDeep:
        return Texts::tr("要素の入れ子が深すぎます。");
    case Refusal::TooManyAttributes:
        return Texts::tr("1 つの要素の属性が多すぎます。");
    case Refusal::AttributeList:
        return Texts::tr("ヘルプ ファイルでは属性リストを宣言できません。");
    case Refusal::ParameterEntity:
        return Texts::tr("ヘルプ ファイルではパラメーター実体を参照できません。");
    case Refusal::MarkupInEntity:
        return Texts::tr("ヘルプ ファイルでは実体の値にタグ（<）を書けません。");
    case Refusal::Empty:
        return Texts::tr("要素が 1 つもありません。");
    case Refusal::Truncated:
        return Texts::tr("ファイルが途中で終わっています。");
    case Refusal::UnclosedElement:
        return Texts::tr("ファイルが途中で終わっています。要素 <%1> が閉じられていません。")
            .arg(name);
    case Refusal::MismatchedTag:
        // Both names go into one arg call, which replaces the markers in a single pass. With
        // chained calls, a "%2" inside the first name would be taken for the second marker.
        return Texts::tr("終了タグ </%1> が、開いている要素 <%2> と合いません。")
            .arg(name, shownName(fault.expected));
    case Refusal::BadCharacter:
        return Texts::tr("XML では使えない文字（%1）があります。").arg(name);
    case Refusal::BadCharacterReference:
        return Texts::tr("文字参照 %1 は XML で使える文字を表していません。").arg(name);
    case Refusal::StrayAmpersand:
        return Texts::tr("「&」の後に実体参照が続いていません。"
                         "文字としての & は &amp; と書きます。");
    case Refusal::UndeclaredEntity:
        return Texts::tr("実体 &%1; は宣言されていません。").arg(name);
    case Refusal::UnusableEntity:
        return Texts::tr("実体 &%1; はここでは展開できません"
                         "（自分自身を参照しているか、外部のファイルやデータを指しています）。")
            .arg(name);
    case Refusal::DuplicateAttribute:
        return Texts::tr("属性 %1 が 1 つの要素に 2 回以上あります。").arg(name);
    case Refusal::BadDeclaration:
        return Texts::tr("XML 宣言が正しくありません。");
    case Refusal::MisplacedDeclaration:
        return Texts::tr("XML 宣言がファイルの先頭にありません。");
    case Refusal::BadMarkup:
        return Texts::tr("タグや記号の書き方が XML として正しくありません。");
    case Refusal::NotAHelpFile:
        // The name is empty when no first element was found; this avoids a sentence quoting an
        // empty tag.
        if (name.isEmpty()) return Texts::tr("最初の要素が <helpfile> ではありません。");
        return Texts::tr("最初の要素が <helpfile> ではなく <%1> です。").arg(name);
    case Refusal::ContentsTooDeep:
        return Texts::tr("目次の章の入れ子が深すぎます。");
    case Refusal::ElementInKeyword:
        return Texts::tr("索引語（<keyword>）の中には要素を書けません。");
    }
    // Reached for Refusal::None; the caller's sentence then ends without an explanation.
    return {};
}

} // namespace

QString NoHelpFileNamed() {
    return Texts::tr("ヘルプ ファイルが指定されていません。");
}

// The path only names the file in the sentence. Reason::None gives an empty string, so callers
// should ask only when there is an error.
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
        // The only case that uses error.file, which adds the cause of the failed read as a second
        // paragraph.
        return Texts::tr("ヘルプ ファイル %1 を読み込めません。\n\n%2")
            .arg(shown, FileReasonText(error.file));
    case Reason::Malformed: {
        const TextFault& fault = error.fault;
        const QString why = refusalText(fault);
        // Lines and columns count from 1, so 0 means unknown: without a line no place is given,
        // and without a column just the line.
        if (fault.line == 0)
            return Texts::tr("ヘルプ ファイル %1 の形式が正しくありません。\n\n%2").arg(shown, why);
        if (fault.column == 0)
            return Texts::tr("ヘルプ ファイル %1 の形式が正しくありません（%2 行目）。\n\n%3")
                .arg(shown, QString::number(fault.line), why);
        return Texts::tr(
                   "ヘルプ ファイル %1 の形式が正しくありません（%2 行目、%3 文字目）。\n\n%4")
            .arg(shown, QString::number(fault.line), QString::number(fault.column), why);
    }
    case Reason::NoTopics:
        return Texts::tr("ヘルプ ファイル %1 にはトピックがありません。").arg(shown);
    }
    return {};
}

// Shows the number in decimal as it was asked for. Its type can hold values beyond the int of
// Topic::context, and those are still printed in full.
QString TopicNotInFile(std::uintptr_t context, const QString& path) {
    return Texts::tr("指定されたトピック（%1）はヘルプ ファイル %2 にありません。")
        .arg(QString::number(context), MessagePath(path));
}

} // namespace platform::help
