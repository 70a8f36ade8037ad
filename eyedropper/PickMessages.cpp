/*
 * Turns the outcome of a pick into sentences for the user. A PickResult is mapped first by its
 * outcome; for a screen that could not be frozen, the text comes either from the reason the
 * portal's picture was not read or from the kind of screen source. The texts are built anew on
 * each call from the arguments, the application title and the installed translation, with no state
 * kept between calls. The refusal question is put together in steps: the settings hint, then a
 * command if a tool for it was found, then the question itself.
 */
#include "eyedropper/PickMessages.h"

#include "platform/forms/App.h"

#include <QCoreApplication>
#include <cstring>

namespace eyedropper {

namespace {

// The context of these texts for translators.
struct Texts {
    // Gives the free functions below a static tr(). Translations are looked up under the context
    // named here, so another name would lose the existing ones.
    Q_DECLARE_TR_FUNCTIONS(eyedropper)
};

// Why nothing could be frozen, from what reads the screen in this session.
QString notFrozen(platform::ScreenSourceKind source) {
    switch (source) {
    case platform::ScreenSourceKind::None:
        return Texts::tr(
            "画面を読み取れません: Wayland のセッションにデスクトップ ポータルがありません");
    case platform::ScreenSourceKind::KWin:
    case platform::ScreenSourceKind::Screencopy:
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
    // Filled by the reasons that share the closing sentence; None and NotLocal return on their
    // own.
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
        // strerror answers in the locale's 8-bit encoding, so the text is converted from that
        // rather than read as UTF-8.
        why =
            Texts::tr("開けません (%1)").arg(QString::fromLocal8Bit(std::strerror(picture.error)));
        break;
    case Reason::NotAPicture:
        why = Texts::tr("画像として読めません");
        break;
    }
    // Both values go in with one arg() call: with chained calls, a path containing "%2" would have
    // that part replaced by the reason.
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
        // A picture that came but was not read explains more than the source kind, so it goes
        // first.
        return result.picture ? pictureRefused(result.picture) : notFrozen(result.source);
    case PickResult::Outcome::Refused:
        return Texts::tr("画面を読み取れません: デスクトップが画面の撮影を拒否しました");
    case PickResult::Outcome::NoPixel:
        return Texts::tr("ポインターの下の画素が見えませんでした");
    }
    return {};
}

QString DisplayLostText() {
    return Texts::tr("ディスプレイとの接続が切れました");
}

QString RefusalQuestion(const AllowAgain& ways) {
    // Each way only where the user's desktop has it: the settings page GNOME has, and the command
    // of a tool that is installed (flatpak's, else the session bus's own on the portal's store).
    const QString settings =
        ways.gnome ? Texts::tr("GNOME の「設定 > アプリ > %1」でスクリーンショットを許可する")
                         .arg(platform::App::Title())
                   : Texts::tr("デスクトップの設定（プライバシー、またはアプリケーションの権限）で "
                               "%1 のスクリーンショットを許可する")
                         .arg(platform::App::Title());
    // Stays empty when neither tool was found, which selects the wording without a command below.
    QString command;
    if (ways.flatpak)
        command = QStringLiteral("flatpak permission-remove screenshot screenshot");
    else if (ways.gdbus)
        command = QStringLiteral(
            "gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
            "--object-path /org/freedesktop/impl/portal/PermissionStore "
            "--method org.freedesktop.impl.portal.PermissionStore.Delete screenshot screenshot");
    const QString how =
        command.isEmpty()
            ? Texts::tr("撮影を許可し直すには、%1か、デスクトップ ポータルに記録された拒否を"
                        "取り消してください。")
                  .arg(settings)
            : Texts::tr("撮影を許可し直すには、%1か、端末で次のコマンドを実行して、記録された拒否"
                        "を取り消してください。\n\n    %2")
                  .arg(settings, command);
    // The caller shows this with Yes and No buttons, and Yes starts the desktop's dialog, so the
    // text has to end in that question.
    return Texts::tr("デスクトップが %1 による画面の撮影を拒否したため、スポイトで色を取り込めませ"
                     "ん。\n\n%2\n\n今回は、デスクトップのスクリーンショット画面で画面全体を撮影"
                     "しますか？")
        .arg(platform::App::Title(), how);
}

} // namespace eyedropper
