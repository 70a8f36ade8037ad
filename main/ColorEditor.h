#pragma once

#include "platform/base/PaintColor.h"

#include <QFrame>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace platform {
class Label;
class PictureBox;
} // namespace platform

// The current-colour editor, a child of the main window: the three channel scroll bars with their
// labels and values, the HTML and VB codes with their labels, and the swatch. It shows a colour it
// is given without a word and tells of each colour the user makes; painting the cells and keeping
// the undo steps is the window's.
class ColorEditor final : public QFrame {
    Q_OBJECT

public:
    // How the user made the colour: with a channel's scroll bar, by typing a code (codes typed one
    // after another join into one undo step), or otherwise (a channel label, a drop on the swatch).
    enum class Edit { Channel, Typed, Picked };

    explicit ColorEditor(QWidget* parent);

    // Shows the colour on the swatch, the scroll bars and the codes; tells nobody of an edit.
    void showColor(std::int32_t color);
    std::int32_t color() const; // the scroll bars' colour
    // The frame's width in twips as the window's layout gives it; the scroll bars and their values
    // take what the frame gains or loses.
    void fitWidth(double twips);
    // The controls come in the tab order after previous: the two codes, then the three channels.
    void followInTabOrder(QWidget* previous);
    // The code boxes hear their keys through filter first.
    void filterCodeBoxKeys(QObject* filter);
    void setPaintColor(const platform::PaintColor& paint);

signals:
    // The user made color (a channel, a typed code, a channel label, a drop on the swatch); before
    // is the colour the editor showed until then.
    void colorEdited(std::int32_t color, std::int32_t before, ColorEditor::Edit how);
    // Each change of a channel, whoever made it.
    void colorChanged(std::int32_t color);
    void swatchDoubleClicked();
    // The HTML box lost the focus: the next typed code is a new step.
    void typingEnded();

private:
    friend class MainWindowProbe; // tests reach the controls through the window's probe

    void createControls();
    void connectHandlers();
    void nameForAccessibility();

    // --- the handlers of the controls ---
    QString fGetHtmlCode() const;
    QString fGetVbCode() const;
    void sSetRGBScroll(std::int32_t vlngColor);
    bool fIsActiveControl(const QWidget* rctlControl) const;
    void scbRGB_Change(int index);
    void showChannelValue(int index); // the value label and its tip, from the scroll bar
    void txtColorHex_Change();
    void lblRGB_Click(int index);
    void lblCodeName_DblClick(int index);
    void takeSwatchDrop(std::int32_t color);
    void showCodes(); // showing the codes

    // While the editor shows a colour it was given, its own change handlers tell of no edit.
    bool m_showing = false;

    // --- controls, children of the editor ---
    std::array<platform::Label*, 2> lblCodeName{};
    QLineEdit* txtColorHex = nullptr;
    QLineEdit* txtColorVb = nullptr;
    platform::PictureBox* picColor = nullptr;
    std::array<platform::Label*, 3> lblRGB{};
    std::array<QScrollBar*, 3> scbRGB{};
    std::array<QLabel*, 3> lblRGBValue{};
};
