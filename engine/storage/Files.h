#pragma once
// Whole-file operations on absolute paths. Every WriteAll is atomic: the file holds either its old bytes or
// the new ones, whatever happens to the process or the machine — it writes a temp file beside the target,
// syncs it, renames it over the target and syncs the folder. A temp file left by a crash (named
// ".<name>.tmp-<pid>-<n>") is never read and is removed by the next WriteAll or Delete of that file.
// Writers create missing parent folders. Writes of one file are not to run concurrently.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "engine/core/Result.h"

namespace easel {

class Files {
public:
    // The steps of an atomic write, in order; tests make any of them fail or "crash".
    enum class WriteStep { OpenTemp, WriteTemp, SyncTemp, CloseTemp, Rename, SyncFolder };
    // Called before each step; returning true triggers the fault there.
    using StepHook = std::function<bool(WriteStep)>;

    // The file's bytes. NotFound when nothing is there; Io for any other failure (including a folder).
    static Result<std::string> ReadAll(const std::filesystem::path& path);
    // Replaces the file's content atomically. On failure the old file is untouched and no temp file stays,
    // except when only the final folder sync fails: the new bytes are then in place but may not survive
    // a power cut, and the Error says so.
    static MaybeError WriteAll(const std::filesystem::path& path, std::string_view bytes);
    // Adds bytes at the end (creating the file) in one unbuffered write; not atomic, for logs.
    static MaybeError Append(const std::filesystem::path& path, std::string_view bytes);
    // NotFound when there is no file to delete.
    static MaybeError Delete(const std::filesystem::path& path);
    // Whether a regular file is there (a folder does not count).
    static bool Exists(const std::filesystem::path& path);
    // Renames `path` to `newPath`, replacing what was there; keeps a damaged file to look at later.
    static MaybeError MoveAside(const std::filesystem::path& path, const std::filesystem::path& newPath);

    // Tests: the step fails as if the OS had reported an error (nullptr clears).
    static void SetFaultInjector(StepHook hook);
    // Tests: the write stops at the step like a killed process — no cleanup, the temp file stays (half
    // written when it stops at WriteTemp) — and returns an Io error "simulated crash" (nullptr clears).
    static void SetCrashInjector(StepHook hook);

    static std::string_view StepName(WriteStep step);
};

}  // namespace easel
