// The eyedropper's two costs that a user feels:
// - one pointer move over a 3840 x 2160 capture (the magnifier moved, its view and codes
//   redrawn), against the least any magnifier can do: enlarging the 16 x 16 source cells into the
//   view and reading one pixel;
// - the command to the capture window on the screen, against a bare grab of the same screen.
// Run it under an X server (DISPLAY set) for the second pair to mean anything.
#include "bench/BenchRatio.h"
#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmCapture.h"
#include "eyedropper/frmPreview.h"
#include "main/frmHueloom.h"
#include "platform/Controls.h"
#include "platform/ScreenSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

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
QPoint pathPoint(std::int64_t i) { return QPoint(static_cast<int>((i * 37) % 3840), static_cast<int>((i * 23) % 2160)); }

void BM_MovePos(benchmark::State& state) {
    CapturePicture picture;
    picture.SetPicture(bigCapture());
    frmPreview preview;
    preview.Load();
    preview.Show();
    QCoreApplication::processEvents();
    std::int64_t i = 0;
    for (auto _ : state) {
        preview.MovePos(picture, pathPoint(++i));
        // The repaint the move asked for, as the event loop would run it next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    if (preview.picSample->BackColor() != picture.Point(pathPoint(i)))
        state.SkipWithError("the sample does not hold the last pixel");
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

// From the eyedropper command to the capture window's first paint; the pick is then cancelled.
void BM_CommandToCaptureShown(benchmark::State& state) {
    frmHueloom form;
    form.Show();
    QCoreApplication::processEvents();
    struct Watch : QObject {
        QElapsedTimer clock;
        double seconds = 0;
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Paint && !painted && qobject_cast<CapturePicture*>(watched)) {
                painted = true;
                seconds = clock.nsecsElapsed() / 1e9;
                auto* capture = qobject_cast<frmCapture*>(static_cast<QWidget*>(watched)->window());
                QTimer::singleShot(0, capture, [capture] { capture->cmdCancel->click(); });
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    for (auto _ : state) {
        // A user starts from rest: the last pick's windows are gone before the command.
        QElapsedTimer rest;
        rest.start();
        while (rest.elapsed() < 30) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        watch.painted = false;
        watch.clock.start();
        form.sColorCapture();
        if (!watch.painted) {
            state.SkipWithError("the capture window was not shown (no screen to grab?)");
            break;
        }
        state.SetIterationTime(watch.seconds);
    }
    qApp->removeEventFilter(&watch);
}

void BM_BareGrab(benchmark::State& state) {
    QScreen* screen = QGuiApplication::primaryScreen();
    for (auto _ : state) {
        const QImage image = screen->grabWindow(0).toImage();
        if (image.isNull()) {
            state.SkipWithError("no screen to grab");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_MovePos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZoomBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommandToCaptureShown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareGrab)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return bench::Run(argc, argv,
                      {{"pointer move", "BM_MovePos", "BM_ZoomBaseline"},
                       {"command to capture window", "BM_CommandToCaptureShown", "BM_BareGrab"}});
}
