#pragma once
// Makes this process's file writes fail for one scope, as a process out of
// file handles (nothing can be opened) or a full disk (nothing can be
// written) would. Root is held to both limits too.
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

class FailingWrites {
public:
    enum Kind { Open, Write };

    explicit FailingWrites(Kind kind) : resource_(kind == Open ? RLIMIT_NOFILE : RLIMIT_FSIZE) {
        ::getrlimit(resource_, &old_);
        rlimit tight = old_;
        if (kind == Open) {
            // The lowest free descriptor becomes the first one refused.
            const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            tight.rlim_cur = rlim_t(probe);
            ::close(probe);
        } else {
            // Writing past the limit gives EFBIG instead of the signal.
            oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            tight.rlim_cur = 0;
        }
        ::setrlimit(resource_, &tight);
    }
    ~FailingWrites() {
        ::setrlimit(resource_, &old_);
        if (resource_ == RLIMIT_FSIZE) std::signal(SIGXFSZ, oldHandler_);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

private:
    __rlimit_resource_t resource_;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};
