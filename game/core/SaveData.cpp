#include "game/core/SaveData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/Files.h"
#include "engine/text/Utf8.h"
#include "game/core/SaveDataPathUtil.h"
#include "game/core/WeakEncrypter.h"

namespace Corvane {
namespace {

using Json = nlohmann::ordered_json;
using easel::Debug;
using easel::Error;

constexpr std::int32_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt32 = std::numeric_limits<std::int32_t>::min();

constexpr int kFirstState = static_cast<int>(Skin::state::NotShow);
constexpr int kLastState = static_cast<int>(Skin::state::Lock);

Error WrongType(std::string_view member, std::string_view expected) {
    return Error::Invalid(fmt::format("SaveData: {} is not {}", member, expected));
}

// An integer too long for 64 bits reaches us as a float; it is still an integer (a fraction is not).
bool BeyondInt64(const Json& value) {
    if (!value.is_number_float()) return false;
    const double v = value.get<double>();
    constexpr double kInt64Edge = 9223372036854775808.0;  // 2^63
    return std::isfinite(v) && std::abs(v) >= kInt64Edge;
}

bool IsInteger(const Json& value) {
    return value.is_number_integer() || BeyondInt64(value);
}

// An integer that does not fit 32 bits is pinned to the nearest one rather than wrapped.
std::int32_t ToInt32(const Json& value, std::string_view member) {
    if (BeyondInt64(value)) {
        const std::int32_t pinned = value.get<double>() < 0 ? kMinInt32 : kMaxInt32;
        Debug::LogWarningf("SaveData: {} {} is out of range; using {}", member, value.dump(), pinned);
        return pinned;
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(kMaxInt32)) return static_cast<std::int32_t>(u);
        Debug::LogWarningf("SaveData: {} {} is out of range; using {}", member, u, kMaxInt32);
        return kMaxInt32;
    }
    const auto v = value.get<std::int64_t>();
    const auto pinned = std::clamp<std::int64_t>(v, kMinInt32, kMaxInt32);
    if (pinned != v) Debug::LogWarningf("SaveData: {} {} is out of range; using {}", member, v, pinned);
    return static_cast<std::int32_t>(pinned);
}

// Reads member `name` into `out` when present; absent members keep what `out` holds.
easel::MaybeError ReadInt(const Json& j, const char* name, std::int32_t& out) {
    const auto it = j.find(name);
    if (it == j.end()) return std::nullopt;
    if (!IsInteger(*it)) return WrongType(name, "an integer");
    out = ToInt32(*it, name);
    return std::nullopt;
}

easel::MaybeError ReadBool(const Json& j, const char* name, bool& out) {
    const auto it = j.find(name);
    if (it == j.end()) return std::nullopt;
    if (!it->is_boolean()) return WrongType(name, "true or false");
    out = it->get<bool>();
    return std::nullopt;
}

// An array member whose every element passes `read`; `out` is replaced only when all of them do.
template <class T, class Read>
easel::MaybeError ReadArray(const Json& j, const char* name, std::string_view elements, std::vector<T>& out,
                            Read read) {
    const auto it = j.find(name);
    if (it == j.end()) return std::nullopt;
    if (!it->is_array()) return WrongType(name, "an array");
    std::vector<T> values;
    values.reserve(it->size());
    for (const Json& element : *it) {
        auto value = read(element);
        if (!value) return WrongType(name, fmt::format("an array of {}", elements));
        values.push_back(std::move(*value));
    }
    out = std::move(values);
    return std::nullopt;
}

std::optional<std::optional<std::string>> ReadGroup(const Json& element) {
    if (!element.is_string()) return std::nullopt;
    // The parser has checked the text's UTF-8 already.
    return std::optional<std::string>(element.get<std::string>());
}

std::optional<std::int32_t> ReadSkinId(const Json& element) {
    if (!IsInteger(element)) return std::nullopt;
    return ToInt32(element, "_skinIds");
}

// A number that names no state is a damaged entry, not a damaged file: the skin starts over hidden.
std::optional<Skin::state> ReadSkinState(const Json& element) {
    if (!IsInteger(element)) return std::nullopt;
    const std::int32_t v = ToInt32(element, "_skinStates");
    if (v < kFirstState || v > kLastState) {
        Debug::LogErrorf("SaveData: _skinStates holds {}, which is no skin state; using NotShow", v);
        return Skin::state::NotShow;
    }
    return static_cast<Skin::state>(v);
}

std::filesystem::path SavePath(std::string_view filename) {
    return Varnek::SaveDataPathUtil::MakeFullPath(filename);
}

}  // namespace

void SaveData::IncrementLastLevelIndex() {
    if (_lastLevelIndex == kMaxInt32) {
        Debug::LogWarning("SaveData: lastLevelIndex is at its largest value and stays there");
        return;
    }
    ++_lastLevelIndex;
}

void SaveData::AcceptGdpr() {
    _gdprAccepted = true;
    _canSkipGdprCheck = true;
    Save();
}

void SaveData::DeferGdpr() {
    _canSkipGdprCheck = true;
    Save();
}

void SaveData::SetTestGroupCount(int count) {
    if (count < 0) {
        Debug::LogErrorf("SaveData.SetTestGroupCount: count {} is negative; using 0", count);
        count = 0;
    }
    _testGroups.assign(static_cast<std::size_t>(count), std::nullopt);
}

void SaveData::SetTestGroup(int index, std::optional<std::string_view> value) {
    if (index < 0 || index >= testGroupCount()) return;
    // Remote texts are checked here so that the record always serialises.
    _testGroups[static_cast<std::size_t>(index)] = value ? easel::text::RepairUtf8(*value) : std::string();
}

std::optional<std::string> SaveData::GetTestGroup(int index) const {
    if (index < 0 || index >= testGroupCount()) return std::nullopt;
    return _testGroups[static_cast<std::size_t>(index)];
}

void SaveData::SetSkinIds(std::vector<std::int32_t> ids) {
    // No ids yet, or another number of them: the new ids replace the stored ones; an equal count keeps the
    // stored ids. Either way the states follow the ids' count, keeping what they hold, so that a crafted
    // or damaged save whose states do not match its ids is repaired here rather than indexed past its end.
    if (_skinIds.empty() || _skinIds.size() != ids.size()) _skinIds = std::move(ids);
    _skinStates.resize(_skinIds.size(), Skin::state::NotShow);
}

void SaveData::SetSkinState(int id, Skin::state state) {
    if (id < 0 || static_cast<std::size_t>(id) >= _skinStates.size()) {
        Debug::LogErrorf("SaveData.SetSkinState: skin id {} is outside the {} skins; ignored", id,
                         _skinStates.size());
        return;
    }
    if (state == Skin::state::Select)
        std::replace(_skinStates.begin(), _skinStates.end(), Skin::state::Select, Skin::state::NotSelect);
    _skinStates[static_cast<std::size_t>(id)] = state;
}

std::vector<std::int32_t> SaveData::GetSkinIds(Skin::state state) const {
    std::vector<std::int32_t> ids;
    for (std::size_t i = 0; i < _skinStates.size(); ++i)
        if (_skinStates[i] == state) ids.push_back(static_cast<std::int32_t>(i));
    return ids;
}

void SaveData::Save() const {
    if (_saveRefused) {
        if (!std::exchange(_refusalLogged, true))
            Debug::LogWarning(
                "SaveData: not saved: the save file could not be read at start and is left untouched "
                "until the next start");
        return;
    }
    if (auto error = Varnek::WeakEncrypter::Save(*this, _encryptKey, SavePath(_filename)))
        Debug::LogException(error->message);
}

SaveData SaveData::Load() {
    const auto path = SavePath(_filename);
    auto record = Varnek::WeakEncrypter::Load<SaveData>(_encryptKey, path);
    if (record) return std::move(record).value();
    const Error& error = record.error();
    Debug::LogException(error.message);
    SaveData fresh;
    if (error.notFound()) return fresh;
    if (error.kind != Error::Kind::Invalid) {
        fresh._saveRefused = true;
        Debug::LogErrorf("SaveData: {} is there but cannot be read; playing on without saving over it",
                         path.filename().string());
        return fresh;
    }
    // A file that was read but rejected would be lost at the next Save(): keep it for a later look.
    auto kept = easel::Files::KeepCorrupt(path, easel::Clock::Now());
    if (!kept) {
        fresh._saveRefused = true;
        Debug::LogException(kept.error().message);
        return fresh;
    }
    Debug::LogWarningf("SaveData: the unreadable save file was kept as {}", kept.value().filename().string());
    return fresh;
}

void SaveData::Delete() {
    const auto error = easel::Files::Delete(SavePath(_filename));
    if (!error) return;
    if (error->notFound())
        Debug::Log("セーブファイルはなかった。message=" + error->message);
    else
        Debug::LogException(error->message);
}

std::string SaveData::ToJson() const {
    Json groups = Json::array();
    for (const auto& group : _testGroups) groups.push_back(group.value_or(std::string()));
    Json states = Json::array();
    for (const Skin::state s : _skinStates) states.push_back(static_cast<std::int32_t>(s));
    Json j = Json::object();
    j["_lastLevelIndex"] = _lastLevelIndex;
    j["_testGroups"] = std::move(groups);
    j["_gdprAccepted"] = _gdprAccepted;
    j["_canSkipGdprCheck"] = _canSkipGdprCheck;
    j["_notificationDays"] = _notificationDays;
    j["_skinIds"] = _skinIds;
    j["_skinStates"] = std::move(states);
    // Replacing bad UTF-8 (never expected: every text is checked on the way in) keeps Save() from failing.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

easel::Result<SaveData> SaveData::FromJson(std::string_view text) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return Error::Invalid(fmt::format("SaveData: unreadable JSON: {}", e.what()));
    }
    if (!j.is_object()) return WrongType("the save text", "a JSON object");

    SaveData record;
    easel::MaybeError error;
    if (!error) error = ReadInt(j, "_lastLevelIndex", record._lastLevelIndex);
    if (!error) error = ReadArray(j, "_testGroups", "strings", record._testGroups, ReadGroup);
    if (!error) error = ReadBool(j, "_gdprAccepted", record._gdprAccepted);
    if (!error) error = ReadBool(j, "_canSkipGdprCheck", record._canSkipGdprCheck);
    if (!error) error = ReadInt(j, "_notificationDays", record._notificationDays);
    if (!error) error = ReadArray(j, "_skinIds", "integers", record._skinIds, ReadSkinId);
    if (!error) error = ReadArray(j, "_skinStates", "integers", record._skinStates, ReadSkinState);
    if (error) return *error;

    // Progress never goes below the start; a negative count can only come from an edited file.
    if (record._lastLevelIndex < 0) {
        Debug::LogWarningf("SaveData: _lastLevelIndex {} is negative; using 0", record._lastLevelIndex);
        record._lastLevelIndex = 0;
    }
    return record;
}

}  // namespace Corvane
