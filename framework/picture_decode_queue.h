#pragma once
// Picture files decoded ahead on worker threads and handed out in their
// order, so that a loader keeps its order (and its first error) while every
// core decodes. At most a bounded number of decoded pictures wait, so memory
// stays near what the loader keeps anyway.
#include "platform/pixmap.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TPictureDecodeQueue {
public:
    // Starts decoding paths in order on workers threads (0: one per core);
    // at most window decoded pictures wait to be taken (0: twice the workers).
    explicit TPictureDecodeQueue(std::vector<std::string> paths, int workers = 0, size_t window = 0);
    // Stops the workers; pictures not taken are dropped.
    ~TPictureDecodeQueue();
    TPictureDecodeQueue(const TPictureDecodeQueue&) = delete;
    TPictureDecodeQueue& operator=(const TPictureDecodeQueue&) = delete;

    // The next path in order and its pixels (nullopt when the file is
    // missing or unreadable); waits until they are decoded. An empty path
    // once every one has been taken.
    std::pair<std::string, std::optional<plat::Pixmap>> Next();
    size_t Workers() const { return workers_.size(); }

private:
    void Work();

    std::vector<std::string> paths_;
    std::vector<std::optional<plat::Pixmap>> results_;
    std::vector<char> ready_;
    size_t window_;
    size_t claimed_ = 0; // the next path a worker takes
    size_t taken_ = 0;   // the next path Next hands out
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable workAvailable_, resultReady_;
    std::vector<std::thread> workers_;
};
