/*
 * Fingers that are down sit in one vector, searched linearly: Acquire adds an entry, Release and
 * ReleaseAll remove it, and an id is taken exactly while its entry exists.
 */
#include "engine/platform/TouchIdMap.h"

#include <algorithm>

namespace easel {

std::vector<TouchIdMap::Entry>::iterator TouchIdMap::FindEntry(Key key) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
}

int TouchIdMap::Acquire(Key key, glm::vec2 position) {
    if (const auto id = Move(key, position)) return *id;
    // Counts up past ids in use: with 1 and 2 held it gives 0, with 0 and 1 held it gives 2.
    int id = 0;
    while (std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.contact.id == id; }))
        ++id;
    entries_.push_back({key, {id, position}});
    return id;
}

std::optional<int> TouchIdMap::Move(Key key, glm::vec2 position) {
    const auto it = FindEntry(key);
    if (it == entries_.end()) return std::nullopt;
    it->contact.position = position;
    return it->contact.id;
}

std::optional<int> TouchIdMap::Release(Key key) {
    const auto it = FindEntry(key);
    if (it == entries_.end()) return std::nullopt;
    // Copied before the erase, which invalidates the iterator; erasing keeps the other entries in
    // order of contact, as ReleaseAll needs.
    const int id = it->contact.id;
    entries_.erase(it);
    return id;
}

std::vector<TouchIdMap::Contact> TouchIdMap::ReleaseAll() {
    std::vector<Contact> contacts;
    for (const Entry& e : entries_) contacts.push_back(e.contact);
    entries_.clear();
    return contacts;
}

}  // namespace easel
