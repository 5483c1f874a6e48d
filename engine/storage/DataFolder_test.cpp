/*
 * Checks how the data folder's root is chosen, turned into file paths and created on disk. Both
 * the root and the environment are process-wide, so the fixture returns to the default root after
 * each test and a scoped guard restores the variables. SetRoot({}) has to follow a change of a
 * variable, since that call is what reads the environment again.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace easel {
namespace {

namespace fs = std::filesystem;

// The error's message, or "" on success: what a failed check should show.
std::string Message(const MaybeError& error) {
    return error ? error->message : std::string();
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only picks a name: the folder is not made, so the Ensure test can start without it.
        dir_ = fs::temp_directory_path() / ("easel-data-" + std::to_string(std::random_device{}()));
    }
    void TearDown() override {
        DataFolder::SetRoot({});
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
    const ScopedEnv home("HOME", "/home/player");
    {
        const ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        DataFolder::SetRoot({});
        EXPECT_EQ(DataFolder::root(), fs::path("/data/xdg/pellimor"));
    }
    // An empty or relative XDG_DATA_HOME counts as unset, so all three cases fall back to HOME.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/xdg"}) {
        const ScopedEnv unset("XDG_DATA_HOME", xdg);
        DataFolder::SetRoot({});
        EXPECT_EQ(DataFolder::root(), fs::path("/home/player/.local/share/pellimor"))
            << (xdg ? xdg : "unset");
    }
}

TEST_F(DataFolderTest, SetRootIsMadeAbsoluteAndPathOfIsInside) {
    DataFolder::SetRoot("some/relative");
    EXPECT_EQ(DataFolder::root(), fs::current_path() / "some/relative");
    DataFolder::SetRoot(dir_);
    EXPECT_EQ(DataFolder::PathOf("analytics/events.jsonl"), dir_ / "analytics" / "events.jsonl");
}

TEST_F(DataFolderTest, EnsureCreatesTheFolderOnDemand) {
    DataFolder::SetRoot(dir_ / "nested" / "data");
    EXPECT_FALSE(fs::exists(DataFolder::root()));
    EXPECT_EQ(Message(DataFolder::Ensure()), "");
    EXPECT_TRUE(fs::is_directory(DataFolder::root()));
    EXPECT_EQ(Message(DataFolder::Ensure()), "");  // already there

    // dir_ exists by now, made as a parent of nested/data. A regular file where the folder should
    // be makes Ensure fail.
    std::ofstream(dir_ / "file") << "x";
    DataFolder::SetRoot(dir_ / "file");
    const MaybeError error = DataFolder::Ensure();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, Error::Kind::Io);
}

}  // namespace
}  // namespace easel
