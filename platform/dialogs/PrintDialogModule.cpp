// The print dialogs, built as the module that the common dialogs load on first use; the only code
// that links Qt's print support.
#include "platform/dialogs/PrintDialogModule.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <type_traits>

using platform::PRINTDLGA;

// Turns the record's flags and ranges into dialog settings, runs the dialog modally, and copies
// the answer back only once it is accepted. Page set-up and the default-printer request return
// early and leave the record untouched. The printer lives only for the call, so the caller gets no
// device from it.
extern "C" __attribute__((visibility("default"))) std::int32_t
hueloom_print_dialog(PRINTDLGA* recordPointer, QWidget* owner) {
    // The entry is looked up by name at run time, so only this check ties its signature to the
    // type callers use.
    static_assert(std::is_same_v<decltype(&hueloom_print_dialog), platform::printmodule::Entry>);
    using namespace platform;
    PRINTDLGA& record = *recordPointer;
    QPrinter printer;
    if (record.Flags & PD_RETURNDEFAULT) return 1;
    if (record.Flags & PD_PRINTSETUP) {
        QPageSetupDialog setup(&printer, owner);
        return setup.exec() == QDialog::Accepted ? 1 : 0;
    }
    QPrintDialog dialog(&printer, owner);
    QAbstractPrintDialog::PrintDialogOptions options =
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (!(record.Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)))
        options |= QAbstractPrintDialog::PrintToFile;
    if (!(record.Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(record.Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    dialog.setOptions(options);
    // Unordered or non-positive limits are skipped; a minimum of 0 with a maximum of 5 becomes 1
    // to 5.
    if (record.nMinPage <= record.nMaxPage && record.nMaxPage > 0)
        dialog.setMinMax(std::max<int>(1, record.nMinPage), record.nMaxPage);
    if (record.nFromPage > 0 && record.nToPage >= record.nFromPage)
        dialog.setFromTo(record.nFromPage, record.nToPage);
    // Page numbers win when both flags are set.
    if (record.Flags & PD_PAGENUMS)
        dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    else if (record.Flags & PD_SELECTION)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    printer.setCopyCount(std::max<int>(1, record.nCopies));
    if (dialog.exec() != QDialog::Accepted) return 0;

    // Both flags left clear mean all pages.
    record.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        record.Flags |= PD_PAGENUMS;
        // Clamped before narrowing: page 40000 is stored as 32767, not wrapped to -25536.
        record.nFromPage = std::int16_t(std::clamp(dialog.fromPage(), 0, 0x7FFF));
        record.nToPage = std::int16_t(std::clamp(dialog.toPage(), 0, 0x7FFF));
    } else if (dialog.printRange() == QAbstractPrintDialog::Selection) {
        record.Flags |= PD_SELECTION;
    }
    record.nCopies = std::int16_t(std::clamp(printer.copyCount(), 1, 0x7FFF));
    return 1;
}
