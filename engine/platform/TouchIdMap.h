#pragma once
// Gives each finger on a touch device a small id (the lowest free one, from 0) for as long as it is down, and
// remembers where it was last seen. SDL names a finger by its device and a 64-bit id that may be large or
// reused across devices; Input wants small non-negative ints.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace easel {

class TouchIdMap {
public:
    struct Key {
        std::int64_t device = 0;
        std::int64_t finger = 0;
        bool operator==(const Key&) const = default;
    };
    struct Contact {
        int id = 0;
        glm::vec2 position{0.f};
    };

    // The finger's id, assigning one if it has none yet.
    int Acquire(Key key, glm::vec2 position);
    // The id of a finger that is down (its position updated); none otherwise.
    std::optional<int> Move(Key key, glm::vec2 position);
    // Frees the finger's id and returns it; none for a finger that is not down.
    std::optional<int> Release(Key key);
    // Every finger down, in order of first contact, with its last position; the map is emptied.
    std::vector<Contact> ReleaseAll();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Key key;
        Contact contact;
    };
    std::vector<Entry>::iterator FindEntry(Key key);

    std::vector<Entry> entries_;
};

}  // namespace easel
