// Feeds arbitrary bytes to the notification schedule loader. It must never crash or raise; whatever loads
// must write a text that loads back to the same schedule and the same text, one reminder a date in fire-time
// order.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/notifications/NotificationSchedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using pellimor::services::NotificationSchedule;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto loaded = NotificationSchedule::FromText(bytes);
    if (!loaded) return 0;

    const auto& scheduled = loaded.value().scheduled();
    for (std::size_t i = 1; i < scheduled.size(); ++i)
        if (!(scheduled[i - 1].fireTime.Date() < scheduled[i].fireTime.Date())) std::abort();

    const std::string text = loaded.value().ToText();
    const auto again = NotificationSchedule::FromText(text);
    if (!again || !(again.value() == loaded.value()) || again.value().ToText() != text) std::abort();
    return 0;
}
