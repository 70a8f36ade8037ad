// Why a pasted or typed colour was not taken, as the HTML box, the contrast window's reference box
// and --convert say it.
#include "common/CssColor.h"

#include <QCoreApplication>

namespace csscolor {

namespace {
// The context of these texts for translators.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CssMessages)
};
} // namespace

QString RefusalText(Refusal refusal) {
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::Empty:
        return Texts::tr("色が書かれていません");
    case Refusal::Unreadable:
        return Texts::tr("この書き方は読めません");
    case Refusal::HexLength:
        return Texts::tr("# の後の 16 進数は 3、4、6、8 桁です");
    case Refusal::ComponentCount:
        return Texts::tr("アルファ以外の値は 3 つです");
    case Refusal::UnknownName:
        return Texts::tr("色の名前ではありません");
    case Refusal::UnknownSpace:
        return Texts::tr("知らない色空間です");
    case Refusal::CurrentColor:
        return Texts::tr("currentcolor は周りの文字の色で、決まった色ではありません");
    case Refusal::SystemColor:
        return Texts::tr("システム カラーはデスクトップごとに違うため読めません");
    case Refusal::TooDeep:
        return Texts::tr("関数の入れ子が深すぎます");
    }
    return {};
}

} // namespace csscolor
