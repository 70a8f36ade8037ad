// The current-colour editor: scroll bars, the two codes, the swatch and the channel labels.
#include "main/ColorEditor.h"

#include "common/ColorCodes.h"
#include "common/HtmlCodeValidator.h"
#include "common/RefusedColor.h"
#include "common/basHueloom.h"
#include "palette/ColorDragDrop.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowSystem.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <optional>

using platform::place;

namespace {

constexpr std::int32_t kBlueText = 0xFF0000; // red 0, green 0, blue 255

QFont codeBoxFont() {
    QFont font;
    // The layout's code font has digits half an em wide, so eight of them ("&HFFFFFF") fit the box.
    // The codes are ASCII, so a Latin monospace face comes before the CJK one: a second CJK face
    // costs the start-up about 2.5 MB of font tables. The font names one face, the first one
    // installed: for a face that is missing, and for the rest of a list, Qt has fontconfig sort
    // every font (a millisecond of the start-up each), while a character the face lacks (a
    // full-width one typed into the box) still falls back to the CJK font when it is first shown.
    // A face whose digits are wider than half an em is narrowed to it.
    font.setFamily(QStringLiteral("monospace"));
    for (const QString& face : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("DejaVu Sans Mono"),
                                QStringLiteral("Noto Sans Mono CJK JP")}) {
        if (QFontDatabase::hasFamily(face)) {
            font.setFamily(face);
            break;
        }
    }
    font.setPointSize(9);
    const double halfEm = QFontInfo(font).pointSizeF() / 2;
    const double digit = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) * 72.0 /
                         QFontMetricsF(font).fontDpi();
    if (digit > halfEm) font.setStretch(static_cast<int>(100 * halfEm / digit));
    return font;
}

} // namespace

ColorEditor::ColorEditor(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    createControls();
    connectHandlers();
    nameForAccessibility();
}

void ColorEditor::createControls() {
    const QFont codeFont = codeBoxFont();
    txtColorHex = new QLineEdit(this);
    txtColorHex->setObjectName(QStringLiteral("txtColorHex"));
    place(txtColorHex, 630, 300, 945, 285);
    // Six hex digits at most; the rule that keeps them lets a longer pasted colour in first.
    // A refused paste keeps the box's colour and says why.
    connect(new HtmlCodeValidator(txtColorHex), &HtmlCodeValidator::Refused, txtColorHex,
            [this](csscolor::Refusal why) { ShowRefusedColor(txtColorHex, why); });
    txtColorHex->setFont(codeFont);
    txtColorHex->setToolTip(tr("HTML で記述する場合のカラーコードです"));
    txtColorVb = new QLineEdit(this);
    txtColorVb->setObjectName(QStringLiteral("txtColorVb"));
    place(txtColorVb, 630, 660, 945, 285);
    txtColorVb->setMaxLength(8);
    txtColorVb->setReadOnly(true);
    txtColorVb->setFont(codeFont);
    txtColorVb->setToolTip(tr("VB で記述する場合のカラーコードです"));

    // Alt+H belongs to the Help menu, as on every desktop; the HTML box is reached with Alt+T.
    const QStringList codeNames{tr("H&TML"), tr("&VB")};
    const std::array<QWidget*, 2> codeBoxes{txtColorHex, txtColorVb};
    for (int i = 0; i < 2; ++i) {
        lblCodeName[i] = new platform::Label(this);
        place(lblCodeName[i], 120, 360 + 360 * i, 480, 180);
        lblCodeName[i]->setText(codeNames[i]);
        lblCodeName[i]->setAlignment(Qt::AlignCenter);
        lblCodeName[i]->setBuddy(codeBoxes[i]);
    }

    picColor = new platform::PictureBox(this);
    picColor->setObjectName(QStringLiteral("picColor"));
    place(picColor, 1650, 240, 915, 765);

    const QStringList channelNames{tr("&Red"), tr("&Green"), tr("&Blue")};
    const QStringList channelTips{tr("赤"), tr("緑"), tr("青")};
    const std::array<std::int32_t, 3> channelBack{0x0000C0, 0x00C000, 0xC00000};
    for (int i = 0; i < 3; ++i) {
        const double top = 210 + 270 * i;
        scbRGB[i] = new platform::HScrollBar(this);
        scbRGB[i]->setObjectName(QStringLiteral("scbRGB%1").arg(i));
        place(scbRGB[i], 3270, top, 2115, 255);
        scbRGB[i]->setRange(0, 255);
        scbRGB[i]->setSingleStep(1);
        scbRGB[i]->setPageStep(1);
        scbRGB[i]->setFocusPolicy(Qt::StrongFocus);
        scbRGB[i]->setTracking(false); // the value changes when the thumb is released

        lblRGB[i] = new platform::Label(this);
        place(lblRGB[i], 2670, top, 540, 240);
        lblRGB[i]->setText(channelNames[i]);
        lblRGB[i]->setAlignment(Qt::AlignCenter);
        lblRGB[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        lblRGB[i]->SetBackColor(channelBack[i]);
        lblRGB[i]->SetForeColor(0xE0E0E0);
        lblRGB[i]->setToolTip(channelTips[i]);
        lblRGB[i]->setBuddy(scbRGB[i]);
        // Sized to its text across; the height stays, or each label would cover the next one's
        // edge.
        lblRGB[i]->resize(std::max(lblRGB[i]->width(), lblRGB[i]->sizeHint().width()),
                          lblRGB[i]->height());

        lblRGBValue[i] = new QLabel(this);
        place(lblRGBValue[i], 5340, 270 + 270 * i, 330, 180);
        // Shown now, as every change will show it: a channel that stays at 0 from the start sees
        // no change, and its value would have no tip.
        showChannelValue(i);
        lblRGBValue[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void ColorEditor::connectHandlers() {
    for (int i = 0; i < 3; ++i) {
        connect(scbRGB[i], &QScrollBar::valueChanged, this, [this, i] { scbRGB_Change(i); });
        connect(lblRGB[i], &platform::Label::Click, this, [this, i] { lblRGB_Click(i); });
    }
    for (int i = 0; i < 2; ++i)
        connect(lblCodeName[i], &platform::Label::DblClick, this,
                [this, i] { lblCodeName_DblClick(i); });
    connect(txtColorHex, &QLineEdit::textChanged, this, &ColorEditor::txtColorHex_Change);
    connect(picColor, &platform::PictureBox::DblClick, this, &ColorEditor::swatchDoubleClicked);
    // The box as context: focus changes that come while the window is being torn down find it gone.
    connect(qApp, &QApplication::focusChanged, txtColorHex, [this](QWidget* old) {
        if (old == txtColorHex) emit typingEnded();
    });
    connect(ColorDragDrop::Attach(*picColor,
                                  [this](QPoint) { return std::optional(picColor->BackColor()); }),
            &ColorDragDrop::Dropped, this,
            [this](QPoint, std::int32_t color) { takeSwatchDrop(color); });
}

void ColorEditor::nameForAccessibility() {
    setAccessibleName(tr("現在の色の編集"));
    picColor->setAccessibleName(tr("現在の色"));
    txtColorHex->setAccessibleName(tr("HTML のカラーコード"));
    txtColorVb->setAccessibleName(tr("VB のカラーコード"));
    const QStringList channels{tr("赤"), tr("緑"), tr("青")};
    for (int i = 0; i < 3; ++i) {
        scbRGB[i]->setAccessibleName(channels[i]);
        lblRGB[i]->setAccessibleName(channels[i]);
    }
}

void ColorEditor::fitWidth(double twips) {
    using platform::LeftTwips, platform::WidthTwips, platform::SetLeftTwips,
        platform::SetWidthTwips;
    SetWidthTwips(this, twips);
    // The values keep 230 twips to the frame's right edge, 90 to the scroll bars.
    SetWidthTwips(scbRGB[0], twips - (LeftTwips(scbRGB[0]) + WidthTwips(lblRGBValue[0]) + 230));
    SetWidthTwips(scbRGB[1], WidthTwips(scbRGB[0]));
    SetWidthTwips(scbRGB[2], WidthTwips(scbRGB[0]));
    SetLeftTwips(lblRGBValue[0], LeftTwips(scbRGB[0]) + WidthTwips(scbRGB[0]) + 90);
    SetLeftTwips(lblRGBValue[1], LeftTwips(lblRGBValue[0]));
    SetLeftTwips(lblRGBValue[2], LeftTwips(lblRGBValue[0]));
}

void ColorEditor::followInTabOrder(QWidget* previous) {
    setTabOrder(previous, txtColorHex);
    setTabOrder(txtColorHex, txtColorVb);
    setTabOrder(txtColorVb, scbRGB[0]);
    setTabOrder(scbRGB[0], scbRGB[1]);
    setTabOrder(scbRGB[1], scbRGB[2]);
}

void ColorEditor::filterCodeBoxKeys(QObject* filter) {
    txtColorHex->installEventFilter(filter);
    txtColorVb->installEventFilter(filter);
}

void ColorEditor::setPaintColor(const platform::PaintColor& paint) {
    picColor->SetPaintColor(paint);
}

void ColorEditor::showColor(std::int32_t color) {
    const bool wasShowing = m_showing;
    m_showing = true;
    picColor->SetBackColor(color);
    sSetRGBScroll(color);
    showCodes();
    m_showing = wasShowing;
}

std::int32_t ColorEditor::color() const {
    return colorcodes::ColorValue(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
}

QString ColorEditor::fGetHtmlCode() const {
    return colorcodes::HtmlCode(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
}

QString ColorEditor::fGetVbCode() const {
    return colorcodes::VbCode(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
}

void ColorEditor::sSetRGBScroll(std::int32_t vlngColor) {
    scbRGB[0]->setValue(vlngColor & 255);
    scbRGB[1]->setValue((vlngColor / 256) & 255);
    scbRGB[2]->setValue((vlngColor / 65536) & 255);
}

bool ColorEditor::fIsActiveControl(const QWidget* rctlControl) const {
    const QWidget* active = QApplication::activeWindow();
    if (!active || platform::hwndOf(active) != platform::hwndOf(window())) return false;
    const QWidget* focused = window()->focusWidget();
    if (!focused || !rctlControl) return false;
    return platform::hwndOf(focused) == platform::hwndOf(rctlControl);
}

void ColorEditor::showCodes() {
    txtColorHex->setText(fGetHtmlCode());
    basHueloom::sSelectAllText(platform::hwndOf(txtColorHex));
    txtColorVb->setText(fGetVbCode());
    basHueloom::sSelectAllText(platform::hwndOf(txtColorVb));
}

void ColorEditor::showChannelValue(int index) {
    const int value = scbRGB[index]->value();
    lblRGBValue[index]->setText(QString::number(value));
    lblRGBValue[index]->setToolTip(colorcodes::ChannelTip(value));
}

void ColorEditor::scbRGB_Change(int index) {
    showChannelValue(index);
    emit colorChanged(color());
    if (m_showing || !fIsActiveControl(scbRGB[index])) return;
    const std::int32_t before = picColor->BackColor();
    const std::int32_t c = color();
    picColor->SetBackColor(c);
    m_showing = true;
    showCodes();
    m_showing = false;
    emit colorEdited(c, before, Edit::Channel);
}

void ColorEditor::txtColorHex_Change() {
    if (m_showing || !fIsActiveControl(txtColorHex)) return;
    // A text that does not fit six single-width characters changes nothing but the VB box.
    if (const std::optional<std::int32_t> c = colorcodes::ReadHtmlCode(txtColorHex->text())) {
        const std::int32_t before = picColor->BackColor();
        picColor->SetBackColor(*c);
        m_showing = true;
        sSetRGBScroll(*c);
        m_showing = false;
        emit colorEdited(*c, before, Edit::Typed);
    }
    txtColorVb->setText(fGetVbCode());
    basHueloom::sSelectAllText(platform::hwndOf(txtColorVb));
}

void ColorEditor::lblRGB_Click(int index) {
    const std::int32_t before = picColor->BackColor();
    m_showing = true;
    for (int j = 0; j < 3; ++j)
        scbRGB[j]->setValue(j == index ? 255 : 0);
    const std::int32_t c = color();
    picColor->SetBackColor(c);
    showCodes();
    m_showing = false;
    emit colorEdited(c, before, Edit::Picked);
}

void ColorEditor::lblCodeName_DblClick(int index) {
    platform::Label* label = lblCodeName[index];
    label->SetForeColor(kBlueText);
    label->repaint();
    const QString text = index == 0 ? txtColorHex->text() : txtColorVb->text();
    platform::Clipboard::Clear();
    platform::Clipboard::SetText(text);
    platform::Sleep(200);
    label->ResetForeColor();
}

void ColorEditor::takeSwatchDrop(std::int32_t color) {
    const std::int32_t before = picColor->BackColor();
    showColor(color);
    emit colorEdited(color, before, Edit::Picked);
}
