#pragma once

// Workbooks made on worker threads while the command reads on, written to their files one after
// another in the order they were added, so that the folder fills as if each were saved at once.

#include <QByteArray>
#include <QString>
#include <deque>
#include <functional>
#include <future>

#include "core/window_port.h"

namespace bremlo {

class SaveQueue {
  public:
    // At most `inFlight` workbooks are made at a time (at least one); 0 takes the machine's cores.
    explicit SaveQueue(WindowPort& window, int inFlight = 0);
    // Waits for the workbooks still being made and writes none of them.
    ~SaveQueue();
    SaveQueue(const SaveQueue&) = delete;
    SaveQueue& operator=(const SaveQueue&) = delete;

    // Starts making one file's bytes; when the queue is full, the oldest file is written first.
    // Throws what writing an earlier file threw.
    void add(const QString& path, std::function<QByteArray()> make);
    // Writes every file added so far, in order. The first failure is thrown, and the files after it
    // are never written. The window gets its events while it waits.
    void finish();

  private:
    struct Pending {
        QString path;
        std::future<QByteArray> bytes;
    };
    void writeOldest();
    // Waits for the workbooks being made and forgets them.
    void discard();

    WindowPort& window_;
    std::size_t inFlight_;
    std::deque<Pending> pending_;
};

}  // namespace bremlo
