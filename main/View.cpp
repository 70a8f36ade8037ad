// The View menu: the contrast window and the colour-vision simulation, and their settings.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "common/ColorVision.h"
#include "contrast/frmContrast.h"
#include "platform/base/Rounding.h"
#include "platform/files/Profile.h"
#include "platform/forms/App.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>

using colorvision::Vision;

namespace {

// Shared by loadViewSettings and saveViewSettings: a value is found again only while both use the
// same section and key names.
const QString kViewSection = QStringLiteral("View");

// How the settings file names each vision, in the menu's order.
const std::array<QString, colorvision::kVisionCount> kVisionKeys{
    QStringLiteral("Normal"), QStringLiteral("Protan"), QStringLiteral("Deutan"),
    QStringLiteral("Tritan"), QStringLiteral("Achromat")};

} // namespace

// Makes the contrast window on the first call and returns the same one afterwards. Until then the
// setters below only keep their values in the members, and this is where the new window catches up
// with them.
frmContrast& frmHueloom::contrastWindow() {
    if (!m_contrast) {
        m_contrast = new frmContrast(this);
        m_contrast->SetReference(m_contrastReference);
        m_contrast->SetCurrent(fraColor->color());
        m_contrast->SetVision(m_vision);
        connect(fraColor, &ColorEditor::colorChanged, m_contrast, &frmContrast::SetCurrent);
        connect(m_contrast, &frmContrast::ReferenceChanged, this,
                [this](std::int32_t color) { m_contrastReference = color; });
        // The exchange makes the old reference current, as any colour given to the editor.
        connect(m_contrast, &frmContrast::CurrentWanted, this, &frmHueloom::applyColor);
    }
    return *m_contrast;
}

// With no stored place, Open gets an empty optional rather than a made-up position.
void frmHueloom::openContrastWindow() {
    std::optional<QPoint> place;
    if (m_contrastPlace)
        place = QPoint(platform::twipsToPixelsX(m_contrastPlace->x()),
                       platform::twipsToPixelsY(m_contrastPlace->y()));
    contrastWindow().Open(place);
}

void frmHueloom::setContrastReference(std::int32_t color) {
    m_contrastReference = color;
    if (m_contrast) m_contrast->SetReference(color);
}

// m_vision is set first because showSimulation and visionCaption read it. The enum's value is also
// the index of the entry in the View menu, so the two orders must agree.
void frmHueloom::setVision(Vision vision) {
    m_vision = vision;
    mnuVision(static_cast<int>(vision))->setChecked(true);
    if (m_contrast) m_contrast->SetVision(vision);
    showSimulation(true);
    updateCaption();
}

void frmHueloom::showSimulation(bool shown) {
    platform::PaintColor paint;
    // For normal vision, or with shown false, paint stays empty, and setting it replaces an
    // earlier simulation. The vision is captured by value, so the function does not read the
    // window's member later.
    if (shown && m_vision != Vision::Normal)
        paint = [vision = m_vision](std::int32_t color) {
            return colorvision::Simulate(vision, color);
        };
    flxColor->SetPaintColor(paint);
    fraColor->setPaintColor(paint);
    if (m_contrast) m_contrast->SetSimulationShown(shown);
    // Now, not at the next turn of the event loop: before the screen is read, and while the frozen
    // pictures still cover the windows.
    flxColor->repaint();
    fraColor->repaint();
}

// The leading space matters: updateCaption appends this text straight to the file name.
QString frmHueloom::visionCaption() const {
    if (m_vision == Vision::Normal) return {};
    return tr(" [%1]").arg(colorvision::VisionName(m_vision));
}

void frmHueloom::loadViewSettings(const platform::ProfileFile& settings) {
    const QString vision =
        settings.GetString(kViewSection, QStringLiteral("Vision"), kVisionKeys[0]);
    // The position in kVisionKeys is the enum's value: "Tritan" is found at 3 and becomes Vision
    // 3. A name not in the list gives Normal.
    const auto* found = std::find(kVisionKeys.begin(), kVisionKeys.end(), vision);
    setVision(found == kVisionKeys.end() ? Vision::Normal
                                         : static_cast<Vision>(found - kVisionKeys.begin()));
    m_contrastReference =
        colorcodes::ReadHashCode(
            settings.GetString(kViewSection, QStringLiteral("ContrastReference"), QString()))
            .value_or(colorcodes::kWhite);
    // Both coordinates are read as text, so that a missing or malformed one can be told from a
    // stored 0. Unless both convert, no place is kept.
    const QString left =
        settings.GetString(kViewSection, QStringLiteral("ContrastLeft"), QString());
    const QString top = settings.GetString(kViewSection, QStringLiteral("ContrastTop"), QString());
    bool leftOk = false;
    bool topOk = false;
    const int x = left.toInt(&leftOk);
    const int y = top.toInt(&topOk);
    m_contrastPlace.reset();
    if (leftOk && topOk) m_contrastPlace = QPoint(x, y);
}

void frmHueloom::saveViewSettings(platform::ProfileFile& settings) const {
    settings.Write(kViewSection, QStringLiteral("Vision"),
                   kVisionKeys[static_cast<std::size_t>(m_vision)]);
    settings.Write(kViewSection, QStringLiteral("ContrastReference"),
                   colorcodes::HashCode(m_contrastReference));
    // The window's own place, if it reports one, wins over the one loaded at start-up. With
    // neither, the two keys are not written.
    std::optional<QPoint> place = m_contrastPlace;
    // Pixels go back to twips, the reverse of openContrastWindow: at 15 twips per pixel, 100 is
    // stored as 1500.
    if (const std::optional<QPoint> p = m_contrast ? m_contrast->Place() : std::nullopt)
        place = QPoint(platform::CLng(p->x() * platform::Screen::TwipsPerPixelX()),
                       platform::CLng(p->y() * platform::Screen::TwipsPerPixelY()));
    if (place) {
        settings.Write(kViewSection, QStringLiteral("ContrastLeft"), QString::number(place->x()));
        settings.Write(kViewSection, QStringLiteral("ContrastTop"), QString::number(place->y()));
    }
}
