#pragma once

#include "platform/help/HelpBook.h"

#include <memory>

// The parser's answer as tests look at it: the book, or the reader's reason for refusing.
struct Parsed {
    std::unique_ptr<platform::help::Book> book;
    platform::help::BookError error;
    // The reason in a line: the reader's own words where it gave some.
    std::string why() const {
        return "reason " + std::to_string(int(error.reason)) + ": " + error.detail.toStdString();
    }
};

inline Parsed ParseHelp(const QByteArray& data) {
    platform::help::LoadResult r = platform::help::parse(data);
    if (auto* book = std::get_if<std::unique_ptr<platform::help::Book>>(&r))
        return {std::move(*book), {}};
    return {nullptr, std::get<platform::help::BookError>(r)};
}
