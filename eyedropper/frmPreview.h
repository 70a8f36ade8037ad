#pragma once

#include "platform/forms/Form.h"

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

class CapturePicture;
class QLabel;
namespace platform {
class PictureBox;
}

// A line control inside a picture box, in the box's pixels.
struct PreviewLine {
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    int BorderWidth = 2;
};

// The pixels a line covers, its width centred on it and its ends carried out by half the width.
QRect LinePixels(const PreviewLine& line);

// The magnifier's view: keeps what was drawn into it (where the image does not reach, the old
// cells stay) and shows the red square over it.
class PreviewView : public QWidget {
    Q_OBJECT

public:
    PreviewView(const std::array<PreviewLine, 4>& lines, QWidget* parent);
    // Enlarges the picture pixels around centre into cells of zoom x zoom: the centre's cell at
    // origin, the others around it, as far as the view and the picture reach.
    void DrawCells(const QImage& picture, QPoint centre, int zoom, QPoint origin);
    // What was drawn so far, without the square.
    const QImage& Drawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void ensureBuffer();
    const std::array<PreviewLine, 4>& m_lines;
    QImage m_drawn;
};

// Where the magnifier goes for a pointer at (x, y), in pixels: centred in the half of the screen
// across and the half down that the pointer is not in.
QPoint PreviewPlace(double x, double y, int screenWidth, int screenHeight, double windowWidth,
                    double windowHeight);

// The magnifier: an enlarged view around the pointer with the pointer's coordinates and the colour
// under it, placed in the quarter of the screen opposite the pointer.
class frmPreview : public platform::Form {
    Q_OBJECT

public:
    explicit frmPreview(QWidget* parent = nullptr);

    // The colour of the device pixel under the crosshair at the last movement over a readable
    // one: the picked colour; nothing before any.
    std::optional<std::int32_t> sample() const { return m_sample; }

    PreviewView* picPreview = nullptr;
    std::array<PreviewLine, 4> linSelect;
    QLabel* lblTitlePosX = nullptr;
    QLabel* lblPosX = nullptr;
    QLabel* lblTitlePosY = nullptr;
    QLabel* lblPosY = nullptr;
    std::array<QLabel*, 2> lblTitleCode{};
    std::array<QLabel*, 2> lblColorCode{};

    std::int32_t mlngZoom = 0;

    // The pointer is over the device pixel vptPixel of the picture (its own pixels, from its
    // top-left corner): enlarge around it, show its desktop coordinates and colour, and move to
    // the quarter of the picture's screen opposite it.
    void MovePos(CapturePicture& rpicPicture, QPoint vptPixel);
    // No pointer position is known yet: no coordinates and no codes are shown.
    void ShowNoPosition();

    // The colour as the labels show it: "#FF8000", and the VB literal with doubled ampersands.
    static QString fGetHtmlCaption(std::int32_t vlngColor);
    static QString fGetVbCaption(std::int32_t vlngColor);

protected:
    void Form_Load() override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // x, y and the screen's size in the screen's logical pixels.
    void sSetPreviewPos(double x, double y, QSize screen);
    void setCaption(QLabel* label, const QString& text);
    QSizeF m_outer; // twips, set at load
    std::optional<std::int32_t> m_sample;
};
