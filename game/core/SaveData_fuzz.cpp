// Arbitrary bytes through the save file's decoding: the integrity check, the key stream, UTF-8 repair and
// the record's JSON reader must neither crash nor let an exception out. The first byte picks the road:
// most random files fail the hash, so one road seals the input with a valid hash to reach the JSON reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "game/core/SaveData.h"
#include "game/core/WeakEncrypter.h"

namespace {

constexpr std::string_view kKey = PELLIMOR_SAVE_KEY;

void ReadRecord(std::string_view text) {
    const auto record = Corvane::SaveData::FromJson(text);
    if (!record) return;
    // What was read must write again and read back the same.
    const std::string json = record.value().ToJson();
    const auto again = Corvane::SaveData::FromJson(json);
    if (!again || again.value().ToJson() != json) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        easel::Debug::SetEcho(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    using Varnek::WeakEncrypter;
    switch (data[0] % 3) {
        case 0:  // a file as it comes from disk
            if (const auto text = WeakEncrypter::Decrypt(bytes, kKey)) ReadRecord(*text);
            break;
        case 1:  // a file with a valid hash around arbitrary text
            if (const auto text = WeakEncrypter::Decrypt(WeakEncrypter::Encrypt(bytes, kKey), kKey))
                ReadRecord(*text);
            else
                __builtin_trap();  // a file we wrote must always read back
            break;
        default:  // no key: the bytes are the text
            if (const auto text = WeakEncrypter::Decrypt(bytes, std::nullopt)) ReadRecord(*text);
            break;
    }
    return 0;
}
