/*
 * Decodes pictures on several threads and hands them out in list order. Workers and the caller of
 * Next claim indexes under the mutex but decode with it released. Claims stay below taken_ +
 * window_, which limits how many decoded pictures wait in memory. Next is meant for one calling
 * thread, as it keeps its index while the mutex is released.
 */
#include "framework/picture_decode_queue.h"

#include "framework/image_load.h"

#include <algorithm>

TPictureDecodeQueue::TPictureDecodeQueue(std::vector<std::string> paths, int workers, size_t window)
    : paths_(std::move(paths)), results_(paths_.size()), ready_(paths_.size(), 0) {
    size_t n = workers > 0 ? size_t(workers) : size_t(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads than pictures; an empty list still starts one, which returns at once.
    n = std::min(n, std::max<size_t>(paths_.size(), 1));
    window_ = window > 0 ? window : 2 * n;
    workers_.reserve(n);
    for (size_t i = 0; i < n; ++i)
        workers_.emplace_back([this] { Work(); });
}

TPictureDecodeQueue::~TPictureDecodeQueue() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker about to sleep cannot miss it.
        stop_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void TPictureDecodeQueue::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        workAvailable_.wait(
            lock, [&] { return stop_ || claimed_ >= paths_.size() || claimed_ < taken_ + window_; });
        if (stop_ || claimed_ >= paths_.size()) return;
        const size_t i = claimed_++;
        lock.unlock();
        std::optional<plat::Pixmap> pixels = ReadPicture(paths_[i]);
        lock.lock();
        results_[i] = std::move(pixels);
        ready_[i] = 1;
        // Next waits for this index only; other results are found when their turn comes.
        if (i == taken_) resultReady_.notify_one();
    }
}

std::pair<std::string, std::optional<plat::Pixmap>> TPictureDecodeQueue::Next() {
    std::unique_lock lock(mutex_);
    // An empty path marks the end; an unreadable picture still comes with its path.
    if (taken_ >= paths_.size()) return {};
    const size_t i = taken_;
    while (!ready_[i]) {
        // Rather than wait for a worker (on a busy machine it may not get a
        // core for a while), the caller decodes the next picture itself.
        if (claimed_ < paths_.size() && claimed_ < taken_ + window_) {
            const size_t j = claimed_++;
            lock.unlock();
            std::optional<plat::Pixmap> pixels = ReadPicture(paths_[j]);
            lock.lock();
            results_[j] = std::move(pixels);
            ready_[j] = 1;
            continue;
        }
        resultReady_.wait(lock);
    }
    std::optional<plat::Pixmap> pixels = std::move(results_[i]);
    // A moved-from optional still counts as filled, so the slot is emptied explicitly.
    results_[i].reset();
    ++taken_;
    lock.unlock();
    workAvailable_.notify_all();
    return {paths_[i], std::move(pixels)};
}
