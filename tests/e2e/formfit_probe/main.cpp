// A form with a form-fit control for the end-to-end scripts.
//   formfit_probe [--stored name=value]... [--limits minW,minH,maxW,maxH] [--place
//   left,top,width,height]
// --stored goes into the control's stored data; --limits are set in the Load handler as the main
// window does. Commands, one a line on standard input, act on the running control:
//   taskbar 0|1   topmost 0|1   drag 0|1   flash 0|1   interval N   maxwidth N   maxfix 0|1
//   hide   center   workcenter   fitwork   fitscreen   state   quit
// Each command answers one line on standard output.
#include "formfit/kvFormFit.h"
#include "platform/base/VbError.h"
#include "platform/forms/Form.h"

#include <QApplication>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

// The form under test, with one button and the form-fit control attached to it. Commands reach the
// control through kffFit.
class ProbeForm final : public platform::Form {
public:
    ProbeForm(const platform::PropertyBag& stored, QList<int> limits)
        : m_limits(std::move(limits)) {
        SetCaption(QStringLiteral("formfit probe"));
        // In twips: at 15 to the pixel this is 403x316 pixels at 73,118.
        Move(1095, 1770, 6045, 4740);
        auto* button = new QPushButton(QStringLiteral("button"), client());
        button->setObjectName(QStringLiteral("button"));
        platform::place(button, 300, 300, 1500, 450);
        // Made in the constructor because Form_Load already uses it.
        kffFit = new kvFormFit(*this, stored);
    }
    kvFormFit* kffFit = nullptr;

protected:
    void Form_Load() override {
        // Only a complete set of four is applied; otherwise the limits from the stored data stay.
        if (m_limits.size() == 4) {
            kffFit->SetMinWidth(m_limits[0]);
            kffFit->SetMinHeight(m_limits[1]);
            kffFit->SetMaxWidth(m_limits[2]);
            kffFit->SetMaxHeight(m_limits[3]);
        }
    }
    // Ends the event loop in main, which is how the quit command finishes the process.
    void Form_Unload(int&) override { QCoreApplication::quit(); }

private:
    QList<int> m_limits;
};

// A part that is not a number becomes 0, so "1,x,3" gives 1, 0, 3, and an empty text gives a
// single 0. Callers therefore check for exactly four numbers.
QList<int> numbers(const QString& text) {
    QList<int> out;
    for (const QString& part : text.split(u','))
        out << part.toInt();
    return out;
}

// Flushed at once, since standard output to a pipe is buffered and a waiting script would
// otherwise not see the answer.
void answer(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Reads the values back from the form and the control, so the script sees what a command led to
// and not merely what it asked for.
QString state(ProbeForm& form) {
    kvFormFit& k = *form.kffFit;
    return QStringLiteral(
               "state left=%1 top=%2 width=%3 height=%4 taskbar=%5 topmost=%6 maxfix=%7 flash=%8")
        .arg(form.Left())
        .arg(form.Top())
        .arg(form.Width())
        .arg(form.Height())
        .arg(k.ShowInTaskbar())
        .arg(k.TopMostAlways())
        .arg(k.MaxFix())
        .arg(k.FlashEnabled());
}

// Carries out one command and then falls through to the state line at the end. Branches that
// answer differently, or end the form, return before it. A blank line is ignored without an
// answer.
void run(ProbeForm& form, const QString& line) {
    const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return;
    kvFormFit& k = *form.kffFit;
    const QString& cmd = words[0];
    // A missing or unreadable argument counts as 0, so a bare "topmost" switches it off.
    const int arg = words.size() > 1 ? words[1].toInt() : 0;
    if (cmd == u"taskbar")
        k.SetShowInTaskbar(arg != 0);
    else if (cmd == u"topmost")
        k.SetTopMostAlways(arg != 0);
    else if (cmd == u"drag")
        k.SetDragMoveable(arg != 0);
    else if (cmd == u"flash")
        k.SetFlashEnabled(arg != 0);
    else if (cmd == u"interval")
        k.SetFlashInterval(arg);
    else if (cmd == u"maxwidth")
        k.SetMaxWidth(arg);
    else if (cmd == u"maxfix")
        k.SetMaxFix(arg != 0);
    else if (cmd == u"hide")
        platform::ShowWindow(form.hWnd(), platform::SW_HIDE);
    else if (cmd == u"center")
        k.MoveScreenCenter();
    else if (cmd == u"workcenter")
        k.MoveWorkAreaCenter();
    else if (cmd == u"fitwork")
        k.FitWorkArea();
    else if (cmd == u"fitscreen")
        k.FitScreen();
    else if (cmd == u"closebutton") {
        // A refusal by the control arrives as an exception. It is caught here, because it must not
        // escape into Qt's event loop, and the script gets its number in place of the state.
        try {
            k.SetCloseButton(arg != 0);
        } catch (const platform::VbError& e) {
            answer(QStringLiteral("error %1").arg(e.Number()));
            return;
        }
    } else if (cmd == u"quit") {
        form.Unload();
        // The form is unloaded by now, so its state is not read any more.
        return;
    } else if (cmd != u"state") {
        answer(QStringLiteral("unknown %1").arg(cmd));
        return;
    }
    answer(state(form));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PropertyBag stored;
    // These defaults are written before the arguments are read, so that a --stored value of the
    // same name comes later.
    stored.Write(QStringLiteral("_extentx"), 582);
    stored.Write(QStringLiteral("_extenty"), 582);
    // The main window's stored limits, unless the script says otherwise.
    stored.Write(QStringLiteral("minwidth"), 6165);
    stored.Write(QStringLiteral("minheight"), 5430);
    stored.Write(QStringLiteral("maxwidth"), 24000);
    stored.Write(QStringLiteral("maxheight"), 18000);
    QList<int> limits;
    QList<int> placeAt;
    const QStringList args = app.arguments();
    // Options are read as name and value pairs; a last name without a value is passed over, and so
    // is a pair with an unknown name.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--stored") {
            const QString pair = args[i + 1];
            // Split at the first equals sign, so the value may hold others: "a=b=c" stores "b=c"
            // under "a".
            const int eq = pair.indexOf(u'=');
            stored.Write(pair.left(eq), pair.mid(eq + 1));
        } else if (args[i] == u"--limits") {
            limits = numbers(args[i + 1]);
        } else if (args[i] == u"--place") {
            placeAt = numbers(args[i + 1]);
        }
    }
    ProbeForm form(stored, limits);
    form.Load();
    // Moved after Load, when the limits from --limits are set, and before Show, so the window
    // first appears at the place asked for.
    if (placeAt.size() == 4) form.Move(placeAt[0], placeAt[1], placeAt[2], placeAt[3]);
    form.Show();

    // Commands are read from within the event loop, so the window keeps repainting and its timers
    // keep running between them.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &form, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // At the end of input the descriptor stays readable and the notifier would fire without
        // pause, so it is switched off. The form itself stays open.
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        // One read may end in the middle of a line or hold several, so the rest is kept for the
        // next. "sta" followed by "te\nquit\n" runs state and then quit.
        static QString pending;
        pending += QString::fromLocal8Bit(buffer, static_cast<int>(n));
        int nl;
        while ((nl = pending.indexOf(u'\n')) >= 0) {
            const QString line = pending.left(nl);
            // Taken off before the command runs, so that a command which lets events through
            // cannot run the same line twice.
            pending.remove(0, nl + 1);
            run(form, line);
        }
    });
    // Sent once the form is shown and the input is connected, so a script that waits for it finds
    // everything in place.
    answer(QStringLiteral("ready"));
    return app.exec();
}
