/*
 * Turns the program's arguments into one CommandLine value and words the lines the program prints
 * about them. WithoutQtOptions goes first and takes out what Qt's application would consume;
 * ParseCommandLine reads what is left and settles on a mode, or on an error that holds a reason
 * and the argument at fault. CommandLineErrorText words that error later, so parsing itself deals
 * in no translated text. The functions share only the constant lists of Qt's options and the list
 * of format names. Nothing here prints or exits: the caller gets values and strings and acts on
 * them.
 */
#include "main/CommandLine.h"

#include "platform/forms/App.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

namespace {

// The context of these texts for translators.
struct Texts {
    // Gives the struct a static tr(), so the free functions below can translate without a QObject.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Qt's own options: those of its application, its widgets and its X11 platform.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),
    QStringLiteral("session"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("display"),
    QStringLiteral("name"),
    QStringLiteral("visual"),
};
// Matched whole and dropped alone: the argument after one of these is kept.
const QStringList kQtFlags = {
    QStringLiteral("reverse"), QStringLiteral("testability"), QStringLiteral("widgetcount"),
    QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("sync"),
    QStringLiteral("qdevel"),  QStringLiteral("qdebug"),
};
// Matched as prefixes, since the value sits in the same argument: "-style=fusion" goes, and the
// argument after it stays.
const QStringList kQtOptionsJoined = {
    QStringLiteral("style="),
    QStringLiteral("stylesheet="),
    QStringLiteral("qmljsdebugger="),
};

// The names come from kCodeFormats, so a format added there shows up in the help and in both
// --format errors without a change here.
QString formatList() {
    QStringList names;
    for (csscolor::CodeFormat format : csscolor::kCodeFormats)
        names << csscolor::FormatName(format);
    return names.join(QStringLiteral(", "));
}

} // namespace

// The order of the tests decides which message a line with several mistakes gets: help and
// version, then parser errors, then --format, then the modes. Each mode's branch returns, so the
// code at the end deals with the window alone.
CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // With Qt's default mode "-pick" would be read as the four short options p, i, c and k; this
    // way it means --pick. "-h" and "-v" still work as names of one letter.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption pick(QStringLiteral("pick"));
    // The last argument names a value, which makes the option take one. The parser takes whatever
    // comes next: in "--format --pick" the text "--pick" becomes the format's name and the pick
    // option is not set.
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("format"));
    const QCommandLineOption eyedropper(QStringLiteral("eyedropper"));
    const QCommandLineOption convert(QStringLiteral("convert"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({pick, format, eyedropper, convert, help, version});

    // Starts as the window mode with the HTML format; the branches below change only what the
    // arguments ask for.
    CommandLine line;
    using Reason = CommandLineError::Reason;
    // Returns a copy of line with what was filled in so far. After FormatWithoutPick, for example,
    // format already holds the chosen one, so a caller has to look at mode first.
    const auto error = [&line](Reason reason, const QString& argument = {}) {
        line.mode = CommandLine::Mode::Error;
        line.error = {reason, argument};
        return line;
    };
    // The parser wants the program's name first.
    const bool parsed = parser.parse(QStringList{QStringLiteral("hueloom")} + arguments);
    // Tested before the parse result, because the parser remembers the options it knew even when
    // it failed: "--help --bogus" still gives the help. With both options set, help wins.
    if (parser.isSet(help) || parser.isSet(version)) {
        line.mode = parser.isSet(help) ? CommandLine::Mode::Help : CommandLine::Mode::Version;
        return line;
    }
    if (!parsed) {
        // An unknown option is reported ahead of a missing value, and of several unknown ones only
        // the first is named.
        if (!parser.unknownOptionNames().isEmpty())
            return error(Reason::UnknownOption, parser.unknownOptionNames().constFirst());
        return error(Reason::FormatMissing);
    }
    if (parser.isSet(format)) {
        const QString name = parser.value(format);
        // The name is checked before the combination, so a wrong name without --pick or --convert
        // is reported as an unknown format.
        const std::optional<csscolor::CodeFormat> chosen = csscolor::FormatNamed(name);
        if (!chosen) return error(Reason::UnknownFormat, name);
        line.format = *chosen;
        if (!parser.isSet(pick) && !parser.isSet(convert)) return error(Reason::FormatWithoutPick);
    }
    // --convert takes no value of its own; its colours are these positional arguments, so they may
    // stand before or after it. The parser counts a lone "-" as positional too, which lets it
    // through as a text.
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(convert)) {
        if (parser.isSet(pick)) return error(Reason::ConvertWith, QStringLiteral("--pick"));
        if (parser.isSet(eyedropper))
            return error(Reason::ConvertWith, QStringLiteral("--eyedropper"));
        if (files.isEmpty()) return error(Reason::ConvertWithout);
        line.mode = CommandLine::Mode::Convert;
        line.texts = files;
        return line;
    }
    if (parser.isSet(pick)) {
        if (parser.isSet(eyedropper)) return error(Reason::PickWithEyedropper);
        if (!files.isEmpty()) return error(Reason::PickWithFile, files.constFirst());
        line.mode = CommandLine::Mode::Pick;
        return line;
    }
    // Neither --pick nor --convert is set from here on, and mode stays Window. No file at all is
    // fine and leaves line.file empty.
    if (files.size() > 1) return error(Reason::MoreThanOneFile, files.join(u' '));
    line.eyedropper = parser.isSet(eyedropper);
    if (!files.isEmpty()) line.file = files.constFirst();
    return line;
}

// Walks the list once and keeps the order of what stays: "-platform offscreen --pick" leaves
// "--pick".
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList left;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Qt takes "--name" for "-name".
        const QString& argument = arguments[i];
        // For an argument without a dash this cuts off a real letter, but the first branch keeps
        // such an argument before name is looked at. A lone "-" gives an empty name, matches no
        // list and stays.
        const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        if (!argument.startsWith(u'-')) {
            left << argument;
        } else if (kQtOptionsWithValue.contains(name)) {
            // Where the value is missing at the end of the list, i passes the size and the loop
            // simply ends.
            ++i; // and its value
        } else if (!kQtFlags.contains(name) &&
                   std::none_of(kQtOptionsJoined.begin(), kQtOptionsJoined.end(),
                                [&](const QString& joined) { return name.startsWith(joined); })) {
            left << argument;
        }
    }
    return left;
}

QString CommandLineErrorText(const CommandLineError& error) {
    using Reason = CommandLineError::Reason;
    switch (error.reason) {
    case Reason::None:
        break;
    case Reason::UnknownOption:
        return Texts::tr("知らないオプションです: %1").arg(error.argument);
    case Reason::FormatMissing:
        return Texts::tr("--format には形式を続けてください (%1)").arg(formatList());
    case Reason::UnknownFormat:
        // Both places are filled in one arg() call, so a "%2" typed by the user as the name is
        // shown as it is and not replaced by the list.
        return Texts::tr("知らない形式です: %1 (使える形式: %2)").arg(error.argument, formatList());
    case Reason::FormatWithoutPick:
        return Texts::tr("--format は --pick か --convert と一緒に使います");
    case Reason::ConvertWithout:
        return Texts::tr("--convert には色を続けてください (- で標準入力の各行)");
    case Reason::ConvertWith:
        return Texts::tr("--convert と %1 は一緒に使えません").arg(error.argument);
    case Reason::PickWithEyedropper:
        return Texts::tr("--pick と --eyedropper は一緒に使えません");
    case Reason::PickWithFile:
        return Texts::tr("--pick はファイルを開きません: %1").arg(error.argument);
    case Reason::MoreThanOneFile:
        return Texts::tr("開けるパレット ファイルは 1 つです: %1").arg(error.argument);
    }
    return {};
}

QString DisplayProblemText(const platform::DisplayProblem& problem) {
    using Reason = platform::DisplayProblem::Reason;
    switch (problem.reason) {
    case Reason::None:
        break;
    case Reason::Unreachable: {
        QStringList tried;
        for (const platform::UnreachableDisplay& display : problem.unreachable) {
            // A prefix test, so that "wayland-egl" counts as Wayland too; each other platform in
            // the list is worded as an X server.
            if (display.platform.startsWith(QLatin1String("wayland")))
                tried << Texts::tr("Wayland コンポジター %1").arg(display.display);
            else if (display.display.isEmpty())
                tried << Texts::tr("X サーバー (DISPLAY がありません)");
            else
                tried << Texts::tr("X サーバー %1").arg(display.display);
        }
        return Texts::tr("画面を読み取れません: 画面に接続できません (%1)")
            .arg(tried.join(Texts::tr("、")));
    }
    case Reason::NoDesktop:
        return Texts::tr("画面を読み取れません: Qt のプラットフォーム %1 "
                         "には色を取るデスクトップがありません (X11 か Wayland で使ってください)")
            .arg(problem.platform);
    }
    return {};
}

QString PlatformFailureText(const QString& qtMessage) {
    // simplified() turns line breaks and runs of blanks into single spaces, which keeps Qt's
    // message on one line.
    return Texts::tr("画面を読み取れません: Qt のプラットフォームを始められません (%1)")
        .arg(qtMessage.simplified());
}

QString CommandLineHelp() {
    // One text with a single place, %1, for the format names. The columns are padded with each
    // Japanese character counted as two wide, and the exit statuses repeat ExitStatus, so a change
    // there has to be made here as well.
    return Texts::
        tr("使い方: hueloom [--eyedropper] [ファイル]\n"
           "        hueloom --pick [--format 形式]\n"
           "        hueloom --convert 色... [--format 形式]\n"
           "HTML と VB のカラーコードで色とパレットを扱います。\n"
           "\n"
           "ウィンドウでは:\n"
           "  パレット           10 x 50 のセルを現在のカラーで塗り、*.hlm に保存します\n"
           "  HTML ボックス      16 進数のコードを打つほか、CSS の色の値 (#RGB～#RRGGBBAA、\n"
           "                     rgb()、hsl()、hwb()、lab()、oklch()、color()、color-mix()\n"
           "                     と色名など、--convert と同じもの) を貼り付けられます\n"
           "  形式を選んでコピー 現在のカラーを #RRGGBB、#rrggbb、rgb()、hsl()、oklch()、\n"
           "                     color(display-p3) か VB の値でクリップボードへ (「編集」\n"
           "                     メニュー。Ctrl+Shift+C は最後に選んだ形式)\n"
           "  インポート         GIMP パレット (*.gpl) と Adobe Swatch Exchange (*.ase)\n"
           "  エクスポート       *.gpl、*.ase と CSS のカスタム プロパティ (*.css)\n"
           "  コントラスト       WCAG 2.2 のコントラスト比と判定 (「表示」メニュー)\n"
           "  色覚               赤・緑・青が見えにくい 1型・2型・3型色覚と、色の区別が\n"
           "                     つかない 1色覚の見え方で表示 (「表示」メニュー)\n"
           "\n"
           "  ファイル           開くパレット ファイル (*.hlm)\n"
           "  --eyedropper       いつものように起動し、すぐにスポイトで現在のセルに色を取ります "
           "(Ctrl+T と同じ)\n"
           "  --pick             "
           "ウィンドウを開かずにスポイトで画面の色を取り、そのコードを標準出力に書きます\n"
           "  --convert 色...    "
           "ウィンドウを開かずに CSS の色の値を読み、1 つごとに 1 行のコードを書きます (- "
           "は標準入力の各行)\n"
           "  --format 形式      --pick と --convert が書くコードの形式: %1 (既定は html の "
           "#RRGGBB)\n"
           "  -h, --help         この説明を表示して終わります\n"
           "  -v, --version      バージョンを表示して終わります\n"
           "\n"
           "--pick の終了ステータス: 0 色を取った、1 Esc で取り消した、2 "
           "スポイトを始められなかった (理由は標準エラー出力)、\n"
           "コマンド ラインの誤りも 2 です。--convert は読めない色があれば 2 です "
           "(その行は空で、理由は"
           "標準エラー出力)。\n"
           "詳しくは man hueloom を参照してください。\n")
            .arg(formatList());
}

QString VersionText() {
    // Ends with its own line break, as the help does; the error texts above have none.
    return QStringLiteral("hueloom %1.%2.%3\n")
        .arg(platform::App::Major())
        .arg(platform::App::Minor())
        .arg(platform::App::Revision());
}
