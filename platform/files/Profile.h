#pragma once

#include "platform/files/SafeFile.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

// Profile files ("[Section]" lines followed by key=value lines) with the private-profile functions'
// semantics: section and key names match without regard to case, everything else in the file is
// kept, the file and the section are created on demand, and an integer is read as the leading run
// of digits. Texts are UTF-8 on disk. A write replaces the file atomically (see ReplaceFile); every
// line keeps its own line ending, and added lines take the ending most of the file's lines have.
namespace platform {

// The key's value as a signed integer (optional "-", then the run of digits at its start; 0 when it
// starts with none), or vDefault when the file, the section or the key is missing.
std::int32_t GetPrivateProfileIntA(const QString& section, const QString& key,
                                   std::int32_t vDefault, const QString& file);

// Copies the key's value (or vDefault) into buffer, at most size - 1 bytes and a terminating NUL;
// returns the number of bytes copied, the NUL not counted.
std::int32_t GetPrivateProfileStringA(const QString& section, const QString& key,
                                      const QString& vDefault, char* buffer, std::int32_t size,
                                      const QString& file);

// Replaces the key's value inside the section, or adds the key at the end of the section, adding
// the section at the end of the file and creating the file when they are missing. 1 on success, 0
// on failure (the file on disk is then unchanged).
std::int32_t WritePrivateProfileStringA(const QString& section, const QString& key,
                                        const QString& value, const QString& file);

// One profile file held in memory for many reads and writes, written back once by commit(): the
// same result as the same sequence of single calls.
class ProfileFile {
public:
    explicit ProfileFile(const QString& file);
    // As if the file held text; commit() still replaces the file. A text over the size limit is
    // refused as such a file is: nothing read, and commit() fails with TooLarge.
    ProfileFile(const QString& file, const QByteArray& text);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    std::int32_t GetInt(const QString& section, const QString& key, std::int32_t vDefault) const;
    QString GetString(const QString& section, const QString& key, const QString& vDefault) const;
    void Write(const QString& section, const QString& key, const QString& value);
    // The value's bytes as the file holds them, for a value that need not be UTF-8 (a file name);
    // empty when the key is missing.
    std::optional<QByteArray> GetBytes(const QString& section, const QString& key) const;
    void WriteBytes(const QString& section, const QString& key, const QByteArray& value);
    // As Write, and the file keeps that one line of the key: later lines of the same key in
    // sections of that name, which no read ever finds, are dropped by commit().
    void WriteSole(const QString& section, const QString& key, const QString& value);
    // Drops everything the file held: commit() then replaces it with the writes that follow alone.
    void Clear();
    // What commit() writes.
    QByteArray text() const;
    // Replaces the file atomically; false on failure, with the reason in error() and the system's
    // text for it in errorString().
    bool commit();
    // As commit(), but only while the file still holds what it held at the stamp (see stamp()):
    // else false with the reason ChangedByOthers.
    bool commitIfUnchanged(const FileStamp& since);
    QString errorString() const;
    FileError error() const;
    // After a commit that wrote the file: why the system did not confirm it on disk, or None.
    FileError unconfirmed() const;
    // The file as read, or as last written by commit(); exists is false when there was none.
    const FileStamp& stamp() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
