#include "eyedropper/frmPreview.h"

#include "common/ColorCodes.h"
#include "eyedropper/CapturePicture.h"
#include "platform/base/Rounding.h"
#include "platform/forms/Accessible.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/forms/RepaintPacer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

using platform::CLng;
using platform::place;

namespace {

constexpr std::int32_t kRed = 0x000000FF;
constexpr int kCells = 16;  // the view is 16 cells across and down
constexpr int kMinZoom = 3; // pixels a cell keeps on the smallest screen, so each stays readable

int half(int n) {
    return n / 2;
} // C++ truncates toward zero, as the program's halving does

int ceilDiv(int a, int b) {
    return a <= 0 ? -((-a) / b) : (a + b - 1) / b;
}

// A magnifier made a child of the capture picture keeps the look of its window frame, which the
// window manager no longer draws: a border of 45 twips and a caption bar, 390 twips in all down.
QMargins childFrame() {
    const int side = CLng(45 / platform::Screen::TwipsPerPixelX());
    const int down = CLng(390 / platform::Screen::TwipsPerPixelY());
    return QMargins(side, down - side, side, side);
}

// How a label shows its caption: "&&" as "&", a single "&" (an access key) not at all.
QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown.append(caption[i]);
    }
    return shown;
}

QLabel* makeLabel(QWidget* parent, double left, double top, const QString& caption) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(shownCaption(caption));
    label->move(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top));
    label->adjustSize();
    return label;
}

// Cells of 225 twips, or smaller where the magnifier would not fit inside a quarter of a screen
// (a small screen at a large scale): every screen is a candidate, since the magnifier follows the
// pointer onto each. The view, the border and the labels above it make up the window.
int fittingZoom(double tppx, double tppy) {
    int zoom = CLng(225 / tppx);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSizeF quarter = QSizeF(screen->geometry().size()) / 2;
        const double across = quarter.width() - 90 / tppx;
        const double down = quarter.height() - (510 + 390) / tppy;
        zoom = std::min(zoom, static_cast<int>(std::floor(std::min(across, down) / kCells)));
    }
    return std::max(zoom, kMinZoom);
}

} // namespace

QRect LinePixels(const PreviewLine& line) {
    const double w = line.BorderWidth / 2.0;
    const auto edge = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
    const int left = edge(std::min(line.X1, line.X2) - w);
    const int right = edge(std::max(line.X1, line.X2) + w);
    const int top = edge(std::min(line.Y1, line.Y2) - w);
    const int bottom = edge(std::max(line.Y1, line.Y2) + w);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPoint PreviewPlace(double x, double y, int screenWidth, int screenHeight, double windowWidth,
                    double windowHeight) {
    const int hw = half(screenWidth);
    const int hh = half(screenHeight);
    const bool pointerRight = x > hw;
    const bool pointerLow = y > hh;
    const int left = half(CLng(hw - windowWidth)) + (pointerRight ? 0 : hw);
    const int top = half(CLng(hh - windowHeight)) + (pointerLow ? 0 : hh);
    return QPoint(left, top);
}

PreviewView::PreviewView(const std::array<PreviewLine, 4>& lines, QWidget* parent)
    : QWidget(parent), m_lines(lines) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewView::ensureBuffer() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_drawn.size() == pixels && m_drawn.devicePixelRatio() == ratio) return;
    QImage drawn(pixels, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(palette().color(QPalette::Window));
    if (!m_drawn.isNull()) {
        QPainter p(&drawn);
        p.drawImage(QPointF(0, 0), m_drawn);
    }
    m_drawn = drawn;
}

void PreviewView::DrawCells(const QImage& picture, QPoint centre, int zoom, QPoint origin) {
    ensureBuffer();
    if (zoom <= 0 || picture.isNull()) return;
    // Only the picture pixels whose cells fall inside the view, clipped to the picture.
    const int firstX = std::max(0, centre.x() - ceilDiv(origin.x(), zoom));
    const int firstY = std::max(0, centre.y() - ceilDiv(origin.y(), zoom));
    const int lastX =
        std::min(picture.width() - 1, centre.x() + ceilDiv(width() - origin.x(), zoom) - 1);
    const int lastY =
        std::min(picture.height() - 1, centre.y() + ceilDiv(height() - origin.y(), zoom) - 1);
    if (firstX > lastX || firstY > lastY) return;
    const QRect source(QPoint(firstX, firstY), QPoint(lastX, lastY));
    const QRect target(origin.x() + (firstX - centre.x()) * zoom,
                       origin.y() + (firstY - centre.y()) * zoom, source.width() * zoom,
                       source.height() * zoom);
    QPainter p(&m_drawn);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false); // each pixel a uniform square
    p.drawImage(target, picture, source);
    p.end();
    update();
}

void PreviewView::paintEvent(QPaintEvent* e) {
    ensureBuffer();
    QPainter p(this);
    p.drawImage(e->rect(), m_drawn,
                QRectF(QPointF(e->rect().topLeft()) * m_drawn.devicePixelRatio(),
                       QSizeF(e->rect().size()) * m_drawn.devicePixelRatio()));
    for (const PreviewLine& line : m_lines) // in order: left, right, top, bottom
        p.fillRect(LinePixels(line), platform::toQColor(kRed));
}

void PreviewView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    ensureBuffer();
}

frmPreview::frmPreview(QWidget* parent)
    : platform::Form(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                 Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmPreview"));
    // Its labels have two rows of 210 twips above the view: a 12 pt desktop font drew "HTML：" over
    // "Y：" and cut the lower row at the view.
    setFont(platform::LayoutFont());
    SetCaption(QStringLiteral("Hueloom"));
    static const QIcon icon(QStringLiteral(":/icons/hueloom.svg")); // read once, not at every pick
    setWindowIcon(icon);
    // A click on the magnifier stays with it and does not reach the capture picture beneath.
    setAttribute(Qt::WA_NoMousePropagation);
    // Shown as a window of its own, it follows the pointer at one paint a frame.
    new platform::RepaintPacer(this);
    QWidget* c = client();
    c->setAttribute(Qt::WA_NoMousePropagation);

    picPreview = new PreviewView(linSelect, c);
    place(picPreview, 0, 510, 3600, 3600);
    setAccessibleName(tr("拡大鏡"));
    picPreview->setAccessibleName(tr("ポインターの周りの拡大"));

    lblTitlePosX = makeLabel(c, 90, 60, tr("X："));
    lblPosX = makeLabel(c, 330, 60, QStringLiteral("99999"));
    lblTitlePosY = makeLabel(c, 90, 270, tr("Y："));
    lblPosY = makeLabel(c, 330, 270, QStringLiteral("99999"));
    const QStringList titles{tr("VB："), tr("HTML：")};
    for (int i = 0; i < 2; ++i) {
        const double top = i == 0 ? 60 : 270;
        lblTitleCode[i] = makeLabel(c, 1020, top, titles[i]);
        lblTitleCode[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // 570 x 180 holds the title in the form's own font; a taller or wider font grows the box
        // leftwards and down, so the title still ends where the code begins.
        place(lblTitleCode[i], 1020, top, 570, 180);
        const QRect stored = lblTitleCode[i]->geometry();
        const QSize need = lblTitleCode[i]->sizeHint().expandedTo(stored.size());
        lblTitleCode[i]->setGeometry(stored.right() + 1 - need.width(), stored.top(), need.width(),
                                     need.height());
        lblColorCode[i] = makeLabel(c, 1650, top, QStringLiteral("99999"));
    }
}

void frmPreview::Form_Load() {
    const double tppx = platform::Screen::TwipsPerPixelX();
    const double tppy = platform::Screen::TwipsPerPixelY();
    mlngZoom = fittingZoom(tppx, tppy);
    // Never narrower than the labels above it need.
    place(picPreview, 0, 510, 0, 0);
    picPreview->resize(std::max(kCells * mlngZoom, CLng(3600 / tppx)), kCells * mlngZoom);
    m_outer = QSizeF(picPreview->x() * tppx + picPreview->width() * tppx + 90,
                     picPreview->y() * tppy + picPreview->height() * tppy + 390);
    Move(kKeep, kKeep, m_outer.width(), m_outer.height());

    const double z = mlngZoom;
    const double w = linSelect[0].BorderWidth;
    // The square frames the middle cell of the view.
    linSelect[0].X1 = (picPreview->width() - z) / 2 - w / 2;
    linSelect[0].X2 = linSelect[0].X1;
    linSelect[0].Y1 = (picPreview->height() - z) / 2 - w / 2;
    linSelect[0].Y2 = linSelect[0].Y1 + z;
    linSelect[1].X1 = linSelect[0].X1 + z;
    linSelect[1].X2 = linSelect[1].X1;
    linSelect[1].Y1 = linSelect[0].Y1;
    linSelect[1].Y2 = linSelect[0].Y2;
    linSelect[2].X1 = linSelect[0].X1;
    linSelect[2].X2 = linSelect[1].X1;
    linSelect[2].Y1 = linSelect[0].Y1;
    linSelect[2].Y2 = linSelect[1].Y1;
    linSelect[3].X1 = linSelect[0].X1;
    linSelect[3].X2 = linSelect[1].X1;
    linSelect[3].Y1 = linSelect[0].Y2;
    linSelect[3].Y2 = linSelect[1].Y2;
    picPreview->update();

    sSetPreviewPos(
        0, 0,
        QSize(CLng(platform::Screen::Width() / tppx), CLng(platform::Screen::Height() / tppy)));
}

void frmPreview::sSetPreviewPos(double x, double y, QSize screen) {
    const double tppx = platform::Screen::TwipsPerPixelX();
    const double tppy = platform::Screen::TwipsPerPixelY();
    const QPoint at =
        PreviewPlace(x, y, screen.width(), screen.height(), Width() / tppx, Height() / tppy);
    Move(at.x() * tppx, at.y() * tppy);
}

void frmPreview::setCaption(QLabel* label, const QString& caption) {
    const QString shown = shownCaption(caption);
    if (label->text() == shown) return;
    label->setText(shown);
    // The labels are transparent and left-aligned, so one wider than its text looks the same: it is
    // sized again only when the text needs more room. Measuring the whole label at every pointer
    // move cost as much as enlarging the picture.
    if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width())
        label->adjustSize();
}

void frmPreview::MovePos(CapturePicture& rpicPicture, QPoint vptPixel) {
    if (!rpicPicture.HasPicture()) return;
    // The quarter is chosen in the picture's logical pixels, where the magnifier itself is placed.
    const double ratio = rpicPicture.Picture().devicePixelRatio();
    sSetPreviewPos(vptPixel.x() / ratio, vptPixel.y() / ratio, rpicPicture.LogicalSize());
    // The desktop's device coordinates, as the window system and other tools name the pixel.
    const QPoint device = rpicPicture.DeviceRect().topLeft() + vptPixel;
    setCaption(lblPosX, QString::number(device.x()));
    setCaption(lblPosY, QString::number(device.y()));
    // One factor places the picture and the square, so the framed cell is always the pointer's
    // pixel.
    const QPoint pixel = vptPixel;
    const QPoint origin((picPreview->width() - mlngZoom) / 2,
                        (picPreview->height() - mlngZoom) / 2);
    picPreview->DrawCells(rpicPicture.Picture(), pixel, mlngZoom, origin);
    const std::int32_t color = rpicPicture.Point(pixel);
    if (color < 0) return; // nothing readable there: the sample and the codes keep what they showed
    m_sample = color;
    setCaption(lblColorCode[0], fGetVbCaption(color));
    setCaption(lblColorCode[1], fGetHtmlCaption(color));
    platform::accessible::SetValue(picPreview,
                                   tr("X %1、Y %2、HTML %3、VB %4")
                                       .arg(lblPosX->text(), lblPosY->text(),
                                            lblColorCode[1]->text(), lblColorCode[0]->text()));
}

void frmPreview::ShowNoPosition() {
    setCaption(lblPosX, QString());
    setCaption(lblPosY, QString());
    // Neither are the codes: no pixel is under the pointer yet.
    for (QLabel* code : lblColorCode)
        setCaption(code, QString());
}

QString frmPreview::fGetHtmlCaption(std::int32_t vlngColor) {
    return QStringLiteral("#") + colorcodes::HtmlCode(colorcodes::Red(vlngColor),
                                                      colorcodes::Green(vlngColor),
                                                      colorcodes::Blue(vlngColor));
}

QString frmPreview::fGetVbCaption(std::int32_t vlngColor) {
    // The main window's VB code, its ampersands doubled so a label shows them.
    QString code = colorcodes::VbCode(colorcodes::Red(vlngColor), colorcodes::Green(vlngColor),
                                      colorcodes::Blue(vlngColor));
    return code.replace(QLatin1Char('&'), QLatin1String("&&"));
}

bool frmPreview::event(QEvent* e) {
    if (e->type() == QEvent::ParentChange) {
        // Adopted by a window (or let go), the form keeps its fixed outer size; inside a window
        // the frame it had is drawn by the form itself.
        setContentsMargins(isWindow() ? QMargins() : childFrame());
        if (m_outer.isValid()) Move(kKeep, kKeep, m_outer.width(), m_outer.height());
    }
    return platform::Form::event(e);
}

void frmPreview::paintEvent(QPaintEvent* e) {
    platform::Form::paintEvent(e);
    if (isWindow()) return;
    // The frame and caption bar of a dialog window, drawn by the window itself.
    QPainter p(this);
    const QMargins m = contentsMargins();
    const QRect outer = rect();
    p.fillRect(outer, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRect(outer.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(1, 1, outer.width() - 3, 1);
    p.drawLine(1, 1, 1, outer.height() - 3);
    const QRect caption(m.left(), m.left(), outer.width() - m.left() - m.right(),
                        m.top() - m.left() - 1);
    p.fillRect(caption, palette().color(QPalette::Active, QPalette::Highlight));
    const int iconSize = std::max(0, caption.height() - 4);
    windowIcon().paint(&p, QRect(caption.left() + 2, caption.top() + 2, iconSize, iconSize));
    p.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.drawText(caption.adjusted(iconSize + 6, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               Caption());
}
