#pragma once

#include "palette/PaletteCells.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// Palettes in the formats other programs read: GIMP palettes (.gpl), Adobe Swatch Exchange (.ase)
// and CSS custom properties (.css). Everything here works on byte buffers; reading and writing the
// files, and showing what went wrong, is the caller's.
//
// Colours in the palette's file order.
namespace exchange {

enum class Format { Gpl, Ase, Css };

// The most colours a palette holds; a longer file gives its first ones.
inline constexpr int kMaxColors = palettecells::kCells;

struct Imported {
    palettecells::Colors colors; // 1 to kMaxColors
    int converted = 0;           // entries of another colour model read as their RGB equivalent
    int skipped = 0;             // entries of a colour model that has no RGB equivalent here
    int beyondLimit = 0;         // colours after the first kMaxColors
};

// Why a file cannot be read, as a sentence the user can act on.
struct ReadError {
    QString reason;
};

using ReadResult = std::variant<Imported, ReadError>;

ReadResult ReadGpl(const QByteArray& bytes);
ReadResult ReadAse(const QByteArray& bytes);

// paletteName goes where the format keeps one (the .gpl Name line, the .ase group); each colour is
// named with its code, #FF8000.
QByteArray WriteGpl(const palettecells::Colors& colors, const QString& paletteName);
QByteArray WriteAse(const palettecells::Colors& colors, const QString& paletteName);
QByteArray WriteCss(const palettecells::Colors& colors);

} // namespace exchange
