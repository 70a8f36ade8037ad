#pragma once

namespace platform {

// Qt's own texts (the file, colour and font dialogs, standard buttons, the text boxes' context
// menus) in Japanese whatever the desktop's language, as the program's own are: the system's
// catalogue from Qt's translations folder when it is installed (its absence is no error), the few
// texts that catalogue lacks, and Japanese as the default locale for the dates and file types the
// dialogs write. Returns whether the system's catalogue was found. Call once, after the
// application object exists.
bool InstallJapaneseQtTexts();

} // namespace platform
