#pragma once
// Whole-file reads and crash-safe writes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// Reads a whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& path);

/// What the file system records of one version of a file: a file replaced by a rename or
/// rewritten in place gets another stamp.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

/// The stamp of the file at `path` (a link is followed); nullopt when there is none.
std::optional<FileStamp> StampOf(const std::string& path);

/// Reads a whole regular file of at most `maxBytes`; nullopt when it is missing, is not a regular
/// file (a FIFO, a device, a folder; a link counts as what it points to), is larger, or cannot be
/// read. Never waits on a FIFO. `stamp`, when given, receives the stamp of the file that was read.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes, FileStamp* stamp = nullptr);

/// Writes bytes to a temporary file beside `path`, flushes it to disk, then renames it over `path`,
/// so that a crash at any moment leaves either the old or the new file. False on any failure
/// (the old file is then untouched).
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

/// Makes `backupPath` hold what `path` holds now (a hard link where the file system allows one,
/// else a flushed copy), replacing an earlier backup atomically. False when `path` cannot be read
/// or the backup cannot be made (an earlier backup is then untouched).
bool BackUpFile(const std::string& path, const std::string& backupPath);

/// Benchmarks only: false makes atomic writes skip the flush to disk (they still rename).
void SetAtomicWriteFlush(bool flush);

/// Test hook: when set to n >= 0, the next atomic write fails after n bytes of the temporary file,
/// as a full disk or a kill would leave it. Reset to -1 after it fires.
void FailNextAtomicWriteAfter(long bytes);

/// Test hook: while `full` is true every atomic write fails as on a full disk (nothing of the new
/// bytes lands, the old file stays). Links, renames and reads still work.
void SimulateFullDisk(bool full);

}  // namespace engine
