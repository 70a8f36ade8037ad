#pragma once

#include "palette/PaletteCells.h"
#include "platform/base/FileError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// Palettes in the formats other programs read: GIMP palettes (.gpl), Adobe Swatch Exchange (.ase)
// and CSS custom properties (.css). Everything here works on byte buffers; reading and writing the
// files, and telling what went wrong, is the caller's.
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

// Why a file cannot be read as a palette, and where; the window says it in words.
struct ReadError {
    enum class Reason {
        File,            // the file itself could not be read: see file
        Empty,           // no line at all
        NoColors,        // a palette without a colour
        NotGpl,          // the first line is not "GIMP Palette"
        NotAColor,       // line cannot be read as a colour
        ValueOutOfRange, // a value of line is beyond 0 to 255
        NotAse,          // the file does not start with "ASEF"
        HeaderCut,       // the file ends inside its header
        Version,         // a version (major.minor) this does not read
        BlockCut,        // the file ends inside block, of blocks
        BlockBroken,     // block, from byte (counted from 1), is broken
    };
    Reason reason = Reason::File;
    int line = 0;
    int major = 0, minor = 0;
    std::uint32_t block = 0, blocks = 0;
    qint64 byte = 0;
    platform::FileError file;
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
