#pragma once

// Places where a careless write loses data: a small disk that fills up, and a pipe that blocks
// whoever opens it.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A tmpfs of the given size mounted over a folder for the object's lifetime. Mounting needs root;
// mounted() says whether it worked and why() why not.
class SmallDisk final {
public:
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Takes every byte left with one file; free() gives them back.
    void fill();
    void free();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

// A named pipe that stays open for nobody: opening it for writing blocks until a reader comes.
// After the watch's time a reader comes, so a program that blocked goes on, and blocked() says so.
class PipeTrap final {
public:
    explicit PipeTrap(const QString& path, int milliseconds = 3000);
    ~PipeTrap();
    PipeTrap(const PipeTrap&) = delete;
    PipeTrap& operator=(const PipeTrap&) = delete;

    // Ends the watch; true when something had to be let go.
    bool blocked();

private:
    QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::atomic<bool> m_blocked{false};
    int m_readFd = -1;
    std::thread m_thread;
};
