// PLACEHOLDER: replaced by the developer who owns this file.
#include "common/basHueloom.h"
namespace basHueloom {
platform::LRESULT fSendCut(platform::HWND) { return 0; }
platform::LRESULT fSendCopy(platform::HWND) { return 0; }
platform::LRESULT fSendPaste(platform::HWND) { return 0; }
platform::LRESULT fSendClear(platform::HWND) { return 0; }
}
