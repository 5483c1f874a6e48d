/*
 * Checks the clip cache against a scripted loader, which can hold loads back and records the paths
 * requested and unloaded. The tests follow the cache's own cycle: Load starts a request, Update
 * settles finished ones and trims the surplus, and the names, counts and log are read in between.
 * A last test covers the reference count of a clip on its own.
 */
#include "game/sound/ClipManager.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/resources/TextAsset.h"
#include "game/sound/Clip.h"
#include "game/sound/ScriptedClipLoader.h"

namespace Varnek {
namespace {

using ::testing::ElementsAre;
using ClipManager = SoundManager::ClipManager;

class ClipManagerTest : public ::testing::Test {
protected:
    ClipManagerTest() {
        // Forty names are more than the 32 clips the larger caches hold, so Name(32) is a valid
        // clip just beyond the size.
        for (int i = 0; i < 40; ++i) loader_->AddClip(Name(i), 1.f);
    }
    static std::string Name(int i) { return fmt::format("clip{}", i); }

    std::shared_ptr<testing::ScriptedClipLoader> loader_ = std::make_shared<testing::ScriptedClipLoader>();
    easel::LogCapture log_;
};

TEST_F(ClipManagerTest, LoadStartsOneRequestPerNameUnderTheRootPath) {
    // The fixture's clips are registered without a folder, so the path with the root in front
    // needs an entry of its own.
    loader_->AddClip("Sounds/clip1", 1.f);
    ClipManager cache("Sounds/", 32, loader_);
    const auto first = cache.Load("clip1");
    const auto again = cache.Load("clip1");
    EXPECT_EQ(first, again);
    EXPECT_THAT(loader_->requested, ElementsAre("Sounds/clip1"));
    EXPECT_EQ(first->Name, "clip1");
    EXPECT_TRUE(first->Loading());  // done requests are taken at the next update
    EXPECT_EQ(first->Length(), 0.f);
    cache.Update();
    EXPECT_FALSE(first->Loading());
    EXPECT_EQ(cache.GetClipLength("clip1"), 1.f);
    EXPECT_EQ(cache.GetClipLength("unknown"), 0.f);
}

TEST_F(ClipManagerTest, TheClipBeyondTheSizeEvictsTheLeastRecentlyRequestedUnusedOne) {
    ClipManager cache("", 32, loader_);
    for (int i = 0; i < 32; ++i) cache.Load(Name(i));
    // Settles all 32 loads first, because a clip still loading could not be evicted later.
    cache.Update();
    cache.Load(Name(0))->AddReference();  // in use: never evicted
    cache.Load(Name(1));                  // requested again: now among the most recent
    cache.Update();
    EXPECT_EQ(cache.Count(), 32);  // within the size: nothing goes

    cache.Load(Name(32));
    EXPECT_EQ(cache.Count(), 33);
    cache.Update();
    EXPECT_EQ(cache.Count(), 32);
    // From the front the ranking was 32, 1, 0, 31 and so on down to 3, 2. The walk from the back
    // meets clip 2 first, and unloading it brings the count from 33 to 32.
    EXPECT_EQ(cache.Find(Name(2)), nullptr);  // the oldest request that is neither used nor reloaded
    EXPECT_THAT(loader_->unloaded, ElementsAre(Name(2)));
    EXPECT_NE(cache.Find(Name(0)), nullptr);
    EXPECT_NE(cache.Find(Name(1)), nullptr);
    EXPECT_EQ(cache.RankedNames().front(), Name(32));
    EXPECT_EQ(cache.RankedNames().back(), Name(3));
}

TEST_F(ClipManagerTest, LoadingAndReferencedClipsStayBeyondTheSize) {
    ClipManager cache("", 1, loader_);
    loader_->holdLoads = true;
    cache.Load(Name(0));
    cache.Load(Name(1))->AddReference();
    cache.Update();
    EXPECT_EQ(cache.Count(), 2);  // one loading, one referenced (and loading)
    loader_->Finish(Name(0));
    loader_->Finish(Name(1));
    cache.Update();
    // With both loads finished only the reference still protects a clip: clip 0 goes, and clip 1
    // alone fits the size of 1.
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Find(Name(0)), nullptr);
    ASSERT_NE(cache.Find(Name(1)), nullptr);
}

TEST_F(ClipManagerTest, UnloadUnusedAndTryUnload) {
    ClipManager cache("", 32, loader_);
    cache.Load(Name(0))->AddReference();
    cache.Load(Name(1));
    loader_->holdLoads = true;
    cache.Load(Name(2));  // still loading
    // Clips 0 and 1 were requested before loads were held back, so they finish here while clip 2
    // stays pending.
    cache.Update();
    cache.UnloadUnused();
    // Clip 1 was the only one both loaded and unreferenced.
    EXPECT_THAT(cache.RankedNames(), ElementsAre(Name(2), Name(0)));

    EXPECT_TRUE(cache.TryUnload(Name(0)));  // its only reference goes, and so does the clip
    EXPECT_EQ(cache.Find(Name(0)), nullptr);
    // Clip 2 has no reference to drop, so its count stays at zero; the result says only that the
    // name was cached.
    EXPECT_TRUE(cache.TryUnload(Name(2)));  // still loading: stays
    EXPECT_NE(cache.Find(Name(2)), nullptr);
    EXPECT_FALSE(cache.TryUnload("unknown"));

    // Clip 2 is still loading at this point, which keeps it from being evicted but not from being
    // disposed with the cache.
    cache.Dispose();
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_TRUE(cache.RankedNames().empty());
}

TEST_F(ClipManagerTest, FailedLoadsAreLoggedOnceAndStayCached) {
    // A resource that exists but is not audio takes a different error path from a name that is not
    // found.
    loader_->AddResource("text", std::shared_ptr<const easel::Asset>(
                                     std::make_shared<easel::TextAsset>("text", "not a sound")));
    ClipManager cache("", 32, loader_);
    const auto missing = cache.Load("missing");
    const auto text = cache.Load("text");
    cache.Update();
    // The second update meets clips that have already failed and must not log them again.
    cache.Update();
    ASSERT_TRUE(missing->Exception);
    EXPECT_EQ(missing->Exception->message, "can't load asset name=missing");
    ASSERT_TRUE(text->Exception);
    EXPECT_EQ(text->Exception->message, "the asset is not AudioClip type=TextAsset");
    EXPECT_FALSE(missing->Loading());
    // Finished loads are taken most recently requested first.
    EXPECT_THAT(log_.Texts(easel::LogLevel::Exception),
                ElementsAre("the asset is not AudioClip type=TextAsset", "can't load asset name=missing"));
    cache.Load("missing");
    // The failed clip is still in the map, so the third Load is a hit; the two requests are those
    // for "missing" and "text".
    EXPECT_EQ(loader_->requested.size(), 2u);  // never retried
}

TEST(ClipTest, ReleasingBelowZeroIsIgnored) {
    // No request is needed, since the clip is never polled here.
    SoundManager::Clip clip(nullptr, "x");
    clip.AddReference();
    clip.ReleaseReference();
    clip.ReleaseReference();
    EXPECT_EQ(clip.ReferenceCount(), 0);
    // Had the extra release taken the count to -1, this reference would only bring it back to 0
    // and the clip would look unused.
    clip.AddReference();
    EXPECT_TRUE(clip.Referenced());
}

}  // namespace
}  // namespace Varnek
