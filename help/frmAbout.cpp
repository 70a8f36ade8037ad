/*
 * Builds a small window of fixed size showing pictures and the program's version, which closes on
 * OK, Return or Escape. The constructor creates the controls with a provisional number, and
 * Form_Load puts in the real one, so the box has to be loaded before its text is right. The size
 * is held by a window procedure placed in front of the form's own: the constructor keeps the
 * replaced procedure in a map under the window handle, fixedSizeProc passes on to it what it
 * doesn't answer, and the destructor puts it back.
 */
#include "help/frmAbout.h"

#include "platform/forms/App.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <map>

namespace {

using platform::HWND;
using platform::LONG_PTR;

// The inside of the box, in twips: the window manager's frame comes on top.
constexpr double kInsideWidth = 4815;
constexpr double kInsideHeight = 1995;

// At 96 dpi, 15 twips to the pixel, this is 321 by 133 pixels.
QSize insideSize() {
    return {platform::twipsToPixelsX(kInsideWidth), platform::twipsToPixelsY(kInsideHeight)};
}

// Shared by all boxes and keyed by handle, because a window procedure is a plain function with no
// object to keep its predecessor in.
std::map<HWND, LONG_PTR>& previousProcs() {
    static std::map<HWND, LONG_PTR> procs;
    return procs;
}

// A fixed border: asked for its size limits, the box answers with its own size.
platform::LRESULT fixedSizeProc(HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                platform::LPARAM lParam) {
    // Looked up with find, since indexing would add an entry for a handle that has none.
    const auto it = previousProcs().find(hwnd);
    const LONG_PTR previous = it == previousProcs().end() ? 0 : it->second;
    if (msg == platform::WM_GETMINMAXINFO) {
        if (auto* form = qobject_cast<platform::Form*>(platform::widgetOf(hwnd))) {
            // Track sizes cover the outer frame, so the margins are added at each query: 4 pixels
            // left, right and below and 30 above turn 321 by 133 into 329 by 167.
            const QSize outer = insideSize().grownBy(form->outerMargins());
            auto* mmi = reinterpret_cast<platform::MINMAXINFO*>(lParam);
            mmi->ptMinTrackSize = {outer.width(), outer.height()};
            mmi->ptMaxTrackSize = mmi->ptMinTrackSize;
            return 0;
        }
    }
    return platform::CallWindowProcA(previous, hwnd, msg, wParam, lParam);
}

// An image control showing one of the program's SVG pictures, drawn to its own size so it stays
// sharp at any pixel density.
class SvgImage final : public QWidget {
public:
    SvgImage(const QString& resource, QWidget* parent)
        : QWidget(parent), m_renderer(resource, this) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_renderer.render(&painter, QRectF(rect()));
    }

private:
    // Also a QObject child of this widget; as a member it is destroyed before the QWidget base, so
    // the base no longer finds it among the children it deletes.
    QSvgRenderer m_renderer;
};

// A transparent label sized to its text, in the box's font, at a place given in twips.
QLabel* makeLabel(QWidget* parent, const QString& text, const QColor& color, double left,
                  double top) {
    auto* label = new QLabel(text, parent);
    QFont font;
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAutoFillBackground(false);
    label->move(platform::twipsToPixelsX(left), platform::twipsToPixelsY(top));
    label->adjustSize();
    return label;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : platform::Form(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    SetCaption(tr("バージョン情報"));
    resize(insideSize());
    previousProcs()[hWnd()] = platform::SetWindowLongA(hWnd(), platform::GWL_WNDPROC,
                                                       reinterpret_cast<LONG_PTR>(&fixedSizeProc));
    // Only now can fixedSizeProc answer, so the limits are asked for again.
    platform::RequerySizeLimits(hWnd());
    // Lets Form_KeyDown see keys before the focused button does.
    SetKeyPreview(true);

    cmdOK = new QPushButton(tr("OK"), client());
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    platform::place(cmdOK, 3450, 1590, 1245, 345);

    picVersion = new QFrame(client());
    picVersion->setObjectName(QStringLiteral("picVersion"));
    picVersion->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    platform::place(picVersion, 60, 30, 4710, 1500);
    // Places inside the picture box count from within its border.
    auto* area = new QWidget(picVersion);
    area->setGeometry(picVersion->contentsRect());
    area->setAutoFillBackground(true);
    QPalette white = area->palette();
    white.setColor(QPalette::Window, Qt::white);
    area->setPalette(white);

    imgVersion = new SvgImage(QStringLiteral(":/pictures/band.svg"), area);
    platform::place(imgVersion, 0, 660, 4650, 780);
    // Each caption is made twice, black and then white 30 twips further left and up, so the black
    // one shows as a shadow.
    lblAppName[2] = makeLabel(area, tr("for Linux"), Qt::black, 3150, 720);
    lblAppName[3] = makeLabel(area, tr("for Linux"), Qt::white, 3120, 690);
    imgImage = new SvgImage(QStringLiteral(":/icons/hueloom.svg"), area);
    platform::place(imgImage, 690, 780, 480, 480);
    lblVersionTitle[1] = makeLabel(area, tr("Version"), Qt::black, 3000, 1080);
    lblVersionTitle[0] = makeLabel(area, tr("Version"), Qt::white, 2970, 1050);
    lblVersionNo[1] = makeLabel(area, QStringLiteral("0.0.0"), Qt::black, 3870, 1080);
    lblVersionNo[0] = makeLabel(area, QStringLiteral("0.0.0"), Qt::white, 3840, 1050);
    Image1 = new SvgImage(QStringLiteral(":/pictures/logo.svg"), area);
    platform::place(Image1, 390, 210, 2235, 495);
    // Created bottom first, so each lies above the ones before it.

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
}

frmAbout::~frmAbout() {
    const HWND hwnd = hWnd();
    // The entry must be read before it is erased; afterwards indexing would yield 0.
    platform::SetWindowLongA(hwnd, platform::GWL_WNDPROC, previousProcs()[hwnd]);
    previousProcs().erase(hwnd);
}

QString frmAbout::fVersionText(int vintMajor, int vintMinor, int vintRevision) {
    // Two digits are a minimum: minor 5 gives "05", while 123 stays "123".
    QString text =
        QString::number(vintMajor) + u'.' + QStringLiteral("%1").arg(vintMinor, 2, 10, QChar(u'0'));
    if (vintRevision != 0)
        text += u'.' + QStringLiteral("%1").arg(vintRevision, 4, 10, QChar(u'0'));
    return text;
}

void frmAbout::Form_Load() {
    const QString version =
        fVersionText(platform::App::Major(), platform::App::Minor(), platform::App::Revision());
    // Both copies change together to keep the shadow matching, and are resized because they were
    // measured for the shorter or longer earlier text.
    for (QLabel* label : lblVersionNo) {
        label->setText(version);
        label->adjustSize();
    }
    cmdOK->setFocus();
}

void frmAbout::Form_KeyDown(int& keyCode, int shift) {
    // OK is both the default and the cancel button.
    if ((keyCode == platform::vbKeyReturn || keyCode == platform::vbKeyEscape) && shift == 0) {
        // Cleared through the reference, so the caller sees the key as used.
        keyCode = 0;
        cmdOK_Click();
    }
}

void frmAbout::cmdOK_Click() {
    // Unloads without deleting: the object still belongs to whoever created it.
    Unload();
}
