#pragma once

#include "platform/help/HelpBook.h"

#include <QString>

// The help viewer's sentences; each names the help file by platform::MessagePath.
namespace platform::help {

QString NoHelpFileNamed();
QString BookErrorText(const QString& path, const BookError& error);
QString TopicNotInFile(std::uintptr_t context, const QString& path);

} // namespace platform::help
