/*
 * Runs the system's open, save, colour, font and print dialogs from the object's properties. Each
 * run clears m_apiReturn and m_extendedError, copies properties into a system record, calls the
 * dialog and takes the user's choices back only when the result is 1. Zero counts as cancelled:
 * the file dialogs then clear the file name, and the colour and print dialogs throw if
 * m_cancelError is set. Other results store the extended error code. Exceptions raised while a
 * dialog is prepared or shown are swallowed, so callers have to look at the result fields.
 */
#include "commondialog/clsCommonDialog.h"

#include "platform/base/Rounding.h"
#include "platform/base/VbError.h"
#include "platform/dialogs/CommonDialogs.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>

using namespace platform;

namespace {

constexpr std::int32_t kCancelPressed = -2147220610; // 0x8004037E
constexpr std::int32_t kPrinterCancel = 2001;
constexpr std::uint32_t kTitleBufferSize = 256; // a file name on this system has at most 255 bytes

// The filter list as the file dialogs read it: every "|" a NUL, and one NUL appended, so that the
// string's own terminator closes the list with two.
QByteArray fGetApiFilter(const QString& vstrFilter) {
    // Replacing single bytes is sound in UTF-8, where no part of a longer character equals the
    // bar. Text|*.txt becomes two strings, each closed by a NUL.
    QByteArray list = vstrFilter.toUtf8();
    list.replace('|', '\0');
    list.append('\0');
    return list;
}

QString fTrimNull(const char* text, std::size_t size) {
    // The search stops at size, so a buffer filled to the end without a NUL is taken whole.
    const void* nul = std::memchr(text, 0, size);
    return QString::fromUtf8(text, nul ? static_cast<const char*>(nul) - text : qsizetype(size));
}

QString fByteToString(const char* bytes, std::size_t size) {
    return fTrimNull(bytes, size);
}

// A text property for the system: a property never set is no string at all.
class SystemText {
public:
    // The object owns the converted bytes, so the pointer from get is good only while it lives;
    // keep it in a named variable until the system call has returned.
    explicit SystemText(const QString& text) : m_null(text.isNull()), m_bytes(text.toUtf8()) {}
    const char* get() const { return m_null ? nullptr : m_bytes.constData(); }

private:
    bool m_null;
    QByteArray m_bytes;
};

bool fitsInt16(std::int32_t v) {
    return v >= std::numeric_limits<std::int16_t>::min() &&
           v <= std::numeric_limits<std::int16_t>::max();
}

// The logical font block: one byte more than the system reads in the face name.
struct FontBlock {
    LOGFONTA font;
    char spare;
};

} // namespace

void clsCommonDialog::ShowOpen() {
    sShowFileDialog(1);
}

void clsCommonDialog::ShowSave() {
    sShowFileDialog(2);
}

// Mode 1 opens and mode 2 saves; for another mode no dialog appears and the result stays 0.
void clsCommonDialog::sShowFileDialog(int vintMode) {
    try {
        m_apiReturn = 0;
        m_extendedError = 0;
        const std::int32_t size = m_maxFileSize > 0 ? m_maxFileSize : 255;

        QString buffer = m_fileName;
        // Padding makes the buffer at least as long as the size reported in nMaxFile. With the
        // default 255, a.txt gets 249 blanks, and the NUL appended below makes 255 bytes.
        // Characters that take several bytes only make it longer.
        if (buffer.size() < size - 1) buffer += QString(size - 1 - buffer.size(), u' ');
        QByteArray file = buffer.toUtf8();
        file.append('\0');
        std::array<char, kTitleBufferSize> title{};
        const QByteArray filter = fGetApiFilter(m_filter);
        // The record holds bare pointers into these objects and the arrays above, so they have to
        // outlive the dialog call.
        const SystemText initDir(m_initDir), dialogTitle(m_dialogTitle), defaultExt(m_defaultExt);

        OPENFILENAMEA record{};
        record.lStructSize = sizeof(OPENFILENAMEA);
        record.hwndOwner = m_hwndOwner;
        record.lpstrFilter = filter.constData();
        record.nFilterIndex = std::uint32_t(std::int32_t(m_filterIndex));
        record.lpstrFile = file.data();
        record.nMaxFile = std::uint32_t(size);
        record.lpstrFileTitle = title.data();
        record.nMaxFileTitle = kTitleBufferSize;
        record.lpstrInitialDir = initDir.get();
        record.lpstrTitle = dialogTitle.get();
        record.Flags = std::uint32_t(m_flags);
        record.lpstrDefExt = defaultExt.get();

        std::int32_t result;
        if (vintMode == 1)
            result = GetOpenFileNameA(record);
        else if (vintMode == 2)
            result = GetSaveFileNameA(record);
        else
            return;
        m_apiReturn = result;

        if (result == 0) {
            m_fileName.clear();
        } else if (result == 1) {
            m_fileName = fTrimNull(file.constData(), std::size_t(file.size()));
            m_fileTitle = fTrimNull(title.data(), title.size());
        } else {
            m_extendedError = std::int32_t(CommDlgExtendedError());
        }
    } catch (...) {
        // quiet failure: the properties set so far stay
    }
}

void clsCommonDialog::ShowColor() {
    // Only noted inside the try and acted on after it, since the catch-all there would swallow the
    // cancel error too.
    bool cancelled = false;
    try {
        m_apiReturn = 0;
        m_extendedError = 0;
        m_action = 3;
        // The user's custom colours live only as long as the dialog.
        auto customColors = std::make_unique<std::array<std::int32_t, 16>>();
        // All sixteen custom colours start out white.
        customColors->fill(0x00FFFFFF);

        CHOOSECOLORA record{};
        record.lStructSize = sizeof(CHOOSECOLORA);
        record.hwndOwner = m_hwndOwner;
        record.rgbResult = m_color;
        record.lpCustColors = customColors->data();
        record.Flags = std::uint32_t(m_flags);

        const std::int32_t result = ChooseColorA(record);
        m_apiReturn = result;
        if (result == 1)
            m_color = record.rgbResult;
        else if (result != 0)
            m_extendedError = std::int32_t(CommDlgExtendedError());
        else
            cancelled = true;
    } catch (...) {
        return;
    }
    if (cancelled && m_cancelError) throw VbError(kCancelPressed, QStringLiteral("Cancel Pressed"));
}

void clsCommonDialog::ShowFont() {
    try {
        m_apiReturn = 0;
        m_extendedError = 0;
        m_action = 4;
        auto block = std::make_unique<FontBlock>();
        // With everything zeroed, only the styles that are set need writing.
        std::memset(block.get(), 0, sizeof(FontBlock));
        if (m_fontBold) block->font.lfWeight = 700;
        if (m_fontItalic) block->font.lfItalic = 1;
        if (m_fontUnderline) block->font.lfUnderline = 1;
        if (m_fontStrikethru) block->font.lfStrikeOut = 1;

        // Computed in 64 bits so that the range check sees the true product. A size that does not
        // fit ends the call without a dialog, leaving the result 0.
        const std::int64_t tenths = std::int64_t(m_fontSize) * 10;
        if (tenths < std::numeric_limits<std::int32_t>::min() ||
            tenths > std::numeric_limits<std::int32_t>::max())
            return;

        CHOOSEFONTA record{};
        record.lStructSize = sizeof(CHOOSEFONTA);
        record.hwndOwner = m_hwndOwner;
        record.lpLogFont = &block->font;
        // The record counts in tenths of a point: 12 goes in as 120, and the way back divides by
        // 10 and rounds to a whole size.
        record.iPointSize = std::int32_t(tenths);
        record.Flags = std::uint32_t(m_flags);

        const std::int32_t result = ChooseFontA(record);
        m_apiReturn = result;
        if (result == 1) {
            const LOGFONTA& font = block->font;
            // Weights above 700 count as bold as well, though the dialog is given exactly 700.
            m_fontBold = font.lfWeight >= 700;
            m_fontItalic = font.lfItalic == 1;
            m_fontUnderline = font.lfUnderline == 1;
            m_fontStrikethru = font.lfStrikeOut == 1;
            m_fontName = fByteToString(font.lfFaceName, LF_FACESIZE + 1); // the spare byte too
            m_fontSize = CLng(record.iPointSize / 10.0);
        } else if (result != 0) {
            m_extendedError = std::int32_t(CommDlgExtendedError());
        }
    } catch (...) {
    }
}

void clsCommonDialog::ShowPrinter() {
    bool cancelled = false;
    try {
        m_apiReturn = 0;
        m_extendedError = 0;
        m_action = 5;
        // The record's page and copy fields are filled through 16-bit casts, which would change
        // larger numbers silently. One value out of range, such as a last page of 40000, ends the
        // call with result 0 and no cancel error.
        if (!fitsInt16(m_fromPage) || !fitsInt16(m_toPage) || !fitsInt16(m_min) ||
            !fitsInt16(m_max) || !fitsInt16(m_copies))
            return;

        PRINTDLGA record{};
        record.lStructSize = sizeof(PRINTDLGA);
        record.hDC = m_hDC;
        record.Flags = std::uint32_t(m_flags);
        record.nFromPage = std::int16_t(m_fromPage);
        record.nToPage = std::int16_t(m_toPage);
        record.nMinPage = std::int16_t(m_min);
        record.nMaxPage = std::int16_t(m_max);
        record.nCopies = std::int16_t(m_copies);
        record.hwndOwner = m_hwndOwner;

        const std::int32_t result = PrintDlgA(record);
        m_apiReturn = result;
        if (result == 1) {
            // The dialog may have changed these fields, so the properties follow them after a
            // confirmed run only.
            m_fromPage = record.nFromPage;
            m_toPage = record.nToPage;
            m_min = record.nMinPage;
            m_max = record.nMaxPage;
            m_copies = record.nCopies;
        } else if (result != 0) {
            m_extendedError = std::int32_t(CommDlgExtendedError());
        } else {
            cancelled = true;
        }
    } catch (...) {
        return;
    }
    // Thrown outside the try for the same reason as in ShowColor, but with its own number and an
    // empty description.
    if (cancelled && m_cancelError) throw VbError(kPrinterCancel, QString());
}
