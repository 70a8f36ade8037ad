// The system colour dialog for the current colour (the swatch) and for a grid cell.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "palette/PaletteCells.h"
#include "platform/dialogs/CommonDialogs.h"

#include <array>

bool frmHueloom::fGetColorDialog(std::int32_t& rlngColor) {
    // Custom colours the user defines are not carried over to the next call.
    std::array<std::int32_t, 16> custColors;
    custColors.fill(colorcodes::kWhite);

    platform::CHOOSECOLORA record{};
    record.lStructSize = sizeof record;
    record.hwndOwner = hWnd();
    record.hInstance = 0;
    record.rgbResult = rlngColor;
    record.lpCustColors = custColors.data();
    record.Flags = platform::CC_RGBINIT | platform::CC_FULLOPEN;
    record.lCustData = 0;
    record.lpfnHook = 0;
    record.lpTemplateName = nullptr;
    const bool ok = platform::ChooseColorA(record) == 1;
    rlngColor = record.rgbResult;
    return ok;
}

void frmHueloom::picColor_DblClick() {
    const std::int32_t initial = fraColor->color();
    std::int32_t color = initial;
    const bool ok = fGetColorDialog(color);
    if (color == initial || !ok)
        return; // the colour that was already there is no change to the palette
    applyColor(color);
}

void frmHueloom::flxColor_DblClick() {
    const std::int32_t initial = m_palette->currentColor().value();
    std::int32_t color = initial;
    const bool ok = fGetColorDialog(color);
    if (color == initial || !ok) return;
    applyColor(color);
}
