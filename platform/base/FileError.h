#pragma once

#include <QString>

#include <cstring>

namespace platform {

// Why a file could not be read or written: one of the program's own refusals, or the system's
// error number with the system's text for it. The sentence a user reads is the window's to make.
struct FileError {
    enum class Reason {
        None,
        Missing,         // nothing under the name, where the file is needed
        NotRegular,      // a device, a pipe or a socket is under the name
        Folder,          // a folder is under the name
        BadName,         // the name cannot name a file (empty, a NUL inside)
        TooLarge,        // over the limit of what is read
        FolderBusy,      // another program's replace held the folder's lock too long
        WriteProtected,  // the user may not write the file (for root: nobody may)
        ChangedByOthers, // the file no longer held what the caller expected
        System,          // code is the system's error number
    };
    Reason reason = Reason::None;
    int code = 0; // errno, with System
    // A write in place failed and the old content could not be put back either.
    bool notRestored = false;

    explicit operator bool() const { return reason != Reason::None; }
    bool operator==(const FileError&) const = default;
    // The system's own text (strerror) for System, else a short description, for logs and tests.
    // Inline: the file libraries use it without linking this folder's library.
    QString text() const;
};

inline QString FileError::text() const {
    switch (reason) {
    case Reason::None:
        return {};
    case Reason::Missing:
        return QStringLiteral("no such file");
    case Reason::NotRegular:
        return QStringLiteral("not a regular file");
    case Reason::Folder:
        return QStringLiteral("a folder is under the name");
    case Reason::BadName:
        return QStringLiteral("the name cannot name a file");
    case Reason::TooLarge:
        return QStringLiteral("file too large");
    case Reason::FolderBusy:
        return QStringLiteral("another program is replacing a file in the folder");
    case Reason::WriteProtected:
        return QStringLiteral("the file is write-protected");
    case Reason::ChangedByOthers:
        return QStringLiteral("changed by another program");
    case Reason::System:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace platform
