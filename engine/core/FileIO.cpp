/*
 * Reads files whole and replaces them through a temporary file and a rename, so that a reader of
 * the target name finds the old content or the new, not a partial one. BackUpFile builds on this:
 * a backup may share its file with the original until the original is replaced. Failures come back
 * as nullopt or false, and file-wide switches let a caller provoke them.
 */
#include "engine/core/FileIO.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Negative means off; otherwise the number of bytes the next atomic write gets out before it
// fails.
long g_failAfter = -1;
bool g_diskFull = false;
bool g_flush = true;

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A write may take fewer bytes than asked, so the loop goes on with the rest.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

FileStamp StampFrom(const struct stat& st) {
    auto ns = [](const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
            ns(st.st_mtim), ns(st.st_ctim)};
}

// Reads to the end, refusing more than maxBytes: the size fstat gave may have grown since.
std::optional<std::string> ReadAll(int fd, size_t expected, size_t maxBytes) {
    // The spare byte lets the end show without growing: for 10 expected bytes the buffer holds 11,
    // and the next read returns 0.
    std::string bytes(std::min(expected, maxBytes) + 1, '\0');
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) {
            // The buffer is at most one byte longer than the limit, so filling it past the limit
            // proves the file too large.
            if (used > maxBytes) return std::nullopt;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        ssize_t n = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        used += static_cast<size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}
}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
}

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, FileStamp* stamp) {
    // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) <= maxBytes) {
        bytes = ReadAll(fd, static_cast<size_t>(st.st_size), maxBytes);
        // Taken before the reading, so a later change gives the file a stamp that differs. On
        // failure the caller's stamp is left untouched.
        if (bytes && stamp) *stamp = StampFrom(st);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail state of ss, not of in, and so gives an empty string instead of
    // nullopt.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

void FailNextAtomicWriteAfter(long bytes) { g_failAfter = bytes; }

void SimulateFullDisk(bool full) { g_diskFull = full; }

void SetAtomicWriteFlush(bool flush) { g_flush = flush; }

bool BackUpFile(const std::string& path, const std::string& backupPath) {
    // A rename between two links of one file does nothing and leaves its source behind: a backup
    // that is already this very file needs no new link.
    const auto source = StampOf(path);
    const auto backup = StampOf(backupPath);
    if (source && backup && source->device == backup->device && source->inode == backup->inode) return true;
    const std::string tmp = backupPath + ".tmp";
    // A leftover of this name would make link fail.
    std::remove(tmp.c_str());
    // The link shares the content without copying it. Writing the original in place would change
    // the backup too; replacing it by rename does not.
    if (::link(path.c_str(), tmp.c_str()) == 0) {
        if (std::rename(tmp.c_str(), backupPath.c_str()) == 0) return true;
        std::remove(tmp.c_str());
        return false;
    }
    // Where no link can be made, the content is copied; a missing source ends in false.
    auto bytes = ReadFile(path);
    return bytes && WriteFileAtomically(backupPath, *bytes);
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok;
    if (g_diskFull) {
        ok = false;
    } else if (g_failAfter >= 0) {
        // With 100 bytes and a limit of 40, 40 are written, the switch turns itself off and the
        // call fails, leaving the target as it was.
        size_t cut = std::min(bytes.size(), static_cast<size_t>(g_failAfter));
        g_failAfter = -1;
        WriteAll(fd, bytes.data(), cut);
        ok = false;
    } else {
        // Flushed before the rename, so that the new name does not reach the disk ahead of its
        // data.
        ok = WriteAll(fd, bytes.data(), bytes.size()) && (!g_flush || ::fsync(fd) == 0);
    }
    // The close stands first so that it runs even after a failed write.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
