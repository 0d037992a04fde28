#pragma once

#include <sys/resource.h>

#include <csignal>

namespace varno::testing {

// While it lives, every write that takes a file past `bytes` fails (EFBIG) as it would on a full disk.
// Writes to pipes and terminals are not affected.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 1024) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_saved{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace varno::testing
