/*
 * Checks the desktop recorder through the file it leaves behind, and the choice of the current
 * SDK. The first test makes the calls in their usual order, then reads the raw text and the parsed
 * lines; the second starts from an empty slot and then installs a fake.
 */
#include "services/attribution/DesktopAttribution.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/testing/Guards.h"
#include "engine/testing/TestApp.h"
#include "services/attribution/FakeAttribution.h"

namespace pellimor::services {

using easel::DataFolder;
using easel::Files;

namespace {

TEST(DesktopAttribution, RecordsEachCallAsOneLineWithoutTheKey) {
    easel::testing::TestApp app;
    DesktopAttribution sdk;
    const std::string key = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    auto& instance = sdk.GetInstance(key);
    instance.OptIn();
    instance.Connect();

    const auto text = Files::ReadAll(DataFolder::PathOf("attribution.jsonl"));
    ASSERT_TRUE(text.ok());
    // Searches the raw text, not one field, so the key would be found wherever it was written.
    EXPECT_EQ(text.value().find(key), std::string::npos);

    std::istringstream lines(text.value());
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) {
        const auto json = nlohmann::json::parse(line);
        ASSERT_TRUE(json.at("t").is_number());
        ASSERT_TRUE(json.at("at").is_string());
        calls.push_back(json.at("call").get<std::string>());
        // Only the "instance" line carries "hasKey".
        if (calls.size() == 1) {
            EXPECT_EQ(json.at("hasKey"), true);
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"instance", "opt_in", "connect"}));
}

TEST(AttributionSdk, DesktopStandInUnlessAnotherIsInstalled) {
    easel::testing::TestApp app;
    const easel::testing::ScopedCurrent<AttributionSdk> standIn(nullptr);
    EXPECT_NE(dynamic_cast<DesktopAttribution*>(&AttributionSdk::current()), nullptr);
    auto fake = std::make_shared<FakeAttribution>();
    AttributionSdk::SetCurrent(fake);
    AttributionSdk::current().GetInstance("K").Connect();
    // The test keeps its own share of the fake, so it can read the calls that went through
    // current().
    EXPECT_EQ(fake->calls(), (std::vector<std::string>{"GetInstance", "Connect"}));
}

}  // namespace
}  // namespace pellimor::services
