#pragma once

#include "platform/base/FileError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Reading and replacing files so that nothing on disk is ever lost: a read never blocks on a pipe
// or a device, and a replace either puts the whole new content in place or leaves the old file as
// it was.
namespace platform {

// What a file was when it was last read or written, to tell whether another program has changed it
// since.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    QByteArray hash; // of the content

    bool operator==(const FileStamp&) const = default;
};

// Whether the file still holds what it held when the stamp was taken (time alone does not count,
// except for a file too big to have been read: there the same file, size and time).
bool SameContent(const FileStamp& then, const FileStamp& now);

// No file bigger than this is read for its fingerprint: the largest file the program reads at all.
constexpr std::int64_t kMaxFingerprintBytes = 64 * 1024 * 1024;

enum class FileKind {
    Missing, // nothing under the name (or a link to nothing)
    Regular,
    Other, // a folder, a device, a pipe, a socket
};

struct FileRead {
    FileKind kind = FileKind::Missing;
    QByteArray data;
    FileStamp stamp;
    // None when the file was read whole or is missing; with Regular, a file that is there but could
    // not be read (nor so be replaced without loss), TooLarge for one over the limit.
    FileError error;
};

// Reads a regular file of at most limit bytes, following links. Anything else is reported without
// being read; a pipe or a device is never opened.
FileRead ReadRegularFile(const QString& path, std::int64_t limit);

// The stamp of what is under the name now (links followed), the content read in full up to
// kMaxFingerprintBytes; a bigger file is stamped without its content.
FileStamp StampOf(const QString& path);

struct FileReplace {
    FileError error; // None when the file holds the bytes
    FileStamp stamp; // of the file written, when ok
    // ok, and the new file is in place, but the system did not confirm the folder on disk: the
    // replace may be undone by a power cut. Why.
    FileError unconfirmed;

    bool ok() const { return !error; }
};

// Puts bytes in place of the file atomically. A link to a regular file is followed and that file
// replaced in its own folder, keeping its permissions; a name that is (or leads to) anything but a
// regular file or nothing is refused. The data and the folder are synced before success is
// reported (a folder sync that fails after the rename is told in unconfirmed). Leftovers of earlier
// replaces in the same folder that were cut short are removed. With unchangedSince, the file is
// replaced only while it still holds what it held then: the check and the rename are one step for
// every replace that checks so, in any process.
FileReplace ReplaceFile(const QString& path, const QByteArray& bytes,
                        const FileStamp* unchangedSince = nullptr);

// What is under the name, links followed, without opening it.
FileKind KindOf(const QString& path);

// Creates an empty file when nothing at all is under the name; never opens what is there.
void CreateFileIfMissing(const QString& path);

// Why a path cannot name a file here (a NUL inside, too long a name, ...), or None when it can.
FileError PathProblem(const QString& path);

// File names are bytes to the system and need not be UTF-8 (a name made under another encoding).
// A path keeps each byte that is no part of a UTF-8 character as the lone surrogate U+DC00 + byte,
// so that it names the same file on the way back.
QString PathFromSystem(QByteArrayView bytes);
QByteArray PathToSystem(const QString& path);
// The path as a file manager shows it: a byte that is no character as a replacement character.
QString ShownPath(const QString& path);

// A path as a message shows it (see ShownPath): one too long for a message box keeps its start and
// its end (the file's own name), with an ellipsis between.
QString DisplayPath(const QString& path);
// The path every message names: absolute, with the system's separators, as DisplayPath shows it.
// Joined as text, so a name that is no UTF-8 keeps its place.
QString MessagePath(const QString& path);

// The marker that names the temporary files of a replace: "<name>.hueloom-XXXXXX", hidden.
bool IsReplaceLeftover(const QByteArray& fileName);

} // namespace platform
