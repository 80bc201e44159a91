#pragma once
// A FileSizeLimit makes a disk that fills up, for tests: while one of these lives, no file of the
// process can grow past `bytes`, and a write beyond fails as on a full disk (with EFBIG, where a
// full disk gives ENOSPC) instead of ending the process.
#include <sys/resource.h>

#include <csignal>
#include <cstddef>

namespace eng::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(size_t bytes)
    {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

} // namespace eng::testing
