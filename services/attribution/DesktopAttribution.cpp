/*
 * Records attribution calls as JSON lines in the data folder. GetInstance, OptIn and Connect all
 * go through Append, which adds the times and writes the line.
 */
#include "services/attribution/DesktopAttribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace pellimor::services {

using easel::Clock;
using easel::DataFolder;
using easel::Debug;
using easel::Files;
using easel::Time;

AttributionSdk::Instance& DesktopAttribution::GetInstance(const std::string& apiKey) {
    // Only whether the key is empty goes on to Append, so the key cannot reach the file.
    Append("instance", true, !apiKey.empty());
    // One object serves for every key. Instance is a private base, so callers reach OptIn and
    // Connect through this reference.
    return *this;
}

void DesktopAttribution::OptIn() {
    Append("opt_in", false, false);
}

void DesktopAttribution::Connect() {
    Append("connect", false, false);
}

void DesktopAttribution::Append(const char* call, bool withKeyFlag, bool hasKey) {
    nlohmann::ordered_json line;
    line["t"] = Time::realtimeSinceStartupAsDouble();
    line["at"] = Clock::Now().ToIsoString();
    line["call"] = call;
    if (withKeyFlag) line["hasKey"] = hasKey;
    // The folder has to exist before the append; if it cannot be made, the line is dropped after
    // one log entry.
    if (auto error = DataFolder::Ensure()) {
        Debug::LogError("DesktopAttribution: " + error->message);
        return;
    }
    if (auto error = Files::Append(DataFolder::PathOf(kFileName), line.dump() + '\n'))
        Debug::LogError("DesktopAttribution: " + error->message);
}

}  // namespace pellimor::services
