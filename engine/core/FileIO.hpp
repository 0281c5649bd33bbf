#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>

namespace engine {

/// Reads a whole file as bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::string& path);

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

}  // namespace engine
