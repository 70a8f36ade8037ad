#pragma once

#include "platform/base/FileError.h"
#include "platform/files/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Writes in place made safe from sudden death. Before a file is written over, a journal holding
// its old content, the new one and what the file was (device, inode, size, time, checksum) is put
// on disk whole in the user's state folder; it is dropped once the file holds the new content. A
// journal left by a write that died is finished at the next start: the file gets the new content
// if it is still the old file or a part-written one, and is left alone, with the new content kept
// beside it, if another program changed it since.
namespace platform {

// Where the journals and the copies that could not go beside their files are kept:
// $XDG_STATE_HOME/hueloom/, or ~/.local/state/hueloom/ when that is not set (or not absolute).
QString StateFolder();

struct InterruptedWrite {
    enum class Outcome {
        Completed,    // the file holds the content the write was to put there
        KeptBeside,   // the file is as it was found; the new content is in recoveredCopy
        NotRecovered, // nothing could be done this time: the journal stays for the next start
    };
    QString target;
    Outcome outcome = Outcome::Completed;
    QString recoveredCopy;
    // With KeptBeside: ChangedByOthers when another program changed or removed the file since,
    // else why the file could not be written. With NotRecovered: why not.
    FileError error;
};

// Finishes every write in place that died, leaving nothing of it behind; run at start, before
// files are read. A journal that another running copy still holds is left to it, and one that is
// not the user's own regular file, or too large to be one of ours, is not used.
std::vector<InterruptedWrite> RecoverInterruptedWrites();

// One write in place: its journal is on disk, complete and locked, from begin() until drop().
// Destroyed without drop(), it stays for the next start to finish the write.
class InPlaceJournal {
public:
    InPlaceJournal() = default;
    ~InPlaceJournal();
    InPlaceJournal(const InPlaceJournal&) = delete;
    InPlaceJournal& operator=(const InPlaceJournal&) = delete;

    // 0 once the journal for writing bytes over target (what it was, and its content old) is on
    // disk; else why it could not be made (an errno).
    int begin(const QByteArray& target, const FileStamp& was, const QByteArray& old,
              const QByteArray& bytes);
    void drop();

private:
    int m_dir = -1;
    int m_fd = -1;
    QByteArray m_name;
};

} // namespace platform
