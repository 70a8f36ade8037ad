// PLACEHOLDER: replaced by the developer who owns this file.
#include "common/basHueloom.h"
#include "platform/Form.h"
namespace basHueloom {
std::int32_t fShowHelpContents(platform::Form&) { return 0; }
void sShowHelpKeyword(platform::Form&, const QString&) {}
}
