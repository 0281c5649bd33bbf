#include "engine/core/FileIO.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
long g_failAfter = -1;
bool g_flush = true;

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

void FailNextAtomicWriteAfter(long bytes) { g_failAfter = bytes; }

void SetAtomicWriteFlush(bool flush) { g_flush = flush; }

bool BackUpFile(const std::string& path, const std::string& backupPath) {
    const std::string tmp = backupPath + ".tmp";
    std::remove(tmp.c_str());
    if (::link(path.c_str(), tmp.c_str()) == 0) {
        if (std::rename(tmp.c_str(), backupPath.c_str()) == 0) return true;
        std::remove(tmp.c_str());
        return false;
    }
    auto bytes = ReadFile(path);
    return bytes && WriteFileAtomically(backupPath, *bytes);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok;
    if (g_failAfter >= 0) {
        size_t cut = std::min(bytes.size(), static_cast<size_t>(g_failAfter));
        g_failAfter = -1;
        WriteAll(fd, bytes.data(), cut);
        ok = false;
    } else {
        ok = WriteAll(fd, bytes.data(), bytes.size()) && (!g_flush || ::fsync(fd) == 0);
    }
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
