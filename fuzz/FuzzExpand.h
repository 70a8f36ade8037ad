#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Inputs that stand for files far larger than the fuzzer makes by itself: an input that starts with
// the bytes 00 FF is a description, in which FF, a count of three bytes (most significant first), a
// length byte and that many bytes of pattern stand for the pattern repeated count times. With the
// length byte's high bit set, each 01 byte of the pattern is the repetition's number in decimal, so
// that repeated names differ ("a\x01" gives a0 a1 a2 ...). Any other input is taken as it is. The
// result is cut at cap bytes.
inline QByteArray ExpandRepeats(const uint8_t* data, size_t size, qsizetype cap) {
    if (size < 2 || data[0] != 0x00 || data[1] != 0xFF)
        return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray out;
    size_t i = 2;
    while (i < size && out.size() < cap) {
        if (data[i] != 0xFF || i + 5 > size) {
            out += char(data[i++]);
            continue;
        }
        const uint32_t count =
            uint32_t(data[i + 1]) << 16 | uint32_t(data[i + 2]) << 8 | data[i + 3];
        const bool numbered = (data[i + 4] & 0x80) != 0;
        const size_t length = std::min<size_t>(data[i + 4] & 0x7F, size - (i + 5));
        const QByteArray pattern(reinterpret_cast<const char*>(data + i + 5), qsizetype(length));
        i += 5 + length;
        if (pattern.isEmpty()) continue;
        if (!numbered) {
            const qsizetype room = (cap - out.size()) / pattern.size() + 1;
            out += pattern.repeated(std::min<qsizetype>(count, room));
            continue;
        }
        for (uint32_t n = 0; n < count && out.size() < cap; ++n) {
            const QByteArray number = QByteArray::number(n);
            for (char c : pattern)
                out += c == '\x01' ? number : QByteArray(1, c);
        }
    }
    out.truncate(cap);
    return out;
}
