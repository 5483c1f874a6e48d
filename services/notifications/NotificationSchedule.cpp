/*
 * Holds the registered channels and the pending reminders, and turns them into JSON text and back.
 * Channels are unique by id and keep their first position; reminders are sorted by fire time with
 * at most one per date. Add keeps that order, and both Add and TakeDue need it for their binary
 * searches. FromText passes each parsed item through AddChannel and Add, so a file edited by hand
 * ends up under the same rules. The readers return a Problem, and the first one rejects the whole
 * text.
 */
#include "services/notifications/NotificationSchedule.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/text/Utf8.h"

namespace pellimor::services {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
// Why a text is not a schedule; empty while it still is one.
using Problem = std::optional<std::string>;

// Taken from the enum, so the range check and its message follow when the enum grows.
constexpr int kHighestImportance = static_cast<int>(NotificationImportance::Max);

// Leaves `out` untouched on a problem. The message starts with the field's name, so callers can
// put in front which item it belongs to.
Problem ReadText(const Json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end()) return fmt::format("\"{}\" is missing", name);
    if (!it->is_string()) return fmt::format("\"{}\" is not a text", name);
    out = it->get<std::string>();
    return std::nullopt;
}

Problem ReadChannel(const Json& item, NotificationChannel& channel) {
    if (!item.is_object()) return "a channel is not an object";
    for (const auto& [name, field] : {std::pair{"id", &channel.id}, std::pair{"name", &channel.name},
                                      std::pair{"description", &channel.description}})
        if (Problem p = ReadText(item, name, *field)) return "a channel's " + *p;
    if (channel.id.empty()) return "a channel's \"id\" is empty";
    // A number such as 4.0 is refused as well: the JSON library holds it as floating point, not as
    // an integer.
    const auto it = item.find("importance");
    if (it == item.end() || !it->is_number_integer())
        return "a channel's \"importance\" is missing or not a whole number";
    const std::int64_t importance = it->get<std::int64_t>();
    // Checked while still 64 bits wide, before the cast to the enum could give a value it does not
    // name.
    if (importance < 0 || importance > kHighestImportance)
        return fmt::format("a channel's \"importance\" {} is not 0 to {}", importance, kHighestImportance);
    channel.importance = static_cast<NotificationImportance>(importance);
    return std::nullopt;
}

Problem ReadNotification(const Json& item, LocalNotification& n) {
    if (!item.is_object()) return "a scheduled notification is not an object";
    // Read as text like the other fields, then parsed below, as LocalNotification holds a
    // DateTime.
    std::string fireTime;
    for (const auto& [name, field] :
         {std::pair{"channel", &n.channel}, std::pair{"title", &n.title}, std::pair{"text", &n.text},
          std::pair{"fireTime", &fireTime}, std::pair{"smallIcon", &n.smallIcon},
          std::pair{"largeIcon", &n.largeIcon}, std::pair{"intentData", &n.intentData}})
        if (Problem p = ReadText(item, name, *field)) return "a scheduled notification's " + *p;
    const std::optional<easel::DateTime> time = easel::DateTime::ParseIso(fireTime);
    if (!time)
        return fmt::format("the fire time \"{}\" is not a date and time YYYY-MM-DDTHH:MM:SS", fireTime);
    n.fireTime = *time;
    return std::nullopt;
}

// `out` points into `root`, which therefore has to outlive it and stay unchanged; it is set only
// on success.
Problem ReadArray(const Json& root, const char* name, const Json*& out) {
    const auto it = root.find(name);
    if (it == root.end() || !it->is_array()) return fmt::format("\"{}\" is missing or not an array", name);
    out = &*it;
    return std::nullopt;
}

// Stored texts have to be valid UTF-8, because the JSON parser refuses other bytes: an unrepaired
// text would not come back from the file as it was.
void Repair(std::string& text) {
    if (!easel::text::IsValidUtf8(text)) text = easel::text::RepairUtf8(text);
}

}  // namespace

// Returns whether anything changed, which tells the caller if a save is needed. The id is repaired
// before the search, so an id with bad bytes finds its own earlier, repaired registration.
bool NotificationSchedule::AddChannel(NotificationChannel channel) {
    Repair(channel.id);
    Repair(channel.name);
    Repair(channel.description);
    const auto it =
        std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it == channels_.end()) {
        channels_.push_back(std::move(channel));
        return true;
    }
    if (*it == channel) return false;
    *it = std::move(channel);
    return true;
}

bool NotificationSchedule::HasChannel(std::string_view id) const {
    return std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == id; });
}

// Puts the reminder in its place by time and returns the one it pushed out, if any. With "first"
// on the 23rd at 21:00:00, adding "again" at 21:00:30 that day returns "first" and leaves one
// entry for the date.
std::optional<LocalNotification> NotificationSchedule::Add(LocalNotification notification) {
    for (std::string* text : {&notification.channel, &notification.title, &notification.text,
                              &notification.smallIcon, &notification.largeIcon, &notification.intentData})
        Repair(*text);
    std::optional<LocalNotification> replaced;
    const easel::DateTime date = notification.fireTime.Date();
    const auto same = std::find_if(scheduled_.begin(), scheduled_.end(),
                                   [&](const auto& n) { return n.fireTime.Date() == date; });
    if (same != scheduled_.end()) {
        replaced = std::move(*same);
        // Removed before the insert position is searched, as erasing would invalidate an iterator
        // found earlier.
        scheduled_.erase(same);
    }
    const auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), notification.fireTime,
                                     [](const auto& time, const auto& n) { return time < n.fireTime; });
    scheduled_.insert(at, std::move(notification));
    return replaced;
}

// Removes and returns, oldest first, each reminder with a fire time up to and including `now`.
// With reminders at 21:00:00 on the 20th to the 25th and `now` at 21:00:00 on the 22nd, `end` is
// the 23rd and three are taken.
std::vector<LocalNotification> NotificationSchedule::TakeDue(const easel::DateTime& now) {
    const auto end = std::upper_bound(scheduled_.begin(), scheduled_.end(), now,
                                      [](const auto& time, const auto& n) { return time < n.fireTime; });
    std::vector<LocalNotification> due(std::make_move_iterator(scheduled_.begin()),
                                       std::make_move_iterator(end));
    // The range holds only moved-from entries by now, so it must not stay in the schedule.
    scheduled_.erase(scheduled_.begin(), end);
    return due;
}

// ordered_json keeps keys in the order they are added, so equal schedules give the same text.
std::string NotificationSchedule::ToText() const {
    OrderedJson root;
    // Made an array up front: an empty list is then written as [], which ReadArray accepts, while
    // a missing one is refused.
    root["channels"] = OrderedJson::array();
    for (const auto& c : channels_)
        root["channels"].push_back({{"id", c.id},
                                    {"name", c.name},
                                    {"description", c.description},
                                    {"importance", static_cast<int>(c.importance)}});
    root["scheduled"] = OrderedJson::array();
    for (const auto& n : scheduled_)
        root["scheduled"].push_back({{"channel", n.channel},
                                     {"title", n.title},
                                     {"text", n.text},
                                     {"fireTime", n.fireTime.ToIsoString()},
                                     {"smallIcon", n.smallIcon},
                                     {"largeIcon", n.largeIcon},
                                     {"intentData", n.intentData}});
    // Texts are valid UTF-8 by now; written as they are, not as \u escapes.
    return root.dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

// All or nothing: the schedule is built in a local and returned only when each item has been read,
// so a half-read file never gets out.
easel::Result<NotificationSchedule> NotificationSchedule::FromText(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        return easel::Error::Invalid(fmt::format("not JSON: syntax error at byte {}", e.byte));
    } catch (const Json::out_of_range&) {
        return easel::Error::Invalid("a number is too large");
    }
    if (!root.is_object()) return easel::Error::Invalid("not a JSON object");
    const Json* channels = nullptr;
    const Json* scheduled = nullptr;
    if (Problem p = ReadArray(root, "channels", channels)) return easel::Error::Invalid(*p);
    if (Problem p = ReadArray(root, "scheduled", scheduled)) return easel::Error::Invalid(*p);

    NotificationSchedule schedule;
    for (const Json& item : *channels) {
        NotificationChannel channel;
        if (Problem p = ReadChannel(item, channel)) return easel::Error::Invalid(*p);
        // AddChannel's result is not needed here; of two channels with one id in the file, the
        // later wins.
        schedule.AddChannel(std::move(channel));
    }
    for (const Json& item : *scheduled) {
        LocalNotification notification;
        if (Problem p = ReadNotification(item, notification)) return easel::Error::Invalid(*p);
        // Sorts entries that stand out of order in the file, and of two on the same date keeps the
        // later entry.
        schedule.Add(std::move(notification));
    }
    return schedule;
}

}  // namespace pellimor::services
