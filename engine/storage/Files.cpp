// Index of this file:
// [SECTION] Hook storage and error texts
// [SECTION] The crash setting
// [SECTION] Helpers of the atomic write
// [SECTION] Whole-file operations
// [SECTION] Kept copies of damaged files
// [SECTION] Setting the test hooks

#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/std.h>

#include "engine/core/Debug.h"
#include "engine/storage/DataFolder.h"
#include "engine/text/ParseNumber.h"

namespace easel {
namespace fs = std::filesystem;
using WriteStep = Files::WriteStep;

namespace {

// [SECTION] Hook storage and error texts

// What a step of WriteAll returns when a test crash stopped it; other failures return an errno.
constexpr int kCrashed = -1;

Files::StepHook& FaultHook() {
    static Files::StepHook hook;
    return hook;
}

Files::StepHook& CrashHook() {
    static Files::StepHook hook;
    return hook;
}

std::function<bool(const fs::path&)>& ReadFaultHook() {
    static std::function<bool(const fs::path&)> hook;
    return hook;
}

bool Triggers(const Files::StepHook& hook, WriteStep step) {
    return hook && hook(step);
}

// strerror is not thread-safe; the category message is.
std::string Describe(int err) {
    return std::generic_category().message(err);
}

// [SECTION] The crash setting

// A real crash asked for by EASEL_STORAGE_CRASH: the process kills itself at `step` of the `nth` write of
// a file named `file`.
struct CrashPlan {
    std::string file;
    WriteStep step = WriteStep::OpenTemp;
    long nth = 1;
    long writes = 0;  // writes of `file` so far
};

std::optional<CrashPlan> ParseCrashPlan(const char* setting) {
    if (setting == nullptr || *setting == '\0') return std::nullopt;
    const std::string_view all(setting);
    const std::size_t first = all.find(':');
    if (first == std::string_view::npos || first == 0) return std::nullopt;
    const std::string_view rest = all.substr(first + 1);
    const std::size_t second = rest.find(':');
    const std::string_view stepName = rest.substr(0, second);
    CrashPlan plan{.file = std::string(all.substr(0, first))};
    bool known = false;
    for (const WriteStep s : {WriteStep::OpenTemp, WriteStep::WriteTemp, WriteStep::SyncTemp,
                              WriteStep::CloseTemp, WriteStep::Rename, WriteStep::SyncFolder})
        if (Files::StepName(s) == stepName) {
            plan.step = s;
            known = true;
        }
    if (!known) return std::nullopt;
    if (second != std::string_view::npos) {
        const std::optional<long> nth = text::ParseNumber<long>(rest.substr(second + 1));
        if (!nth || *nth < 1) return std::nullopt;
        plan.nth = *nth;
    }
    return plan;
}

std::optional<CrashPlan>& EnvCrashPlan() {
    static std::optional<CrashPlan> plan = [] {
        const char* setting = std::getenv("EASEL_STORAGE_CRASH");
        std::optional<CrashPlan> parsed = ParseCrashPlan(setting);
        if (setting != nullptr && *setting != '\0' && !parsed)
            Debug::LogErrorf("EASEL_STORAGE_CRASH=\"{}\" is not <file name>:<step>[:<n>]; ignored", setting);
        return parsed;
    }();
    return plan;
}

// The step at which this write of `path` is to kill the process, if any.
std::optional<WriteStep> EnvCrashStep(const fs::path& path) {
    std::optional<CrashPlan>& plan = EnvCrashPlan();
    if (!plan || path.filename() != plan->file) return std::nullopt;
    if (++plan->writes != plan->nth) return std::nullopt;
    return plan->step;
}

// [SECTION] Helpers of the atomic write

// "Not there" (a missing file, or a missing folder on its way) versus every other failure.
Error FailureOf(std::string_view what, int err) {
    std::string message = fmt::format("{}: {}", what, Describe(err));
    if (err == ENOENT || err == ENOTDIR) return Error::NotFound(std::move(message));
    return Error::Io(std::move(message));
}

// An open file descriptor, closed when it goes out of scope — as the kernel does for a killed process.
class Descriptor {
public:
    Descriptor() = default;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // Returns 0 or the errno of open().
    int Open(const fs::path& path, int flags, mode_t mode = 0) {
        fd_ = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        return fd_ >= 0 ? 0 : errno;
    }
    // Returns 0 or the errno of close(); the descriptor is released either way.
    int Close() { return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }
    // Returns 0 or the errno of fsync().
    int Sync() const { return ::fsync(fd_) == 0 ? 0 : errno; }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

// Writes every byte, resuming after short writes and signals. Returns 0 or an errno.
int WriteFully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Returns 0 or the errno of rename().
int RenameFile(const fs::path& from, const fs::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Makes a completed rename durable. Returns 0 or an errno.
int SyncFolder(const fs::path& folder) {
    Descriptor dir;
    if (const int err = dir.Open(folder, O_RDONLY | O_DIRECTORY)) return err;
    // Some file systems cannot sync a folder at all (EINVAL); the rename is then as durable as they allow.
    if (::fsync(dir.get()) != 0 && errno != EINVAL) return errno;
    return 0;
}

fs::path FolderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// A write below the data folder must not leave it: every folder between the data folder and the file is
// looked at (lstat, a few per write) and a symbolic link among them refuses the write. Folders that do
// not exist yet are made as real folders by CreateParent.
MaybeError StaysInDataFolder(const fs::path& path) {
    fs::path root = DataFolder::root().lexically_normal();
    if (root.filename().empty()) root = root.parent_path();  // "/data/" -> "/data"
    const fs::path target = path.lexically_normal();
    const auto [inRoot, below] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (inRoot != root.end() || below == target.end()) return std::nullopt;
    fs::path folder = root;
    for (auto it = below; std::next(it) != target.end(); ++it) {
        folder /= *it;
        struct stat st {};
        if (::lstat(folder.c_str(), &st) != 0) {
            if (errno == ENOENT) return std::nullopt;
            return FailureOf(fmt::format("cannot write {}: cannot look at {}", path, folder), errno);
        }
        if (S_ISLNK(st.st_mode))
            return Error::Io(fmt::format("not writing {}: {} is a symbolic link out of the data folder {}",
                                         path, folder, root));
    }
    return std::nullopt;
}

MaybeError CreateParent(const fs::path& path) {
    if (auto error = StaysInDataFolder(path)) return error;
    const fs::path parent = path.parent_path();
    if (parent.empty()) return std::nullopt;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return Error::Io(fmt::format("cannot create the folder {}: {}", parent, ec.message()));
    return std::nullopt;
}

std::string TempPrefix(const fs::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// Unique within this process (counter) and among processes running now (pid).
fs::path NewTempPath(const fs::path& path) {
    static std::atomic<unsigned long> counter{0};
    return FolderOf(path) / fmt::format("{}{}-{}", TempPrefix(path), ::getpid(), counter++);
}

// Best effort: temp files of `path` that a crashed write left behind.
void RemoveLeftoverTemps(const fs::path& path) {
    const std::string prefix = TempPrefix(path);
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) leftovers.push_back(it->path());
    for (const fs::path& leftover : leftovers) fs::remove(leftover, ec);
}

// Runs one step of WriteAll unless a test hook crashes or fails it there. Returns 0, an errno or kCrashed.
template <class Op>
int RunStep(WriteStep step, Op&& op) {
    if (Triggers(CrashHook(), step)) return kCrashed;
    if (Triggers(FaultHook(), step)) return EIO;
    return op();
}

// Ends a failed WriteAll: drops the temp file so only the target remains.
Error Abandon(WriteStep step, int err, const fs::path& path, const fs::path& temp) {
    if (err == kCrashed)
        return Error::Io(fmt::format("simulated crash at {} while writing {}", Files::StepName(step), path));
    ::unlink(temp.c_str());  // already gone once renamed
    if (step == WriteStep::SyncFolder)
        return Error::Io(
            fmt::format("wrote {} but could not sync its folder ({}); the new bytes may not "
                        "survive a power cut",
                        path, Describe(err)));
    return Error::Io(
        fmt::format("cannot write {}: {} failed: {}", path, Files::StepName(step), Describe(err)));
}

}  // namespace

// [SECTION] Whole-file operations

Result<std::string> Files::ReadAll(const fs::path& path, std::size_t maxBytes) {
    const std::string what = fmt::format("cannot read {}", path);
    if (ReadFaultHook() && ReadFaultHook()(path)) return FailureOf(what, EIO);
    Descriptor fd;
    // O_NONBLOCK keeps a FIFO from blocking the open; it is rejected just below.
    if (const int err = fd.Open(path, O_RDONLY | O_NONBLOCK)) return FailureOf(what, err);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return FailureOf(what, errno);
    if (!S_ISREG(st.st_mode)) return Error::Io(fmt::format("cannot read {}: not a regular file", path));
    const auto tooLarge = [&](std::size_t size) {
        return Error::Io(fmt::format("cannot read {}: it holds {} bytes or more, over the {} allowed", path,
                                     size, maxBytes));
    };
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size > maxBytes) return tooLarge(size);

    // One spare byte, so a file of the reported size is read in one pass that also sees its end.
    std::string bytes(size + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        // A file that grows while it is read is held to the same cap.
        if (used > maxBytes) return tooLarge(used);
        if (used == bytes.size()) {
            const std::size_t grown = bytes.size() * 2;
            bytes.resize(maxBytes < grown ? maxBytes + 1 : grown);
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + used, bytes.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FailureOf(what, errno);
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return bytes;
}

MaybeError Files::WriteAll(const fs::path& path, std::string_view bytes) {
    if (path.filename().empty()) return Error::Invalid(fmt::format("cannot write {}: not a file name", path));
    if (auto error = CreateParent(path)) return error;
    RemoveLeftoverTemps(path);

    const fs::path temp = NewTempPath(path);
    const std::optional<WriteStep> killAt = EnvCrashStep(path);
    Descriptor fd;
    const auto step = [&](WriteStep s, auto&& op) -> MaybeError {
        if (killAt == s) {
            if (s == WriteStep::WriteTemp) WriteFully(fd.get(), bytes.substr(0, bytes.size() / 2));
            std::raise(SIGKILL);
        }
        const int err = RunStep(s, op);
        if (err == 0) return std::nullopt;
        // A process killed in the middle of its write leaves part of the bytes behind.
        if (err == kCrashed && s == WriteStep::WriteTemp)
            WriteFully(fd.get(), bytes.substr(0, bytes.size() / 2));
        return Abandon(s, err, path, temp);
    };
    if (auto e = step(WriteStep::OpenTemp, [&] { return fd.Open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644); }))
        return e;
    if (auto e = step(WriteStep::WriteTemp, [&] { return WriteFully(fd.get(), bytes); })) return e;
    if (auto e = step(WriteStep::SyncTemp, [&] { return fd.Sync(); })) return e;
    if (auto e = step(WriteStep::CloseTemp, [&] { return fd.Close(); })) return e;
    if (auto e = step(WriteStep::Rename, [&] { return RenameFile(temp, path); })) return e;
    return step(WriteStep::SyncFolder, [&] { return SyncFolder(FolderOf(path)); });
}

MaybeError Files::Append(const fs::path& path, std::string_view bytes) {
    if (auto error = CreateParent(path)) return error;
    Descriptor fd;
    // Io only: "not found" means nothing to a call that creates the file.
    const auto failure = [&](int err) {
        return Error::Io(fmt::format("cannot append to {}: {}", path, Describe(err)));
    };
    // O_NONBLOCK: a named pipe without a reader fails the open (ENXIO) instead of waiting for one.
    // O_NOFOLLOW: a link is refused (ELOOP) rather than followed out of the data folder.
    const int openErr = fd.Open(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (openErr == ELOOP)
        return Error::Io(fmt::format("cannot append to {}: it is a symbolic link, not a file", path));
    if (openErr == ENXIO)
        return Error::Io(fmt::format("cannot append to {}: it is a named pipe, not a file", path));
    if (openErr) return failure(openErr);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failure(errno);
    if (!S_ISREG(st.st_mode)) return Error::Io(fmt::format("cannot append to {}: not a regular file", path));
    if (const int err = WriteFully(fd.get(), bytes)) return failure(err);
    if (const int err = fd.Close()) return failure(err);
    return std::nullopt;
}

MaybeError Files::Delete(const fs::path& path) {
    if (auto error = StaysInDataFolder(path)) return error;
    RemoveLeftoverTemps(path);
    if (::unlink(path.c_str()) != 0) return FailureOf(fmt::format("cannot delete {}", path), errno);
    return std::nullopt;
}

bool Files::Exists(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

MaybeError Files::MoveAside(const fs::path& path, const fs::path& newPath) {
    if (auto error = CreateParent(newPath)) return error;
    const int err = Triggers(FaultHook(), WriteStep::Rename) ? EIO : RenameFile(path, newPath);
    if (err) return FailureOf(fmt::format("cannot move {} aside to {}", path, newPath), err);
    return std::nullopt;
}

namespace {

// [SECTION] Kept copies of damaged files

// The parts of a kept copy's name after "<name>.corrupt-", for ordering: the time, then the clash number.
std::optional<std::tuple<std::string, long>> CorruptStamp(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    constexpr std::size_t kStamp = 15;  // YYYYMMDDTHHMMSS
    if (rest.size() < kStamp) return std::nullopt;
    const auto digits = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, 8)) || rest[8] != 'T' || !digits(rest.substr(9, 6))) return std::nullopt;
    long clash = 1;
    if (rest.size() > kStamp) {
        const std::string_view suffix = rest.substr(kStamp + 1);
        const std::optional<long> number = text::ParseNumber<long>(suffix);
        if (rest[kStamp] != '-' || !digits(suffix) || !number) return std::nullopt;
        clash = *number;
    }
    return std::tuple(std::string(rest.substr(0, kStamp)), clash);
}

std::string CorruptPrefix(const fs::path& path) {
    return path.filename().string() + ".corrupt-";
}

// Whether anything (a file, a folder, a dangling link) holds the name.
bool Taken(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::vector<fs::path> Files::CorruptCopies(const fs::path& path) {
    const std::string prefix = CorruptPrefix(path);
    std::vector<std::pair<std::tuple<std::string, long>, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec))
        if (auto stamp = CorruptStamp(it->path().filename().string(), prefix))
            found.emplace_back(std::move(*stamp), it->path());
    std::sort(found.begin(), found.end());
    std::vector<fs::path> copies;
    for (auto& [stamp, copy] : found) copies.push_back(std::move(copy));
    return copies;
}

Result<fs::path> Files::KeepCorrupt(const fs::path& path, const DateTime& when, int keep) {
    const std::string base =
        fmt::format("{}{:04}{:02}{:02}T{:02}{:02}{:02}", CorruptPrefix(path), when.year(), when.month(),
                    when.day(), when.hour(), when.minute(), when.second());
    fs::path kept = FolderOf(path) / base;
    // Main thread only, so nothing takes the name between this test and the rename.
    for (int clash = 2; Taken(kept); ++clash) kept = FolderOf(path) / fmt::format("{}-{}", base, clash);
    if (auto error = MoveAside(path, kept)) return *error;

    // The copy just kept stays even when a clock set back makes it look older than the others.
    std::vector<fs::path> copies = CorruptCopies(path);
    std::erase(copies, kept);
    const std::size_t others = static_cast<std::size_t>(std::max(keep, 1) - 1);
    for (std::size_t i = 0; i + others < copies.size(); ++i) {
        std::error_code ec;
        fs::remove(copies[i], ec);
        if (ec) Debug::LogWarningf("cannot remove the old kept copy {}: {}", copies[i], ec.message());
    }
    return kept;
}

// [SECTION] Setting the test hooks

void Files::SetReadFaultInjector(std::function<bool(const fs::path&)> hook) {
    ReadFaultHook() = std::move(hook);
}

void Files::SetFaultInjector(StepHook hook) {
    FaultHook() = std::move(hook);
}

void Files::SetCrashInjector(StepHook hook) {
    CrashHook() = std::move(hook);
}

std::string_view Files::StepName(WriteStep step) {
    switch (step) {
        case WriteStep::OpenTemp:
            return "OpenTemp";
        case WriteStep::WriteTemp:
            return "WriteTemp";
        case WriteStep::SyncTemp:
            return "SyncTemp";
        case WriteStep::CloseTemp:
            return "CloseTemp";
        case WriteStep::Rename:
            return "Rename";
        case WriteStep::SyncFolder:
            return "SyncFolder";
    }
    return "?";
}

}  // namespace easel
