#pragma once

#include "platform/help/HelpBook.h"
#include "platform/help/HelpMessages.h"

#include <memory>

// The parser's answer as tests look at it: the book, or the reader's reason for refusing.
struct Parsed {
    std::unique_ptr<platform::help::Book> book;
    platform::help::BookError error;
    // The refusal as the viewer tells it.
    QString message() const { return platform::help::BookErrorText(QStringLiteral("x"), error); }
    std::string why() const { return message().toStdString(); }
};

inline Parsed ParseHelp(const QByteArray& data) {
    platform::help::LoadResult r = platform::help::parse(data);
    if (auto* book = std::get_if<std::unique_ptr<platform::help::Book>>(&r))
        return {std::move(*book), {}};
    return {nullptr, std::get<platform::help::BookError>(r)};
}
