// The current-colour editor: scroll bars, the two codes, the swatch and the channel labels.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "common/basHueloom.h"
#include "eyedropper/ColorCapture.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

namespace {
constexpr std::int32_t kBlueText = 0xFF0000; // red 0, green 0, blue 255
}

QString frmHueloom::fGetHtmlCode() const {
    return colorcodes::HtmlCode(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
}

QString frmHueloom::fGetVbCode() const {
    return colorcodes::VbCode(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
}

void frmHueloom::sSetRGBScroll(std::int32_t vlngColor) {
    scbRGB[0]->setValue(vlngColor & 255);
    scbRGB[1]->setValue((vlngColor / 256) & 255);
    scbRGB[2]->setValue((vlngColor / 65536) & 255);
}

bool frmHueloom::fIsActiveControl(const QWidget* rctlControl) const {
    const QWidget* active = QApplication::activeWindow();
    if (!active || platform::hwndOf(active) != hWnd()) return false;
    const QWidget* focused = ActiveControl();
    if (!focused || !rctlControl) return false;
    return platform::hwndOf(focused) == platform::hwndOf(rctlControl);
}

void frmHueloom::sShowCodes() {
    txtColorHex->setText(fGetHtmlCode());
    basHueloom::sSelectAllText(platform::hwndOf(txtColorHex));
    txtColorVb->setText(fGetVbCode());
    basHueloom::sSelectAllText(platform::hwndOf(txtColorVb));
}

void frmHueloom::sApplyColor(std::int32_t vlngColor) {
    const auto step = sCellStep();
    picColor->SetBackColor(vlngColor);
    sSetRGBScroll(vlngColor);
    sSetCellColor(*flxColor, flxColor->Col(), flxColor->Row(), flxColor->ColSel(),
                  flxColor->RowSel(), QVariant(), vlngColor);
    sShowCodes();
    m_state.changed = true;
}

void frmHueloom::sColorCapture() {
    if (const std::optional<std::int32_t> picked = eyedropper::PickColor()) sApplyColor(*picked);
    // The capture took the activation away; the window takes it back.
    raise();
    activateWindow();
}

void frmHueloom::sShowChannelValue(int index) {
    const int value = scbRGB[index]->value();
    lblRGBValue[index]->setText(QString::number(value));
    lblRGBValue[index]->setToolTip(colorcodes::ChannelTip(value));
}

void frmHueloom::scbRGB_Change(int index) {
    const auto step = sCellStep();
    sShowChannelValue(index);
    if (!fIsActiveControl(scbRGB[index])) return;
    m_state.changed = true;
    if (m_state.busy) return;
    const std::int32_t c =
        colorcodes::ColorValue(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
    picColor->SetBackColor(c);
    sSetCellColor(*flxColor, flxColor->ColSel(), flxColor->RowSel(), QVariant(), QVariant(),
                  QVariant(), c);
    sShowCodes();
}

void frmHueloom::txtColorHex_Change() {
    const auto step = sCellStep(CellHistory::Join::Typing);
    if (!fIsActiveControl(txtColorHex)) return;
    // A text that does not fit six single-width characters changes nothing but the VB box.
    if (const std::optional<std::int32_t> c = colorcodes::ReadHtmlCode(txtColorHex->text())) {
        picColor->SetBackColor(*c);
        sSetRGBScroll(*c);
        sSetCellColor(*flxColor, flxColor->Col(), flxColor->Row(), flxColor->ColSel(),
                      flxColor->RowSel(), QVariant(), *c);
        m_state.changed = true;
    }
    txtColorVb->setText(fGetVbCode());
    basHueloom::sSelectAllText(platform::hwndOf(txtColorVb));
}

void frmHueloom::lblRGB_Click(int index) {
    const auto step = sCellStep();
    for (int j = 0; j < 3; ++j)
        scbRGB[j]->setValue(j == index ? 255 : 0);
    m_state.changed = true;
    const std::int32_t c =
        colorcodes::ColorValue(scbRGB[0]->value(), scbRGB[1]->value(), scbRGB[2]->value());
    picColor->SetBackColor(c);
    sSetCellColor(*flxColor, flxColor->ColSel(), flxColor->RowSel(), QVariant(), QVariant(),
                  QVariant(), c);
    sShowCodes();
}

void frmHueloom::lblCodeName_DblClick(int index) {
    platform::Label* label = lblCodeName[index];
    label->SetForeColor(kBlueText);
    label->repaint();
    const QString text = index == 0 ? txtColorHex->text() : txtColorVb->text();
    platform::Clipboard::Clear();
    platform::Clipboard::SetText(text);
    platform::Sleep(200);
    label->ResetForeColor();
}
