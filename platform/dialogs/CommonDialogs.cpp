/*
 * Runs the file, colour, font and print dialogs for callers that pass Windows common dialog
 * records. The free functions at the end hand each record to the instance Seam returns, which is
 * QtCommonDialogs unless a Scope replaces it. The file, colour and font dialogs take their
 * settings from the record, run modally, and write the choice back only after acceptance,
 * returning 1. They return 0 for a cancel and for a failure alike, so the caller tells the two
 * apart with CommDlgExtendedError, which holds the code of the last dialog call. The print dialog
 * comes from a library loaded on demand.
 */
#include "platform/dialogs/CommonDialogs.h"

#include "platform/dialogs/FileDialogColumns.h"
#include "platform/dialogs/PrintDialogModule.h"
#include "platform/forms/App.h"
#include "platform/forms/Placement.h"

#include <QColor>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLibrary>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Copies text into a buffer of size bytes, NUL-terminated, cutting only between UTF-8 sequences.
void copyCut(char* buffer, std::uint32_t size, const QByteArray& text) {
    if (!buffer || size == 0) return;
    qsizetype n = std::min<qsizetype>(text.size(), qsizetype(size) - 1);
    // Steps back while the first byte left out is a UTF-8 continuation byte. Two 3-byte characters
    // in a buffer of 5 start with n = 4; byte 4 continues the second character, so n becomes 3 and
    // one whole character is kept.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.constData(), size_t(n));
    buffer[n] = '\0';
}

} // namespace

namespace dialogrecords {

// The description "Images" followed by the patterns "*.png;*.bmp" becomes "Images (*.png *.bmp)",
// the form QFileDialog expects. A null list gives no filters.
QStringList nameFilters(const char* filterList) {
    QStringList filters;
    if (!filterList) return filters;
    // Pairs of NUL-terminated texts; an empty text ends the list.
    const char* p = filterList;
    while (*p) {
        const QString description = QString::fromUtf8(p);
        p += std::strlen(p) + 1;
        QString patterns = QString::fromUtf8(p);
        // When the patterns are missing, p already stands on the NUL that ends the list and must
        // not step past it.
        if (*p) p += std::strlen(p) + 1;
        patterns.replace(u';', u' ');
        filters.append(description + QStringLiteral(" (") + patterns.simplified() + u')');
        if (patterns.isEmpty()) break;
    }
    return filters;
}

// "Images (*.png *.bmp)" gives "png". "All (*)" and "Archive (*.tar.gz)" give the record's
// default, since only a star, a dot and one plain extension match. Searching for the last brackets
// lets the description hold brackets of its own.
QString defaultSuffixFor(const QString& nameFilter, const QString& recordDefault) {
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    const qsizetype close = nameFilter.lastIndexOf(u')');
    if (open < 0 || close < open) return recordDefault;
    const QString first =
        nameFilter.mid(open + 1, close - open - 1).section(u' ', 0, 0, QString::SectionSkipEmpty);
    static const QRegularExpression plainExtension(QStringLiteral("^\\*\\.([A-Za-z0-9_]+)$"));
    const QRegularExpressionMatch match = plainExtension.match(first);
    return match.hasMatch() ? match.captured(1) : recordDefault;
}

QString initialFile(const OPENFILENAMEA& record) {
    if (!record.lpstrFile || record.nMaxFile == 0) return {};
    // The search stops at nMaxFile, so a buffer without a NUL is not read past its end.
    const char* end = static_cast<const char*>(std::memchr(record.lpstrFile, 0, record.nMaxFile));
    const qsizetype length = end ? end - record.lpstrFile : qsizetype(record.nMaxFile);
    QString name = QString::fromUtf8(record.lpstrFile, length);
    // A buffer padded with blanks yields just the name, and one of blanks alone counts as no name.
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

// Returns 0, or FNERR_BUFFERTOOSMALL when the path and its NUL do not fit. In that case no part of
// the path is stored; the first two bytes receive the size needed, capped at 0xFFFF.
std::uint32_t storeChosenFile(OPENFILENAMEA& record, const QString& path) {
    const QByteArray bytes = QDir::toNativeSeparators(path).toUtf8();
    if (!record.lpstrFile || bytes.size() + 1 > qsizetype(record.nMaxFile)) {
        if (record.lpstrFile && record.nMaxFile >= 2) {
            const std::uint16_t needed =
                std::uint16_t(std::min<qsizetype>(bytes.size() + 1, 0xFFFF));
            std::memcpy(record.lpstrFile, &needed, 2);
        }
        return FNERR_BUFFERTOOSMALL;
    }
    std::memcpy(record.lpstrFile, bytes.constData(), size_t(bytes.size()));
    record.lpstrFile[bytes.size()] = '\0';

    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    // Offsets count UTF-8 bytes, not characters. For "/home/a/pic.png" the path has 15 bytes and
    // the name 7, so the name starts at 8; the dot is at 3 in the name, so the extension starts at
    // 8 + 3 + 1 = 12.
    record.nFileOffset = std::uint16_t(bytes.size() - name.size());
    const qsizetype dot = name.lastIndexOf('.');
    // A dot in first place, as in ".profile", begins a hidden name and not an extension, so the
    // offset is 0.
    record.nFileExtension = dot > 0 ? std::uint16_t(record.nFileOffset + dot + 1) : 0;
    copyCut(record.lpstrFileTitle, record.nMaxFileTitle, name);
    return 0;
}

} // namespace dialogrecords

namespace {

// Red sits in the low byte: 0xFF8040 is red 64, green 128, blue 255. toColorValue is the inverse
// and drops any alpha.
QColor fromColorValue(std::int32_t value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
std::int32_t toColorValue(const QColor& c) {
    return c.red() + 256 * c.green() + 65536 * c.blue();
}

// The print dialogs' module: beside the program (the build, a copy run from its own folder), else
// where an installation keeps it, relative to the program or at the prefix it was built for.
printmodule::Entry printDialogEntry() {
    // Static, so a module once loaded serves the later calls without a search. After a failure the
    // next call searches again.
    static QLibrary module;
    if (module.isLoaded())
        return reinterpret_cast<printmodule::Entry>(module.resolve(printmodule::kEntry));
    const QString file = QLatin1String(printmodule::kFileName) + QStringLiteral(".so");
    QStringList errors;
    for (const QString& folder :
         {App::Path(), App::Path() + QStringLiteral("/../" HUELOOM_PRINT_MODULE_RELATIVE),
          QStringLiteral(HUELOOM_PRINT_MODULE_INSTALLED)}) {
        const QString path = QDir(folder).filePath(file);
        // A folder without the file is not recorded as an error, so the warning lists only modules
        // that were there but could not be used.
        if (!QFileInfo::exists(path)) continue;
        module.setFileName(path);
        if (const auto entry = reinterpret_cast<printmodule::Entry>(
                module.load() ? module.resolve(printmodule::kEntry) : nullptr))
            return entry;
        // The error text is taken before unload(), which may replace it.
        errors << module.errorString();
        // A module that loaded but lacks the entry must not stay loaded, or the next call would
        // take the shortcut at the top and not try the other folders.
        module.unload();
    }
    qWarning("hueloom: no print dialog: %s",
             qUtf8Printable(errors.isEmpty() ? file + QStringLiteral(" not found")
                                             : errors.join(QStringLiteral("; "))));
    return nullptr;
}

// The result is above 0 even without a screen, so chooseFont can divide by it.
double screenDpi() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

class QtCommonDialogs final : public CommonDialogs {
public:
    std::int32_t getOpenFileName(OPENFILENAMEA& record) override {
        return fileDialog(record, false);
    }
    std::int32_t getSaveFileName(OPENFILENAMEA& record) override {
        return fileDialog(record, true);
    }

    std::int32_t chooseColor(CHOOSECOLORA& record) override {
        m_error = 0;
        QColorDialog dialog(widgetOf(record.hwndOwner));
        // Qt keeps one set of custom colours for all its colour dialogs, so the caller's 16 are
        // loaded before the dialog runs and read back after it.
        if (record.lpCustColors)
            for (int i = 0; i < 16; ++i)
                QColorDialog::setCustomColor(i, fromColorValue(record.lpCustColors[i]));
        dialog.setCurrentColor(record.Flags & CC_RGBINIT ? fromColorValue(record.rgbResult)
                                                         : QColor(Qt::black));
        // On cancel the record stays as it was, custom colours included.
        if (dialog.exec() != QDialog::Accepted) return 0;
        record.rgbResult = toColorValue(dialog.selectedColor());
        if (record.lpCustColors)
            for (int i = 0; i < 16; ++i)
                record.lpCustColors[i] = toColorValue(QColorDialog::customColor(i));
        return 1;
    }

    std::int32_t chooseFont(CHOOSEFONTA& record) override {
        m_error = 0;
        if (!record.lpLogFont) {
            m_error = CDERR_INITIALIZATION;
            return 0;
        }
        LOGFONTA& lf = *record.lpLogFont;
        QFont initial;
        if (record.Flags & CF_INITTOLOGFONTSTRUCT) {
            // The name may fill the whole array without a NUL, so its length is bounded by
            // LF_FACESIZE.
            const QString face =
                QString::fromUtf8(lf.lfFaceName, qsizetype(strnlen(lf.lfFaceName, LF_FACESIZE)));
            if (!face.isEmpty()) initial.setFamily(face);
            // The height is in pixels and its sign is ignored here: -16 at 96 dpi is 16 * 72 / 96
            // = 12 points. A height of 0 leaves the size open.
            if (lf.lfHeight != 0) initial.setPointSizeF(std::abs(lf.lfHeight) * 72.0 / screenDpi());
            // QFont accepts weights from 1 to 1000; 0 leaves the default weight.
            if (lf.lfWeight > 0)
                initial.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight), 1, 1000)));
            initial.setItalic(lf.lfItalic != 0);
            initial.setUnderline(lf.lfUnderline != 0);
            initial.setStrikeOut(lf.lfStrikeOut != 0);
        }
        // A size given in tenths stands in when the logical font carries none.
        if (!(record.Flags & CF_INITTOLOGFONTSTRUCT && lf.lfHeight != 0) && record.iPointSize > 0)
            initial.setPointSizeF(record.iPointSize / 10.0);

        QFontDialog dialog(initial, widgetOf(record.hwndOwner));
        if (dialog.exec() != QDialog::Accepted) return 0;
        const QFont font = dialog.selectedFont();
        // A font sized in pixels reports a point size of -1, so its size is worked out from the
        // pixels.
        const double points =
            font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / screenDpi();
        // A negative height means the height of the characters without internal leading. 12 points
        // at 96 dpi gives -16, which the code above reads back as 12 points.
        lf.lfHeight = -std::int32_t(std::lround(points * screenDpi() / 72.0));
        lf.lfWidth = 0;
        lf.lfWeight = font.weight();
        lf.lfItalic = font.italic() ? 1 : 0;
        lf.lfUnderline = font.underline() ? 1 : 0;
        lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
        // The array is cleared first so that nothing of a longer old name remains behind the new
        // one.
        std::memset(lf.lfFaceName, 0, LF_FACESIZE);
        copyCut(lf.lfFaceName, LF_FACESIZE, font.family().toUtf8());
        // Tenths of a point: 12 points are stored as 120.
        record.iPointSize = std::int32_t(std::lround(points * 10.0));
        // The bold test begins at weight 700, so a semi-bold font of 600 takes the other value.
        record.nFontType = std::uint16_t((font.weight() >= QFont::Bold ? 0x100 : 0x400) |
                                         (font.italic() ? 0x200 : 0) | 0x2000);
        return 1;
    }

    std::int32_t printDlg(PRINTDLGA& record) override {
        m_error = 0;
        const printmodule::Entry show = printDialogEntry();
        if (!show) {
            m_error = CDERR_DIALOGFAILURE;
            return 0;
        }
        // The module's answer is passed on unchanged, and m_error stays 0 whatever it is.
        return show(&record, widgetOf(record.hwndOwner));
    }

    std::uint32_t extendedError() override { return m_error; }

private:
    std::int32_t fileDialog(OPENFILENAMEA& record, bool save) {
        m_error = 0;
        // The buffer both supplies the first name and receives the chosen path, so without one the
        // dialog is not shown.
        if (!record.lpstrFile || record.nMaxFile == 0) {
            m_error = CDERR_INITIALIZATION;
            return 0;
        }
        QFileDialog dialog(widgetOf(record.hwndOwner));
        ShowFileListInProgramLocale(dialog);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file; otherwise a name
        // not yet on disk can be accepted.
        dialog.setFileMode(!save && (record.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                       : QFileDialog::AnyFile);
        // The callers check for the file themselves and ask before replacing it.
        QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
        if (!(record.Flags & OFN_OVERWRITEPROMPT)) options |= QFileDialog::DontConfirmOverwrite;
        dialog.setOptions(options);
        dialog.setWindowTitle(
            record.lpstrTitle && *record.lpstrTitle
                ? QString::fromUtf8(record.lpstrTitle)
                : (save ? QCoreApplication::translate("CommonDialogs", "名前を付けて保存")
                        : QCoreApplication::translate("CommonDialogs", "ファイルを開く")));

        const QStringList filters = dialogrecords::nameFilters(record.lpstrFilter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            const std::uint32_t index = record.nFilterIndex;
            // The record counts filters from 1: an index of 2 selects filters[1]. An index of 0 or
            // one past the end falls back to the first filter.
            dialog.selectNameFilter(filters.value(
                index >= 1 && index <= std::uint32_t(filters.size()) ? index - 1 : 0));
        }
        // A default extension follows the chosen file type, so that the name the dialog checks for
        // overwriting is the name that will be written.
        if (record.lpstrDefExt && *record.lpstrDefExt) {
            const QString recordDefault = QString::fromUtf8(record.lpstrDefExt);
            // Must come after the filter is selected, since the suffix is taken from the selected
            // filter.
            dialog.setDefaultSuffix(
                dialogrecords::defaultSuffixFor(dialog.selectedNameFilter(), recordDefault));
            // Picking another file type in the open dialog changes the suffix too. The record's
            // default is captured by value, as the fallback for types without a plain extension.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog, recordDefault](const QString& filter) {
                                 dialog.setDefaultSuffix(
                                     dialogrecords::defaultSuffixFor(filter, recordDefault));
                             });
        }

        const QString initial = dialogrecords::initialFile(record);
        const QFileInfo initialInfo(initial);
        // The record's own folder wins over the folder of the initial name. QFileInfo gives "." as
        // the path of a bare name, which then leaves the dialog's folder alone.
        if (record.lpstrInitialDir && *record.lpstrInitialDir)
            dialog.setDirectory(QString::fromUtf8(record.lpstrInitialDir));
        else if (!initial.isEmpty() && initialInfo.path() != QStringLiteral("."))
            dialog.setDirectory(initialInfo.absolutePath());
        if (!initial.isEmpty()) dialog.selectFile(initialInfo.fileName());

        // Over the program's window and inside its screen, whatever the screen's scale.
        OpenOverOwner(&dialog, dialog.parentWidget(), FitFileDialogColumns(dialog));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
        // A path too long for the buffer makes the call return 0 although the user accepted; the
        // error code is what sets this apart from a cancel.
        m_error = dialogrecords::storeChosenFile(record, dialog.selectedFiles().constFirst());
        return m_error == 0 ? 1 : 0;
    }

    // Each dialog call sets this to 0 before anything else, so a cancel leaves 0 and no older
    // error shows through.
    std::uint32_t m_error = 0;
};

} // namespace

// Seam only declares this function, so the interface's real implementation is supplied here, built
// on first use and shared from then on.
template <> CommonDialogs& Seam<CommonDialogs>::defaultInstance() {
    static QtCommonDialogs real;
    return real;
}

// The instance is looked up on each call and not kept, so a replacement takes effect as soon as
// its Scope begins and ends with it.
std::int32_t GetOpenFileNameA(OPENFILENAMEA& record) {
    return Seam<CommonDialogs>::get().getOpenFileName(record);
}
std::int32_t GetSaveFileNameA(OPENFILENAMEA& record) {
    return Seam<CommonDialogs>::get().getSaveFileName(record);
}
std::int32_t ChooseColorA(CHOOSECOLORA& record) {
    return Seam<CommonDialogs>::get().chooseColor(record);
}
std::int32_t ChooseFontA(CHOOSEFONTA& record) {
    return Seam<CommonDialogs>::get().chooseFont(record);
}
std::int32_t PrintDlgA(PRINTDLGA& record) {
    return Seam<CommonDialogs>::get().printDlg(record);
}
std::uint32_t CommDlgExtendedError() {
    return Seam<CommonDialogs>::get().extendedError();
}

} // namespace platform
