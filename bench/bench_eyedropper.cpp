// The eyedropper's costs that a user feels:
// - one pointer move over a 3840 x 2160 capture (the magnifier moved, its view and codes
//   redrawn), against the least any magnifier can do: enlarging the 16 x 16 source cells into the
//   view and reading one pixel;
// - one frame of the magnifier on screen (it paints at most once a frame, however often the pointer
//   moves), against a bare window of its size repainted whole;
// - the command to every screen's frozen picture on screen, against a bare grab of every screen
// shown
//   in bare windows of the same kind;
// - the start of `hueloom --pick` to its frozen screen on screen, against that same in-process
// floor
//   and against a bare program started to grab and show the screen.
// Run it under an X server (DISPLAY set) for the second pair to mean anything.
#include "bench/BenchRatio.h"
#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmCapture.h"
#include "eyedropper/frmPreview.h"
#include "main/frmHueloom.h"
#include "platform/forms/Controls.h"
#include "platform/screen/ScreenSource.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

QImage bigCapture() {
    QImage image(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return image;
}

// A pointer path that sweeps the picture and crosses its middle, so the magnifier also jumps.
QPoint pathPoint(std::int64_t i) {
    return QPoint(static_cast<int>((i * 37) % 3840), static_cast<int>((i * 23) % 2160));
}

// The magnifier shown over the big capture, as a pick has it.
struct MagnifierOverCapture {
    CapturePicture picture;
    frmPreview preview;
    MagnifierOverCapture() {
        picture.SetPicture(bigCapture());
        preview.Load();
        preview.Show();
        QCoreApplication::processEvents();
    }
};

// Runs the event loop for a while: the windows' pending work (deleting, painting) is done.
void rest(int ms) {
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_MovePos(benchmark::State& state) {
    MagnifierOverCapture shown;
    CapturePicture& picture = shown.picture;
    frmPreview& preview = shown.preview;
    std::int64_t i = 0;
    for (auto _ : state) {
        preview.MovePos(picture, pathPoint(++i));
        // What the event loop would run next. The magnifier paints at most once a frame of the
        // screen, so between two frames a move has nothing to paint; a frame's paint is measured
        // on its own below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    if (preview.sample() != picture.Point(pathPoint(i)))
        state.SkipWithError("the sample does not hold the last pixel");
}

// Longer than a frame of any screen, so the next repaint is due at once.
constexpr int kFrameRestMs = 20;

// One frame of the magnifier after a move: its paint, the flush and the X server's drawing of it.
void BM_MagnifierFrame(benchmark::State& state) {
    MagnifierOverCapture shown;
    std::int64_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rest(kFrameRestMs);
        shown.preview.MovePos(shown.picture, pathPoint(++i));
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QGuiApplication::sync();
    }
}

// The floor of a frame: a bare window of the magnifier's size showing a picture, repainted whole.
void BM_BareFrameBaseline(benchmark::State& state) {
    class Bare : public QWidget {
    public:
        QImage picture = bigCapture().copy(0, 0, 400, 400);

    protected:
        void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(rect(), picture); }
    };
    frmPreview sized;
    sized.Load();
    Bare bare;
    bare.setWindowFlags(Qt::Tool);
    bare.resize(sized.frameGeometry().size());
    bare.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        rest(kFrameRestMs);
        bare.update();
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QGuiApplication::sync();
    }
}

void BM_ZoomBaseline(benchmark::State& state) {
    const QImage capture = bigCapture();
    QImage view(240, 240, QImage::Format_RGB32);
    std::int64_t i = 0;
    QRgb sink = 0;
    for (auto _ : state) {
        const QPoint p = pathPoint(++i);
        const QRect source = QRect(p.x() - 8, p.y() - 8, 16, 16).intersected(capture.rect());
        QPainter painter(&view);
        painter.drawImage(QRect(0, 0, source.width() * 15, source.height() * 15), capture, source);
        painter.end();
        sink ^= capture.pixel(p);
    }
    benchmark::DoNotOptimize(sink);
}

// Stops a clock when every screen's window has painted and the window system holds what they drew:
// the frozen picture is on screen. `painted` counts first paints of the watched kind of window.
template <class Window> class OnScreen : public QObject {
public:
    OnScreen() { qApp->installEventFilter(this); }
    ~OnScreen() override { qApp->removeEventFilter(this); }
    void start() {
        m_painted.clear();
        done = false;
        m_clock.start();
    }
    bool done = false;
    double seconds = 0;
    std::function<void()> whenDone;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint || done || !dynamic_cast<Window*>(watched)) return false;
        m_painted.insert(watched);
        if (m_painted.size() == static_cast<std::size_t>(QGuiApplication::screens().size())) {
            done = true;
            // After this paint the backing store is flushed; the round trip then waits for the
            // X server to have drawn it.
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::sync();
                seconds = m_clock.nsecsElapsed() / 1e9;
                if (whenDone) whenDone();
            });
        }
        return false;
    }

private:
    QElapsedTimer m_clock;
    std::set<QObject*> m_painted;
};

// A user starts from rest: the last pick's windows are gone before the command.
constexpr int kCommandRestMs = 30;

// From the eyedropper command to every screen's frozen picture on screen; the pick is then
// cancelled.
void BM_CommandToCaptureShown(benchmark::State& state) {
    frmHueloom form;
    form.Show();
    QCoreApplication::processEvents();
    OnScreen<CapturePicture> watch;
    watch.whenDone = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* capture = qobject_cast<frmCapture*>(w); capture && capture->isVisible())
                capture->cmdCancel->click();
    };
    for (auto _ : state) {
        rest(kCommandRestMs);
        watch.start();
        form.sColorCapture();
        if (!watch.done) {
            state.SkipWithError("the capture window was not shown (no screen to grab?)");
            break;
        }
        state.SetIterationTime(watch.seconds);
    }
}

// The least any eyedropper does: a bare grab of every screen, each shown in a bare window over its
// screen, of the same kind as the capture's (out of the window manager's hands).
class BareWindow final : public QWidget {
public:
    explicit BareWindow(QPixmap picture)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
          m_picture(std::move(picture)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, m_picture); }

private:
    QPixmap m_picture;
};

void BM_BareGrabAndShow(benchmark::State& state) {
    OnScreen<BareWindow> watch;
    QEventLoop loop;
    watch.whenDone = [&loop] { loop.quit(); };
    for (auto _ : state) {
        rest(kCommandRestMs);
        watch.start();
        std::vector<std::unique_ptr<BareWindow>> windows;
        for (QScreen* screen : QGuiApplication::screens()) {
            QPixmap picture = screen->grabWindow(0);
            if (picture.isNull()) {
                state.SkipWithError("no screen to grab");
                return;
            }
            auto window = std::make_unique<BareWindow>(std::move(picture));
            window->setScreen(screen);
            window->setGeometry(screen->geometry());
            window->show();
            windows.push_back(std::move(window));
        }
        if (!watch.done) loop.exec();
        state.SetIterationTime(watch.seconds);
    }
}

// A program started to pick, timed from outside: the desktop is covered with one colour, the
// pointer rests in the top-left quarter, and the clock stops when the bottom-right quarter (where
// the magnifier, or the bare program's square, comes) shows anything else: the frozen screen and
// its magnifier are on screen together, since they are drawn into one window.
class StartedPick {
public:
    StartedPick()
        : m_screen(QGuiApplication::primaryScreen()->geometry()), m_cover(plainPicture()) {
        m_cover.setGeometry(m_screen);
        m_cover.show();
        QCursor::setPos(m_screen.topLeft() + QPoint(m_screen.width() / 8, m_screen.height() / 8));
        rest(kCommandRestMs);
    }

    // Seconds from the start of the program to its picture on screen, or a negative number when it
    // did not show one within ten seconds.
    double time(const QString& program, const QStringList& arguments) {
        rest(kCommandRestMs);
        if (!coverShown()) return -1;
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        double seconds = -1;
        while (clock.elapsed() < 10000 && process.state() != QProcess::NotRunning) {
            if (!coverShown()) {
                seconds = clock.nsecsElapsed() / 1e9;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        process.kill();
        process.waitForFinished();
        return seconds;
    }

private:
    static constexpr QRgb kCover = qRgb(10, 200, 30);

    static QPixmap plainPicture() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QPixmap plain(screen->geometry().size() * screen->devicePixelRatio());
        plain.setDevicePixelRatio(screen->devicePixelRatio());
        plain.fill(QColor(kCover));
        return plain;
    }

    bool coverShown() const {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage quarter = screen
                                   ->grabWindow(0, m_screen.width() / 2, m_screen.height() / 2,
                                                m_screen.width() / 2, m_screen.height() / 2)
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < quarter.height(); y += 4) {
            const auto* line = reinterpret_cast<const QRgb*>(quarter.constScanLine(y));
            for (int x = 0; x < quarter.width(); x += 4)
                if ((line[x] & 0xFFFFFF) != (kCover & 0xFFFFFF)) return false;
        }
        return !quarter.isNull();
    }

    QRect m_screen;
    BareWindow m_cover;
};

void timeStartedPick(benchmark::State& state, const QString& program,
                     const QStringList& arguments) {
    StartedPick pick;
    for (auto _ : state) {
        const double seconds = pick.time(program, arguments);
        if (seconds < 0) {
            state.SkipWithError("no frozen screen came up (no X server, or the program failed)");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_PickCommandToCaptureShown(benchmark::State& state) {
    timeStartedPick(state, QStringLiteral(HUELOOM_PROGRAM), {QStringLiteral("--pick")});
}

void BM_BareProgramToShown(benchmark::State& state) {
    timeStartedPick(state, QStringLiteral(BARE_PICK_PROGRAM), {});
}

// The grab alone, for reference.
void BM_BareGrab(benchmark::State& state) {
    for (auto _ : state) {
        for (QScreen* screen : QGuiApplication::screens()) {
            const QImage image = screen->grabWindow(0).toImage();
            if (image.isNull()) {
                state.SkipWithError("no screen to grab");
                return;
            }
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}

BENCHMARK(BM_MovePos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MagnifierFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_BareFrameBaseline)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_CommandToCaptureShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareGrabAndShow)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareGrab)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PickCommandToCaptureShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_BareProgramToShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(
        argc, argv,
        {{"pointer move", "BM_MovePos", "BM_ZoomBaseline"},
         {"a frame of the magnifier", "BM_MagnifierFrame", "BM_BareFrameBaseline"},
         {"command to frozen screens on screen", "BM_CommandToCaptureShown", "BM_BareGrabAndShow"},
         {"hueloom --pick started to frozen screen on screen, against the in-process bare grab "
          "shown",
          "BM_PickCommandToCaptureShown", "BM_BareGrabAndShow"},
         {"hueloom --pick started to frozen screen on screen, against a bare program started to "
          "grab and show",
          "BM_PickCommandToCaptureShown", "BM_BareProgramToShown"}});
}
