#pragma once
// Whole-file operations on absolute paths. Every WriteAll is atomic: the file holds either its old bytes or
// the new ones, whatever happens to the process or the machine — it writes a temp file beside the target,
// syncs it, renames it over the target and syncs the folder. A temp file left by a crash (named
// ".<name>.tmp-<pid>-<n>") is never read and is removed by the next WriteAll or Delete of that file.
// Writers create missing parent folders. Writes of one file are not to run concurrently. A write below the
// data folder (DataFolder::root()) stays inside it: when a folder between the data folder and the file is a
// symbolic link, the write is refused with an Io error.
//
// For crash tests of a whole program, EASEL_STORAGE_CRASH="<file name>:<step>[:<n>]" (e.g.
// "savedata.bin:Rename:3") makes the process kill itself with SIGKILL at that step of the n-th write
// (default the first) of a file of that name; a WriteTemp crash writes half the bytes first.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Error.h"
#include "engine/core/Result.h"

namespace easel {

class Files {
public:
    // The steps of an atomic write, in order; tests make any of them fail or "crash".
    enum class WriteStep { OpenTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncFolder };
    // Called before each step; returning true triggers the fault there.
    using StepHook = std::function<bool(WriteStep)>;

    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
    // Cap for the data folder's own records (saves, prefs, schedules): far above any real one (a few KB),
    // low enough that a sparse or endless file cannot take the memory.
    static constexpr std::size_t kRecordLimit = std::size_t{16} << 20;

    // The file's bytes. NotFound when nothing is there; Io for any other failure, including a folder or
    // a file longer than `maxBytes` (refused before anything is allocated: it is suspicious, not proven
    // damaged, so callers leave it alone as they do an unreadable one).
    static Result<std::string> ReadAll(const std::filesystem::path& path, std::size_t maxBytes = kNoLimit);
    // Replaces the file's content atomically. On failure the old file is untouched and no temp file stays,
    // except when only the final folder sync fails: the new bytes are then in place but may not survive
    // a power cut, and the Error says so.
    static MaybeError WriteAll(const std::filesystem::path& path, std::string_view bytes);
    // Adds bytes at the end (creating the file) in one unbuffered write; not atomic, for logs. Only a
    // regular file is appended to: a symbolic link, a named pipe or a device is refused with an Io error
    // (never waits for a reader, never writes through a link).
    static MaybeError Append(const std::filesystem::path& path, std::string_view bytes);
    // NotFound when there is no file to delete.
    static MaybeError Delete(const std::filesystem::path& path);
    // Whether a regular file is there (a folder does not count).
    static bool Exists(const std::filesystem::path& path);
    // Renames `path` to `newPath`, replacing what was there.
    static MaybeError MoveAside(const std::filesystem::path& path, const std::filesystem::path& newPath);
    // Keeps a damaged file to look at later: renames it to "<name>.corrupt-YYYYMMDDTHHMMSS" (the time
    // `when`; "-2", "-3", … added when that name is taken, so no kept file is replaced), then removes the
    // oldest kept files of that name past `keep`. Returns the new path.
    static Result<std::filesystem::path> KeepCorrupt(const std::filesystem::path& path, const DateTime& when,
                                                     int keep = kCorruptKept);
    // The files KeepCorrupt kept for `path`, oldest first.
    static std::vector<std::filesystem::path> CorruptCopies(const std::filesystem::path& path);
    static constexpr int kCorruptKept = 5;

    // Tests: the step fails as if the OS had reported an error (nullptr clears). Rename also fails the
    // renames of MoveAside and KeepCorrupt.
    static void SetFaultInjector(StepHook hook);
    // Tests: the write stops at the step like a killed process — no cleanup, the temp file stays (half
    // written when it stops at WriteTemp) — and returns an Io error "simulated crash" (nullptr clears).
    static void SetCrashInjector(StepHook hook);
    // Tests: ReadAll of a path for which the hook returns true fails with EIO (nullptr clears).
    static void SetReadFaultInjector(std::function<bool(const std::filesystem::path&)> hook);

    static std::string_view StepName(WriteStep step);
};

}  // namespace easel
