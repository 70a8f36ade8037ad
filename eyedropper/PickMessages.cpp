#include "eyedropper/PickMessages.h"

#include "platform/forms/App.h"

#include <QCoreApplication>
#include <cstring>

namespace eyedropper {

namespace {

// The context of these texts for translators.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(eyedropper)
};

// Why nothing could be frozen, from what reads the screen in this session.
QString notFrozen(platform::ScreenSourceKind source) {
    switch (source) {
    case platform::ScreenSourceKind::None:
        return Texts::tr(
            "画面を読み取れません: Wayland のセッションにデスクトップ ポータルがありません");
    case platform::ScreenSourceKind::KWin:
    case platform::ScreenSourceKind::Portal:
        return Texts::tr("画面を読み取れません: デスクトップ "
                         "ポータルが画面の画像を渡しませんでした (断られたか、応答がありません)");
    case platform::ScreenSourceKind::WindowSystem:
        break;
    }
    return Texts::tr("画面を読み取れません: ウィンドウ システムが画面の画像を渡しませんでした");
}

// Why the desktop portal's picture was not read.
QString pictureRefused(const platform::PictureRefusal& picture) {
    using Reason = platform::PictureRefusal::Reason;
    QString why;
    switch (picture.reason) {
    case Reason::None:
        return {};
    case Reason::NotLocal:
        return Texts::tr("画面を読み取れません: デスクトップ ポータルの画像がこのコンピューターの"
                         "ファイルではありません: %1")
            .arg(picture.path);
    case Reason::NotOrdinary:
        why = Texts::tr("通常のファイルではありません (リンク、フォルダー、パイプなど)");
        break;
    case Reason::NotOwned:
        why = Texts::tr("別のユーザー (uid %1) のファイルです").arg(picture.owner);
        break;
    case Reason::TooLarge:
        why = Texts::tr("大きすぎます (%1 バイト)").arg(picture.size);
        break;
    case Reason::Unreadable:
        why =
            Texts::tr("開けません (%1)").arg(QString::fromLocal8Bit(std::strerror(picture.error)));
        break;
    case Reason::NotAPicture:
        why = Texts::tr("画像として読めません");
        break;
    }
    return Texts::tr("画面を読み取れません: デスクトップ ポータルの画像 %1 を読みませんでした: %2")
        .arg(picture.path, why);
}

} // namespace

QString PickFailureText(const PickResult& result) {
    switch (result.outcome) {
    case PickResult::Outcome::Picked:
    case PickResult::Outcome::Cancelled:
        return {};
    case PickResult::Outcome::NotFrozen:
        return result.picture ? pictureRefused(result.picture) : notFrozen(result.source);
    case PickResult::Outcome::Refused:
        return Texts::tr("画面を読み取れません: デスクトップが画面の撮影を拒否しました");
    case PickResult::Outcome::NoPixel:
        return Texts::tr("ポインターの下の画素が見えませんでした");
    }
    return {};
}

QString RefusalQuestion() {
    return Texts::
        tr("デスクトップが %1 による画面の撮影を拒否したため、スポイトで色を取り込めません。\n\n"
           "撮影を許可し直すには、デスクトップの設定（プライバシー、またはアプリケーションの権限）"
           "で "
           "%1 のスクリーンショットを許可するか、端末で次のコマンドを実行して、記録された拒否を"
           "取り消してください。\n\n    flatpak permission-remove screenshot screenshot\n\n"
           "今回は、デスクトップのスクリーンショット画面で画面全体を撮影しますか？")
            .arg(platform::App::Title());
}

} // namespace eyedropper
