#pragma once
// The player's persistent record: level progress, the A/B test groups, the consent flags, the notification
// horizon and the skin states. One instance lives in the service container; it reaches the disk only when
// someone calls Save() (or one of the consent operations, which save by themselves).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "game/core/SaveKey.h"  // generated: PELLIMOR_SAVE_KEY, the build setting's bytes
#include "game/rewards/Skin.h"

namespace Corvane {

class SaveData {
public:
    // A fresh record: nothing finished, no test groups, consent unsettled, no skins registered.
    SaveData() = default;

    std::int32_t lastLevelIndex() const { return _lastLevelIndex; }
    // One more level finished; stops at the largest index instead of wrapping. Does not save.
    void IncrementLastLevelIndex();

    bool gdprAccepted() const { return _gdprAccepted; }
    bool canSkipGdprCheck() const { return _canSkipGdprCheck; }
    // Both settle the consent question and save.
    void AcceptGdpr();
    void DeferGdpr();

    std::int32_t notificationDays() const { return _notificationDays; }
    void setNotificationDays(std::int32_t days) { _notificationDays = days; }

    int testGroupCount() const { return static_cast<int>(_testGroups.size()); }
    bool testGroupAssigned() const { return !_testGroups.empty(); }
    // Replaces the groups by `count` unset entries.
    void SetTestGroupCount(int count);
    // Entry `index` = `value` (the empty string for none), with invalid UTF-8 replaced; an index outside
    // the groups changes nothing.
    void SetTestGroup(int index, std::optional<std::string_view> value);
    // Entry `index`, or none when there are no groups, the index is outside them or the entry is unset.
    std::optional<std::string> GetTestGroup(int index) const;

    const std::vector<std::int32_t>& skinIds() const { return _skinIds; }
    const std::vector<Skin::state>& SkinStates() const { return _skinStates; }
    // Registers the catalogue's ids; the state array then has one entry per id.
    void SetSkinIds(std::vector<std::int32_t> ids);
    // Sets one skin's state (the id is its position); selecting one unselects the others. Does not save.
    void SetSkinState(int id, Skin::state state);
    // The ids whose state is `state`, ascending.
    std::vector<std::int32_t> GetSkinIds(Skin::state state) const;

    // Writes the record to the save file; a failure is logged and the record stays as it is. A record that
    // Load() could not read from a file that is there writes nothing (logged once): see Load().
    void Save() const;
    // The stored record, or a fresh one (logged) when there is none or it cannot be read. A file proven
    // damaged (hash, JSON, types) is kept aside as "savedata.bin.corrupt-<time>" (the last five are kept)
    // so the next Save() cannot erase it. A file that is there but cannot be read (a device fault, no
    // permission, a folder in its place) may read at the next start: the fresh record never saves over it.
    static SaveData Load();
    // False for a record that must not replace the file it could not read.
    bool savesToFile() const { return !_saveRefused; }
    static void Delete();

    // The file's JSON text: one object, no white space, members in declaration order.
    std::string ToJson() const;
    // A record from JSON text: absent members keep their fresh values; a value of the wrong type makes the
    // whole text Invalid. Never raises.
    static easel::Result<SaveData> FromJson(std::string_view text);

private:
    static constexpr std::string_view _filename = "savedata.bin";
    // A build setting: changing it makes every existing save unreadable.
    static constexpr std::string_view _encryptKey = PELLIMOR_SAVE_KEY;
    static_assert(!_encryptKey.empty(), "the save file's key stream needs at least one byte");

    std::int32_t _lastLevelIndex = 0;
    // Empty means none assigned; an entry is unset between SetTestGroupCount and SetTestGroup.
    std::vector<std::optional<std::string>> _testGroups;
    bool _gdprAccepted = false;
    bool _canSkipGdprCheck = false;
    std::int32_t _notificationDays = 0;
    std::vector<std::int32_t> _skinIds;
    std::vector<Skin::state> _skinStates;
    // Not stored: set by Load() when the file could be neither read nor kept aside.
    bool _saveRefused = false;
    mutable bool _refusalLogged = false;
};

}  // namespace Corvane
