#include "export/save_queue.h"

#include <QThread>
#include <algorithm>
#include <chrono>

#include "export/workbook/package.h"

namespace bremlo {
namespace {

constexpr auto kEventInterval = std::chrono::milliseconds(20);
// Each workbook being made is held in memory until it is saved; four of them keep the export well
// inside 250 MB.
constexpr int kMostWorkers = 4;

}  // namespace

SaveQueue::SaveQueue(WindowPort& window, int inFlight)
    : window_(window),
      inFlight_(static_cast<std::size_t>(
          std::clamp(inFlight > 0 ? inFlight : QThread::idealThreadCount(), 1, kMostWorkers))) {}

SaveQueue::~SaveQueue() {
    discard();
}

void SaveQueue::add(const QString& path, std::function<QByteArray()> make) {
    while (pending_.size() >= inFlight_) writeOldest();
    pending_.push_back({path, std::async(std::launch::async, std::move(make))});
}

void SaveQueue::finish() {
    while (!pending_.empty()) writeOldest();
}

void SaveQueue::writeOldest() {
    Pending& oldest = pending_.front();
    while (oldest.bytes.wait_for(kEventInterval) != std::future_status::ready) window_.processEvents();
    try {
        const QByteArray bytes = oldest.bytes.get();  // rethrows the worker's failure
        xlsx::writeFileAtomically(oldest.path, bytes);
    } catch (...) {
        discard();
        throw;
    }
    pending_.pop_front();
}

void SaveQueue::discard() {
    for (Pending& pending : pending_) {
        // get() has already emptied the front future when writeOldest() fails, and waiting on such
        // a future is undefined.
        if (pending.bytes.valid()) pending.bytes.wait();
    }
    pending_.clear();
}

}  // namespace bremlo
