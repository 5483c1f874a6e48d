#include "engine/storage/Prefs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <fmt/std.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Result.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/text/ParseNumber.h"
#include "engine/text/Quote.h"
#include "engine/text/Utf8.h"

namespace easel {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct Store {
    bool open = false;
    fs::path file;  // empty: in memory only
    Json values = Json::object();
    // Set when the file could not be read, or was damaged and could not be moved aside: saving would
    // destroy it.
    std::string saveRefusal;
};

Store& State() {
    static Store store;
    return store;
}

Store& Opened() {
    if (!State().open) Prefs::Open(DataFolder::PathOf("prefs.json"));
    return State();
}

// `text` with each invalid UTF-8 byte replaced by U+FFFD, so that every stored text can be written.
std::string ValidUtf8(std::string_view text) {
    return text::RepairUtf8(text);
}

// A key for messages, in double quotes as the file writes it.
std::string Quoted(std::string_view key) {
    return text::Quote(key, {.mark = '"', .escaped = text::ControlSet::C0DelAndC1, .escapeMark = true});
}

// The shortest decimal that reads back as `f`, so the file says 0.1 rather than 0.10000000149011612.
Json FloatValue(float f) {
    const std::string text = fmt::format("{}", f);
    const double shortest = text::ParseNumber<double>(text).value_or(f);
    // Reading decimal → double → float rounds twice; keep the exact double if that ever lands elsewhere.
    const bool same = std::bit_cast<uint32_t>(static_cast<float>(shortest)) == std::bit_cast<uint32_t>(f);
    return Json(same ? shortest : static_cast<double>(f));
}

// A member of the file as the store holds it, or nothing when it is not a 32-bit int, a float or a string.
std::optional<Json> StoredValue(const Json& value) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value.is_string()) return value;
    if (value.is_number_unsigned()) {
        const uint64_t n = value.get<uint64_t>();
        if (n <= static_cast<uint64_t>(kMax)) return Json(static_cast<int32_t>(n));
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t n = value.get<int64_t>();
        if (n >= kMin && n <= kMax) return Json(static_cast<int32_t>(n));
        return std::nullopt;
    }
    if (value.is_number_float()) {
        // Doubles below this round to a finite float; FLT_MAX is written as 3.4028235e+38, a bit above it.
        constexpr double kFloatLimit = 0x1.ffffffp127;
        constexpr float kMaxFloat = std::numeric_limits<float>::max();
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) return std::nullopt;
        if (std::fabs(d) > kMaxFloat) return FloatValue(d > 0 ? kMaxFloat : -kMaxFloat);
        return FloatValue(static_cast<float>(d));
    }
    return std::nullopt;
}

Result<Json> Parse(std::string_view text) {
    Json parsed;
    try {
        parsed = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        return Error::Invalid(fmt::format("not JSON: syntax error at byte {}", e.byte));
    } catch (const Json::out_of_range&) {
        return Error::Invalid("a number is too large");
    }
    if (!parsed.is_object()) return Error::Invalid("not a JSON object");
    Json values = Json::object();
    for (const auto& [key, value] : parsed.items()) {
        std::optional<Json> stored = StoredValue(value);
        if (!stored)
            return Error::Invalid(
                fmt::format("the value of {} is not a 32-bit int, a float or a string", Quoted(key)));
        values[key] = std::move(*stored);
    }
    return values;
}

// Keeps a damaged file as "<file>.corrupt-<time>" beside the last few kept before it.
void KeepAside(Store& store, std::string_view reason) {
    Result<fs::path> kept = Files::KeepCorrupt(store.file, Clock::Now());
    if (!kept) {
        store.saveRefusal =
            fmt::format("{} could not be loaded nor moved aside, so it is left untouched", store.file);
        Debug::LogErrorf(
            "Prefs: cannot load {} ({}) nor move it aside ({}); starting with empty prefs that "
            "will not be saved",
            store.file, reason, kept.error().message);
        return;
    }
    Debug::LogErrorf("Prefs: cannot load {} ({}); kept it as {} and started with empty prefs", store.file,
                     reason, kept.value());
}

// A file that is there but could not be read (a fault of the device, not of its bytes) may read again at the
// next start: it is neither moved nor written over.
void LeaveUnread(Store& store, std::string_view reason) {
    store.saveRefusal = fmt::format("{} could not be read at start, so it is left untouched", store.file);
    Debug::LogErrorf("Prefs: cannot read {} ({}); starting with empty prefs that will not be saved",
                     store.file, reason);
}

const Json* Find(std::string_view key) {
    const Json& values = Opened().values;
    const auto it = values.find(ValidUtf8(key));
    return it == values.end() ? nullptr : &*it;
}

void Set(std::string_view key, Json value) {
    Opened().values[ValidUtf8(key)] = std::move(value);
}

}  // namespace

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    const Json* value = Find(key);
    return value && value->is_number_integer() ? value->get<int32_t>() : defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Set(key, Json(value));
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const Json* value = Find(key);
    return value && value->is_number_float() ? static_cast<float>(value->get<double>()) : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Debug::LogErrorf("Prefs: SetFloat({}, {}) refused: only finite floats can be saved",
                         Quoted(ValidUtf8(key)), value);
        return;
    }
    Set(key, FloatValue(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Json* value = Find(key);
    return value && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    std::string text = ValidUtf8(value);
    if (text.size() != value.size() || text != value)
        Debug::LogWarningf("Prefs: the value for {} is not valid UTF-8; invalid bytes were replaced",
                           Quoted(ValidUtf8(key)));
    Set(key, Json(std::move(text)));
}

bool Prefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}

void Prefs::DeleteKey(std::string_view key) {
    Opened().values.erase(ValidUtf8(key));
}

void Prefs::DeleteAll() {
    Opened().values = Json::object();
}

MaybeError Prefs::Save() {
    const Store& store = Opened();
    if (store.file.empty()) return std::nullopt;
    MaybeError error =
        store.saveRefusal.empty() ? Files::WriteAll(store.file, ToText()) : Error::Io(store.saveRefusal);
    if (error) Debug::LogErrorf("Prefs: cannot save {}: {}", store.file, error->message);
    return error;
}

void Prefs::Open(fs::path file) {
    Store& store = State();
    store = Store{};
    store.open = true;
    store.file = std::move(file);
    Result<std::string> bytes = Files::ReadAll(store.file, Files::kRecordLimit);
    if (!bytes) {
        if (!bytes.error().notFound()) LeaveUnread(store, bytes.error().message);
        return;
    }
    Result<Json> values = Parse(bytes.value());
    if (!values) return KeepAside(store, values.error().message);
    store.values = std::move(values).value();
}

void Prefs::OpenInMemory() {
    State() = Store{};
    State().open = true;
}

void Prefs::Close() {
    State() = Store{};
}

MaybeError Prefs::LoadFromText(std::string_view json) {
    Result<Json> values = Parse(json);
    if (!values) return values.error();
    Opened().values = std::move(values).value();
    return std::nullopt;
}

std::string Prefs::ToText() {
    return Opened().values.dump() + "\n";
}

}  // namespace easel
