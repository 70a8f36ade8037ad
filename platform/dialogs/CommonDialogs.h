#pragma once

#include "platform/base/Seam.h"
#include "platform/forms/WindowSystem.h"

#include <cstdint>

// The system's common dialogs as the program calls them: records filled by the caller, one function
// per dialog, results written back into the record. Texts in the records are UTF-8 (the program's
// "ANSI" code page on this platform); buffer sizes are in bytes.
namespace platform {

// Colour dialog flags.
inline constexpr std::uint32_t CC_RGBINIT = 0x1, CC_FULLOPEN = 0x2, CC_PREVENTFULLOPEN = 0x4,
                               CC_SHOWHELP = 0x8, CC_ENABLEHOOK = 0x10, CC_ENABLETEMPLATE = 0x20,
                               CC_ENABLETEMPLATEHANDLE = 0x40, CC_SOLIDCOLOR = 0x80,
                               CC_ANYCOLOR = 0x100;

// File dialog flags. The dialogs here never check that a file exists nor ask before overwriting:
// the callers do both themselves.
inline constexpr std::uint32_t OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2,
                               OFN_HIDEREADONLY = 0x4, OFN_NOCHANGEDIR = 0x8, OFN_SHOWHELP = 0x10,
                               OFN_ENABLEHOOK = 0x20, OFN_ENABLETEMPLATE = 0x40,
                               OFN_ENABLETEMPLATEHANDLE = 0x80, OFN_NOVALIDATE = 0x100,
                               OFN_ALLOWMULTISELECT = 0x200, OFN_EXTENSIONDIFFERENT = 0x400,
                               OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
                               OFN_CREATEPROMPT = 0x2000, OFN_SHAREAWARE = 0x4000,
                               OFN_NOREADONLYRETURN = 0x8000, OFN_NOTESTFILECREATE = 0x10000,
                               OFN_NONETWORKBUTTON = 0x20000, OFN_NOLONGNAMES = 0x40000,
                               OFN_EXPLORER = 0x80000, OFN_NODEREFERENCELINKS = 0x100000,
                               OFN_LONGNAMES = 0x200000;

// Font dialog flags.
inline constexpr std::uint32_t CF_SCREENFONTS = 0x1, CF_PRINTERFONTS = 0x2, CF_BOTH = 0x3,
                               CF_SHOWHELP = 0x4, CF_ENABLEHOOK = 0x8, CF_ENABLETEMPLATE = 0x10,
                               CF_ENABLETEMPLATEHANDLE = 0x20, CF_INITTOLOGFONTSTRUCT = 0x40,
                               CF_USESTYLE = 0x80, CF_EFFECTS = 0x100, CF_APPLY = 0x200,
                               CF_ANSIONLY = 0x400, CF_NOVECTORFONTS = 0x800,
                               CF_NOSIMULATIONS = 0x1000, CF_LIMITSIZE = 0x2000,
                               CF_FIXEDPITCHONLY = 0x4000, CF_WYSIWYG = 0x8000,
                               CF_FORCEFONTEXIST = 0x10000, CF_SCALABLEONLY = 0x20000,
                               CF_TTONLY = 0x40000, CF_NOFACESEL = 0x80000,
                               CF_NOSTYLESEL = 0x100000, CF_NOSIZESEL = 0x200000;

// Print dialog flags.
inline constexpr std::uint32_t PD_ALLPAGES = 0x0, PD_SELECTION = 0x1, PD_PAGENUMS = 0x2,
                               PD_NOSELECTION = 0x4, PD_NOPAGENUMS = 0x8, PD_COLLATE = 0x10,
                               PD_PRINTTOFILE = 0x20, PD_PRINTSETUP = 0x40, PD_NOWARNING = 0x80,
                               PD_RETURNDC = 0x100, PD_RETURNIC = 0x200, PD_RETURNDEFAULT = 0x400,
                               PD_SHOWHELP = 0x800, PD_USEDEVMODECOPIES = 0x40000,
                               PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
                               PD_DISABLEPRINTTOFILE = 0x80000, PD_HIDEPRINTTOFILE = 0x100000;

// Extended errors (CommDlgExtendedError).
inline constexpr std::uint32_t CDERR_DIALOGFAILURE = 0xFFFF, CDERR_STRUCTSIZE = 0x1,
                               CDERR_INITIALIZATION = 0x2, CDERR_NOTEMPLATE = 0x3,
                               CDERR_MEMALLOCFAILURE = 0x9, PDERR_NODEFAULTPRN = 0x1008,
                               CFERR_NOFONTS = 0x2001, CFERR_MAXLESSTHANMIN = 0x2002,
                               FNERR_SUBCLASSFAILURE = 0x3001, FNERR_INVALIDFILENAME = 0x3002,
                               FNERR_BUFFERTOOSMALL = 0x3003;

inline constexpr int LF_FACESIZE = 32;

struct OPENFILENAMEA {
    std::uint32_t lStructSize;
    HWND hwndOwner;
    std::int32_t hInstance;
    const char* lpstrFilter; // description NUL pattern NUL ... NUL; null: no filter
    char* lpstrCustomFilter;
    std::uint32_t nMaxCustFilter;
    std::uint32_t nFilterIndex; // 1-based; 0 or out of range: the first
    char* lpstrFile;            // in: initial name; out: chosen path, NUL-terminated
    std::uint32_t nMaxFile;     // bytes of lpstrFile, NUL included
    char* lpstrFileTitle;       // out: chosen file's name without its folder (may be null)
    std::uint32_t nMaxFileTitle;
    const char* lpstrInitialDir; // null: the system's choice
    const char* lpstrTitle;      // null: the dialog's default caption
    std::uint32_t Flags;
    std::uint16_t nFileOffset;    // out: byte offset of the name in lpstrFile
    std::uint16_t nFileExtension; // out: byte offset of the extension, 0 when there is none
    const char* lpstrDefExt;      // added (with a dot) to a typed name without an extension
    std::intptr_t lCustData;
    std::intptr_t lpfnHook;
    const char* lpTemplateName;
};

struct CHOOSECOLORA {
    std::uint32_t lStructSize;
    HWND hwndOwner;
    std::int32_t hInstance;
    std::int32_t rgbResult;     // red + 256*green + 65536*blue
    std::int32_t* lpCustColors; // 16 colours, in and out
    std::uint32_t Flags;
    std::intptr_t lCustData;
    std::intptr_t lpfnHook;
    const char* lpTemplateName;
};

struct LOGFONTA {
    std::int32_t lfHeight;
    std::int32_t lfWidth;
    std::int32_t lfEscapement;
    std::int32_t lfOrientation;
    std::int32_t lfWeight; // 400 normal, 700 bold
    std::uint8_t lfItalic;
    std::uint8_t lfUnderline;
    std::uint8_t lfStrikeOut;
    std::uint8_t lfCharSet;
    std::uint8_t lfOutPrecision;
    std::uint8_t lfClipPrecision;
    std::uint8_t lfQuality;
    std::uint8_t lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE]; // UTF-8, NUL-terminated
};

struct CHOOSEFONTA {
    std::uint32_t lStructSize;
    HWND hwndOwner;
    std::int32_t hDC;
    LOGFONTA* lpLogFont;     // in (with CF_INITTOLOGFONTSTRUCT) and out
    std::int32_t iPointSize; // out: tenths of a point
    std::uint32_t Flags;
    std::int32_t rgbColors;
    std::intptr_t lCustData;
    std::intptr_t lpfnHook;
    const char* lpTemplateName;
    std::int32_t hInstance;
    char* lpszStyle;
    std::uint16_t nFontType;
    std::uint16_t alignment;
    std::int32_t nSizeMin;
    std::int32_t nSizeMax;
};

struct PRINTDLGA {
    std::uint32_t lStructSize;
    HWND hwndOwner;
    std::int32_t hDevMode;
    std::int32_t hDevNames;
    std::int32_t hDC;
    std::uint32_t Flags;
    std::int16_t nFromPage;
    std::int16_t nToPage;
    std::int16_t nMinPage;
    std::int16_t nMaxPage;
    std::int16_t nCopies;
    std::int32_t hInstance;
    std::intptr_t lCustData;
    std::intptr_t lpfnPrintHook;
    std::intptr_t lpfnSetupHook;
    const char* lpPrintTemplateName;
    const char* lpSetupTemplateName;
    std::int32_t hPrintTemplate;
    std::int32_t hSetupTemplate;
};

// 1 on OK, 0 on cancel or failure (CommDlgExtendedError tells which: 0 after a cancel).
std::int32_t GetOpenFileNameA(OPENFILENAMEA& record);
std::int32_t GetSaveFileNameA(OPENFILENAMEA& record);
// rgbResult and the 16 custom colours updated on OK.
std::int32_t ChooseColorA(CHOOSECOLORA& record);
// *lpLogFont and iPointSize updated on OK.
std::int32_t ChooseFontA(CHOOSEFONTA& record);
// Page range and copies updated on OK.
std::int32_t PrintDlgA(PRINTDLGA& record);
// The error of the last dialog call: 0 after OK or a cancel.
std::uint32_t CommDlgExtendedError();

// The dialogs behind the functions above. The real one shows Qt dialogs modal to the owner;
// tests install one that answers from a script. Each call returns the dialog's result and
// leaves the extended error for extendedError().
class CommonDialogs {
public:
    virtual ~CommonDialogs() = default;
    virtual std::int32_t getOpenFileName(OPENFILENAMEA& record) = 0;
    virtual std::int32_t getSaveFileName(OPENFILENAMEA& record) = 0;
    virtual std::int32_t chooseColor(CHOOSECOLORA& record) = 0;
    virtual std::int32_t chooseFont(CHOOSEFONTA& record) = 0;
    virtual std::int32_t printDlg(PRINTDLGA& record) = 0;
    virtual std::uint32_t extendedError() = 0;
};

} // namespace platform

#include <QString>
#include <QStringList>

// The record translation of the real dialogs, apart so that it can be checked without a dialog.
namespace platform::dialogrecords {

// Qt name filters, one per description/pattern pair, "description (patterns)"; the dialog is told
// to hide the parenthesis so that the user sees the description alone.
QStringList nameFilters(const char* filterList);
// The extension a save dialog adds to a typed name without one while this Qt name filter is
// chosen: that of its first pattern when it is a plain "*.ext", else the record's own default.
QString defaultSuffixFor(const QString& nameFilter, const QString& recordDefault);
// The initial name in the file buffer, without the blanks that callers pad it with.
QString initialFile(const OPENFILENAMEA& record);
// Writes the chosen path, its offsets and its title into the record: 0 when it fits, else
// FNERR_BUFFERTOOSMALL with the needed size in the buffer's first two bytes, as the system does.
std::uint32_t storeChosenFile(OPENFILENAMEA& record, const QString& path);

} // namespace platform::dialogrecords
