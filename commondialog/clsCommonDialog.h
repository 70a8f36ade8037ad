/*
 * Keeps the inputs and the results of a dialog call as plain fields, so a caller works in three
 * steps: setters, a Show method, getters. The setters store what they are given without a check
 * and open nothing. The object is reusable, but the setters leave the other fields alone, so a
 * value set for one dialog is still there for the next unless it is overwritten. ShowHelp shows
 * the pattern: it clears the two result codes, records its action number, passes the stored fields
 * to the system and keeps what comes back.
 */
#pragma once

#include "platform/forms/WindowSystem.h"

#include <QString>
#include <cstdint>

// The system's common dialogs behind one object with plain properties: set what the wanted dialog
// reads, call its Show method, read the results back. A text never set is passed to the system as
// no string, so that the system's default applies.
class clsCommonDialog {
public:
    // The five getters from here to hDC() have no setter: a caller can read these values but not
    // prepare them. ShowHelp, for one, stores 6 here before it calls the system, so the number
    // tells that it was started, not that it succeeded.
    std::int16_t Action() const { return m_action; }
    // ShowHelp sets this to 0 first and then to what WinHelpA returns. A 0 afterwards can
    // therefore also mean that an exception ended the call early.
    std::int32_t APIReturn() const { return m_apiReturn; }
    std::int32_t ExtendedError() const { return m_extendedError; }
    QString FileTitle() const { return m_fileTitle; }
    std::int32_t hDC() const { return m_hDC; }

    bool CancelError() const { return m_cancelError; }
    void SetCancelError(bool v) { m_cancelError = v; }
    std::int32_t Color() const { return m_color; }
    void SetColor(std::int32_t v) { m_color = v; }
    std::int32_t Copies() const { return m_copies; }
    void SetCopies(std::int32_t v) { m_copies = v; }
    QString DefaultExt() const { return m_defaultExt; }
    void SetDefaultExt(const QString& v) { m_defaultExt = v; }
    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString& v) { m_dialogTitle = v; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& v) { m_fileName = v; }
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& v) { m_filter = v; }
    std::int16_t FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(std::int16_t v) { m_filterIndex = v; }
    std::int32_t flags() const { return m_flags; }
    void Setflags(std::int32_t v) { m_flags = v; }
    bool FontBold() const { return m_fontBold; }
    void SetFontBold(bool v) { m_fontBold = v; }
    bool FontItalic() const { return m_fontItalic; }
    void SetFontItalic(bool v) { m_fontItalic = v; }
    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& v) { m_fontName = v; }
    std::int32_t FontSize() const { return m_fontSize; }
    void SetFontSize(std::int32_t v) { m_fontSize = v; }
    bool FontStrikethru() const { return m_fontStrikethru; }
    void SetFontStrikethru(bool v) { m_fontStrikethru = v; }
    bool FontUnderline() const { return m_fontUnderline; }
    void SetFontUnderline(bool v) { m_fontUnderline = v; }
    std::int32_t FromPage() const { return m_fromPage; }
    void SetFromPage(std::int32_t v) { m_fromPage = v; }
    // ShowHelp converts this to unsigned, so a negative value wraps round: -1 reaches WinHelpA as
    // 4294967295.
    std::int32_t HelpCommand() const { return m_helpCommand; }
    void SetHelpCommand(std::int32_t v) { m_helpCommand = v; }
    QString HelpContext() const { return m_helpContext; }
    void SetHelpContext(const QString& v) { m_helpContext = v; }
    QString HelpFile() const { return m_helpFile; }
    // ShowHelp tests for a null QString, not an empty one. Passing QString() brings back the unset
    // state, while a non-null empty text is handed over as an empty string.
    void SetHelpFile(const QString& v) { m_helpFile = v; }
    QString HelpKey() const { return m_helpKey; }
    void SetHelpKey(const QString& v) { m_helpKey = v; }
    platform::HWND hwndOwner() const { return m_hwndOwner; }
    void SethwndOwner(platform::HWND v) { m_hwndOwner = v; }
    QString InitDir() const { return m_initDir; }
    void SetInitDir(const QString& v) { m_initDir = v; }
    std::int32_t Max() const { return m_max; }
    void SetMax(std::int32_t v) { m_max = v; }
    std::int32_t MaxFileSize() const { return m_maxFileSize; }
    void SetMaxFileSize(std::int32_t v) { m_maxFileSize = v; }
    std::int32_t Min() const { return m_min; }
    void SetMin(std::int32_t v) { m_min = v; }
    bool PrinterDefault() const { return m_printerDefault; }
    void SetPrinterDefault(bool v) { m_printerDefault = v; }
    std::int32_t ToPage() const { return m_toPage; }
    void SetToPage(std::int32_t v) { m_toPage = v; }

    // After a cancel FileName is empty; no error reaches the caller.
    void ShowOpen();
    void ShowSave();
    // Cancel with CancelError raises platform::VbError -2147220610 "Cancel Pressed".
    void ShowColor();
    // Cancel changes nothing and raises nothing.
    void ShowFont();
    // Cancel with CancelError raises platform::VbError 2001.
    void ShowPrinter();
    // Raises nothing, whatever CancelError says: each exception is caught inside. APIReturn and
    // ExtendedError are the places to look for the outcome.
    void ShowHelp();

private:
    void sShowFileDialog(int vintMode);

    // No constructor is written, so these initialisers define the state of a new object; a number
    // or bool added here without one would start with an indeterminate value.
    std::int16_t m_action = 0;
    std::int32_t m_apiReturn = 0;
    bool m_cancelError = false;
    std::int32_t m_color = 0;
    std::int32_t m_copies = 0;
    // A default-constructed QString is null, which is what marks a text as never set. Initialising
    // it with "" would lose that mark.
    QString m_defaultExt;
    QString m_dialogTitle;
    std::int32_t m_extendedError = 0;
    QString m_fileName;
    QString m_fileTitle;
    QString m_filter;
    std::int16_t m_filterIndex = 0;
    std::int32_t m_flags = 0;
    bool m_fontBold = false;
    bool m_fontItalic = false;
    QString m_fontName;
    std::int32_t m_fontSize = 0;
    bool m_fontStrikethru = false;
    bool m_fontUnderline = false;
    std::int32_t m_fromPage = 0;
    std::int32_t m_hDC = 0;
    std::int32_t m_helpCommand = 0;
    QString m_helpContext;
    QString m_helpFile;
    QString m_helpKey;
    platform::HWND m_hwndOwner = 0;
    QString m_initDir;
    std::int32_t m_max = 0;
    std::int32_t m_maxFileSize = 0;
    std::int32_t m_min = 0;
    bool m_printerDefault = false;
    std::int32_t m_toPage = 0;
};
