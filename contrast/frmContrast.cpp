#include "contrast/frmContrast.h"

#include "common/ColorCodes.h"
#include "common/RefusedColor.h"
#include "palette/ColorDragDrop.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Placement.h"

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

using colorvision::Criterion;

namespace {

// WCAG's large text: 18 pt, or 14 pt bold; the normal sample stays below both.
constexpr double kNormalPoints = 12;
constexpr double kLargePoints = 18;
constexpr double kLargeBoldPoints = 14;

// The limits in these texts are wording only; the verdict comes from colorvision::Passes(), so a
// changed limit has to be changed in both places. The text is translated at each call.
QString criterionName(Criterion criterion) {
    switch (criterion) {
    case Criterion::AaNormalText:
        return frmContrast::tr("AA 通常の文字 (4.5 以上)");
    case Criterion::AaLargeText:
        return frmContrast::tr("AA 大きな文字 (3 以上)");
    case Criterion::AaaNormalText:
        return frmContrast::tr("AAA 通常の文字 (7 以上)");
    case Criterion::AaaLargeText:
        return frmContrast::tr("AAA 大きな文字 (4.5 以上)");
    case Criterion::NonText:
        return frmContrast::tr("文字以外 (3 以上)");
    }
    // Reached only by a value outside the five cases, which gets a null string.
    return {};
}

// Asks for room for all it holds: a plain scroll area asks for no more than 36 x 24 lines.
class WholeScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        const int f = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
    }
};

} // namespace

// Text of one colour on the other at the normal and the two large sizes, drawn as the chosen
// vision sees them.
class frmContrast::Sample final : public QWidget {
public:
    explicit Sample(QWidget* parent) : QWidget(parent) {
        // Measured once, with the font the widget has at construction. Together with the fixed
        // vertical policy this keeps the three lines from being squeezed.
        setMinimumSize(sizeHint());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Hides QWidget::show(), so a call without arguments does not compile on a Sample. The colours
    // are stored unsimulated, and update() only schedules the painting, so several calls in a row
    // can end in one repaint.
    void show(std::int32_t text, std::int32_t back, colorvision::Vision vision) {
        m_text = text;
        m_back = back;
        m_vision = vision;
        update();
    }

    // The height is the sum of the same lineHeight() values by which paintEvent() steps down, plus
    // the margin of 6 above and below, so the last line ends 6 above the lower edge.
    QSize sizeHint() const override {
        return QSize(QFontMetrics(font(kLargePoints, false)).horizontalAdvance(lines()[1]) +
                         2 * kMargin,
                     lineHeight(kNormalPoints, false) + lineHeight(kLargePoints, false) +
                         lineHeight(kLargeBoldPoints, true) + 2 * kMargin);
    }

    // Static because showPair() also needs the texts, for the accessible description. The order is
    // that of the sizes in paintEvent(), which pairs the two lists by index.
    static QStringList lines() {
        // The window's tr(): a plain widget's would translate in QWidget's context.
        return {frmContrast::tr("通常の文字 12 pt あア亜 Aa"), frmContrast::tr("大きな文字 18 pt"),
                frmContrast::tr("太字 14 pt あア亜 Aa")};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Background and text are simulated separately, each from its stored colour, so changing
        // the vision back loses nothing.
        p.fillRect(rect(), platform::toQColor(colorvision::Simulate(m_vision, m_back)));
        p.setPen(platform::toQColor(colorvision::Simulate(m_vision, m_text)));
        const QStringList text = lines();
        const std::array<std::pair<double, bool>, 3> sizes{
            {{kNormalPoints, false}, {kLargePoints, false}, {kLargeBoldPoints, true}}};
        int y = kMargin;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const QFont f = font(sizes[i].first, sizes[i].second);
            p.setFont(f);
            const int h = lineHeight(sizes[i].first, sizes[i].second);
            p.drawText(QRect(kMargin, y, width() - 2 * kMargin, h),
                       Qt::AlignLeft | Qt::AlignVCenter, text[static_cast<int>(i)]);
            y += h;
        }
    }

private:
    static constexpr int kMargin = 6;

    // Starts from the widget's own font to keep its family and changes size and weight only. The
    // name hides the base method, hence the qualified call.
    QFont font(double points, bool bold) const {
        QFont f = QWidget::font();
        f.setPointSizeF(points);
        f.setBold(bold);
        return f;
    }
    int lineHeight(double points, bool bold) const {
        return QFontMetrics(font(points, bold)).height();
    }

    std::int32_t m_text = 0;
    std::int32_t m_back = 0xFFFFFF;
    colorvision::Vision m_vision = colorvision::Vision::Normal;
};

// A modeless dialog of its owner, which the window manager keeps over it; not a tool window: in a
// tool window the access keys did not reach the buttons while it had the focus.
frmContrast::frmContrast(QWidget* owner) : QWidget(owner, Qt::Dialog) {
    setObjectName(QStringLiteral("frmContrast"));
    setWindowTitle(tr("コントラスト"));
    setAccessibleName(tr("コントラスト"));

    // Everything but the buttons scrolls where the screen is too small for the window (800 x 600
    // at scale 1.5), so that the buttons always show.
    auto* scroll = new WholeScroll(this);
    scroll->setObjectName(QStringLiteral("contrastBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the focus goes to the controls, which it scrolls to
    scroll->setWidgetResizable(true);
    // Given its body before the controls, so that they keep their order for the Tab key.
    auto* body = new QWidget;
    scroll->setWidget(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(QMargins());

    auto* codes = new QGridLayout;
    auto* currentLabel = new QLabel(tr("現在のカラー(&U):"), this);
    m_currentCode = new QLineEdit(this);
    m_currentCode->setObjectName(QStringLiteral("currentCode"));
    m_currentCode->setReadOnly(true);
    currentLabel->setBuddy(m_currentCode);
    auto* referenceLabel = new QLabel(tr("基準色(&B):"), this);
    m_referenceCode = new QLineEdit(this);
    m_referenceCode->setObjectName(QStringLiteral("referenceCode"));
    m_referenceCode->setToolTip(
        tr("CSS の色 (#RRGGBB、rgb()、hsl()、oklch()、color()、色の名前など) を入力して Enter"));
    referenceLabel->setBuddy(m_referenceCode);
    for (QLineEdit* box : {m_currentCode, m_referenceCode})
        box->setAcceptDrops(false); // a colour dropped anywhere in the window sets the reference
    // The reference box takes whatever the HTML box takes, color-mix() and relative colours of any
    // length included; the current colour's box only ever shows #RRGGBB.
    m_currentCode->setMaxLength(32);
    m_currentCode->setAccessibleName(tr("現在のカラー"));
    m_referenceCode->setAccessibleName(tr("基準色"));
    codes->addWidget(currentLabel, 0, 0);
    codes->addWidget(m_currentCode, 0, 1);
    codes->addWidget(referenceLabel, 1, 0);
    codes->addWidget(m_referenceCode, 1, 1);
    layout->addLayout(codes);

    const QStringList sampleTitles{tr("現在のカラーの文字、基準色の背景"),
                                   tr("基準色の文字、現在のカラーの背景")};
    // Side by side, so that the window fits a screen of 512 points' height (1024 pixels at 2x).
    auto* samples = new QGridLayout;
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        const int column = static_cast<int>(i);
        samples->addWidget(new QLabel(sampleTitles[column], this), 0, column);
        m_samples[i] = new Sample(this);
        m_samples[i]->setObjectName(i == 0 ? QStringLiteral("sampleOnReference")
                                           : QStringLiteral("sampleOnCurrent"));
        samples->addWidget(m_samples[i], 1, column);
    }
    layout->addLayout(samples);

    m_ratio = new QLabel(this);
    m_ratio->setObjectName(QStringLiteral("ratio"));
    QFont big = m_ratio->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_ratio->setFont(big);
    auto* verdict = new QHBoxLayout;
    verdict->addWidget(m_ratio, 0, Qt::AlignTop);
    verdict->addSpacing(24);

    auto* results = new QGridLayout;
    for (std::size_t i = 0; i < colorvision::kCriteria.size(); ++i) {
        auto* name = new QLabel(criterionName(colorvision::kCriteria[i]), this);
        m_results[i] = new QLabel(this);
        m_results[i]->setObjectName(QStringLiteral("result%1").arg(i));
        results->addWidget(name, static_cast<int>(i), 0);
        results->addWidget(m_results[i], static_cast<int>(i), 1);
    }
    verdict->addLayout(results);
    verdict->addStretch(1);
    layout->addLayout(verdict);

    m_visionNote = new QLabel(this);
    m_visionNote->setObjectName(QStringLiteral("visionNote"));
    m_visionNote->setWordWrap(true);
    m_visionNote->setMinimumHeight(2 * m_visionNote->fontMetrics().lineSpacing());
    m_visionNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_visionNote);

    auto* buttons = new QHBoxLayout;
    m_takeCurrent = new QPushButton(tr("現在のカラーを基準にする(&R)"), this);
    m_takeCurrent->setObjectName(QStringLiteral("takeCurrent"));
    m_exchange = new QPushButton(tr("入れ替え(&S)"), this);
    m_exchange->setObjectName(QStringLiteral("exchange"));
    m_exchange->setToolTip(tr("現在のカラーと基準色を入れ替えます"));
    auto* close = new QPushButton(tr("閉じる"), this);
    close->setObjectName(QStringLiteral("close"));
    buttons->addWidget(m_takeCurrent);
    buttons->addWidget(m_exchange);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addLayout(buttons);
    for (QPushButton* b : {m_takeCurrent, m_exchange, close})
        b->setAutoDefault(false);

    connect(m_takeCurrent, &QPushButton::clicked, this, &frmContrast::takeCurrent);
    connect(m_exchange, &QPushButton::clicked, this, &frmContrast::exchange);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_referenceCode, &QLineEdit::returnPressed, this, &frmContrast::referenceTyped);
    connect(m_referenceCode, &QLineEdit::editingFinished, this, [this] {
        // A code left half typed shows the reference in force again.
        if (!colorcodes::ReadWebColor(m_referenceCode->text()).color)
            m_referenceCode->setText(colorcodes::HashCode(m_reference));
    });
    connect(ColorDragDrop::Attach(*this, [](QPoint) { return std::optional<std::int32_t>(); }),
            &ColorDragDrop::Dropped, this,
            [this](QPoint, std::int32_t color) { setReferenceFromUser(color); });

    showPair();
}

frmContrast::~frmContrast() {
    // The box loses the focus as the window's children go, after this object has: its
    // editingFinished must not reach the reference that is no longer there.
    m_referenceCode->disconnect(this);
}

// The same colour again costs nothing, which matters when the owner reports it repeatedly. No
// signal is emitted.
void frmContrast::SetCurrent(std::int32_t color) {
    if (color == m_current) return;
    m_current = color;
    showPair();
}

void frmContrast::SetReference(std::int32_t color) {
    m_reference = color;
    showPair();
}

void frmContrast::SetVision(colorvision::Vision vision) {
    m_vision = vision;
    showPair();
}

void frmContrast::SetSimulationShown(bool shown) {
    m_simulationShown = shown;
    showPair();
    for (Sample* s : m_samples)
        s->repaint();
}

// The reference is stored and shown before the signal goes out, so a handler that reads
// Reference() gets the new colour. The signal is sent even if the colour is the one already in
// force.
void frmContrast::setReferenceFromUser(std::int32_t color) {
    SetReference(color);
    emit ReferenceChanged(color);
}

// Both colours are equal afterwards, so the ratio drops to 1, the lowest possible.
void frmContrast::takeCurrent() {
    setReferenceFromUser(m_current);
}

void frmContrast::exchange() {
    // Copied first, because the next call overwrites m_reference. With current 0 and reference
    // 0xFFFFFF, the reference becomes 0 and CurrentWanted carries 0xFFFFFF. m_current itself stays
    // 0 until the owner calls SetCurrent(); until then both samples show one colour on itself.
    const std::int32_t wanted = m_reference;
    setReferenceFromUser(m_current);
    emit CurrentWanted(wanted);
}

void frmContrast::referenceTyped() {
    const csscolor::Reading read = colorcodes::ReadWebColor(m_referenceCode->text());
    if (read.color)
        setReferenceFromUser(*read.color);
    else
        ShowRefusedColor(m_referenceCode, read.refusal);
}

void frmContrast::showPair() {
    m_currentCode->setText(colorcodes::HashCode(m_current));
    if (!m_referenceCode->hasFocus() ||
        colorcodes::ReadWebColor(m_referenceCode->text()).color != m_reference)
        m_referenceCode->setText(colorcodes::HashCode(m_reference));
    const colorvision::Vision drawn = m_simulationShown ? m_vision : colorvision::Vision::Normal;
    m_samples[0]->show(m_current, m_reference, drawn);
    m_samples[1]->show(m_reference, m_current, drawn);
    const QString current = colorcodes::HashCode(m_current);
    const QString reference = colorcodes::HashCode(m_reference);
    const QStringList lines = Sample::lines();
    m_samples[0]->setAccessibleName(tr("見本: 文字 %1、背景 %2").arg(current, reference));
    m_samples[1]->setAccessibleName(tr("見本: 文字 %1、背景 %2").arg(reference, current));
    for (Sample* s : m_samples)
        s->setAccessibleDescription(lines.join(tr("、", "between the lines of a sample")));

    const double ratio = colorvision::ContrastRatio(m_current, m_reference);
    const QString ratioText = colorvision::RatioText(ratio);
    m_ratio->setText(tr("コントラスト比 %1 : 1").arg(ratioText));
    m_ratio->setAccessibleName(m_ratio->text());
    for (std::size_t i = 0; i < colorvision::kCriteria.size(); ++i) {
        const Criterion c = colorvision::kCriteria[i];
        const bool passes = colorvision::Passes(ratio, c);
        // The mark and the word, so that the result never rests on colour alone.
        m_results[i]->setText(passes ? tr("✔ 合格") : tr("✘ 不合格"));
        m_results[i]->setAccessibleName(
            tr("%1: %2").arg(criterionName(c), passes ? tr("合格") : tr("不合格")));
    }
    // Always two lines high, so that the window keeps its size when a simulation comes or goes.
    m_visionNote->setText(
        m_vision == colorvision::Vision::Normal
            ? tr("見本は元の色で表示しています。")
            : tr("見本は%1のシミュレーションで表示しています。比と判定は元の色のものです。")
                  .arg(colorvision::VisionName(m_vision)));
    m_visionNote->setAccessibleName(m_visionNote->text());
}

void frmContrast::Open(std::optional<QPoint> place) {
    if (!m_placed) {
        m_placed = true;
        // The children measured in the fonts they will show; the scroll area learns of its body's
        // new wish only when told.
        ensurePolished();
        for (QScrollArea* area : findChildren<QScrollArea*>()) {
            if (QLayout* body = area->widget()->layout()) {
                body->invalidate();
                body->activate();
            }
            area->updateGeometry();
        }
        // The first time beside the main window, so that the colours it measures stay in sight;
        // never larger than the screen's work area.
        QSize wanted = sizeHint();
        const auto put = [&] {
            if (place)
                platform::OpenAtPlace(this, parentWidget(), *place, wanted);
            else
                platform::OpenBesideOwner(this, parentWidget(), wanted);
        };
        put();
        if (height() < wanted.height()) { // it scrolls: room beside it for the scroll bar
            wanted.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
            put();
        }
    }
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Includes the frame, as move() does for a window, so the result can be handed to Open() in a
// later run without the window creeping by the frame's width.
std::optional<QPoint> frmContrast::Place() const {
    if (!m_placed) return std::nullopt;
    return frameGeometry().topLeft();
}

void frmContrast::keyPressEvent(QKeyEvent* e) {
    // QWidget, unlike QDialog, does not close on Escape by itself. With a modifier held, the key
    // goes on to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
