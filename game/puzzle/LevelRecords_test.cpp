/*
 * Exercises the record reader at two depths. The first fixture hands JSON text and in-memory
 * textures straight to Parse and Load, so no file is involved; the second writes .json and .png
 * files below a temporary asset root and goes through LoadAll, the template registry and
 * LevelBundle. Both capture the log, because Load reports a refused record only by an error line
 * and by leaving it out of the result. Templates outlive a test, so the folder fixture clears them
 * before and after each one.
 */
#include "game/puzzle/LevelRecords.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/core/LevelBundle.h"

namespace Corvane {
namespace {

namespace fs = std::filesystem;
using easel::LogLevel;

// Two textures known by path; every other path is missing.
class FakeTextures {
public:
    // All five paths have to resolve: the five-layer case lists every one of them and must be
    // refused for its count, not for a missing texture.
    FakeTextures() {
        // Each texture is 2 x 2 pixels of 4 bytes, which gives the 16 bytes of data.
        for (const char* path : {"Masks/a", "Masks/b", "Masks/c", "Masks/d", "Masks/e"})
            textures_[path] =
                std::make_shared<easel::Texture>(path, 2, 2, std::vector<std::uint8_t>(16, 255));
    }
    // The returned function keeps a pointer to this object, so it must not outlive it. A call is
    // counted before the map is searched, so misses count as well as hits.
    LevelRecords::TextureLookup lookup() const {
        return [this](const std::string& path) -> std::shared_ptr<const easel::Texture> {
            ++calls;
            const auto it = textures_.find(path);
            return it == textures_.end() ? nullptr : it->second;
        };
    }
    // Throws for an unknown path, so a mistyped path in a test fails at once instead of comparing
    // against null.
    std::shared_ptr<const easel::Texture> at(const std::string& path) const { return textures_.at(path); }
    // Mutable because lookup() is const and its function still has to count.
    mutable int calls = 0;

private:
    std::map<std::string, std::shared_ptr<const easel::Texture>> textures_;
};

// Joins the text without escaping. Only the name is put in quotes; the other arguments go in as
// raw JSON, so a string value brings its own quotes (see the default of `item`) and a case can
// pass a wrong type such as 2.5 or [16711680]. The defaults make a good record of two layers and
// two colours.
std::string Record(const std::string& name, const std::string& masks = R"(["Masks/a", "Masks/b"])",
                   const std::string& colors = R"(["#FF0000FF", "#00FF00"])",
                   const std::string& item = R"("#FDE2E4FF")", const std::string& order = "false",
                   const std::string& limit = "3") {
    return "{\"Name\": \"" + name + "\", \"TshirtColor\": " + item + ", \"maskTextures\": " + masks +
           ", \"rollerColors\": " + colors + ", \"IsConsiderOrder\": " + order +
           ", \"LimitMaskCount\": " + limit + "}";
}

class LevelRecordsTest : public ::testing::Test {
protected:
    FakeTextures textures;
    easel::LogCapture log;
};

// The values are picked to expose a member that is ignored or reordered: masks in the order b, a,
// c, one colour more than there are layers, order true and a limit of 0.
TEST_F(LevelRecordsTest, ReadsEveryMemberOfAGoodRecord) {
    const auto parsed = LevelRecords::Parse(
        {"12", Record("12", R"(["Masks/b", "Masks/a", "Masks/c"])",
                      R"(["#FF000080", "#00ff00", "#0000FF", "#123456"])", R"("#FDE2E4")", "true", "0")},
        textures.lookup());
    // Has to stop the test here, since value() is read next and a refused record has none.
    ASSERT_TRUE(parsed) << parsed.error().message;
    const LevelInfo& info = *parsed.value();
    EXPECT_EQ(info.Name, "12");
    // Six digits go in and eight come out: the missing alpha is filled with FF.
    EXPECT_EQ(info.TshirtColor.ToHex(), "#FDE2E4FF");
    ASSERT_EQ(info.maskTextures.size(), 3u);
    // Compares pointers: the record must share the very texture the lookup returned, in the order
    // the record lists them.
    EXPECT_EQ(info.maskTextures[0], textures.at("Masks/b"));
    EXPECT_EQ(info.maskTextures[2], textures.at("Masks/c"));
    ASSERT_EQ(info.rollerColors.size(), 4u) << "colours beyond the layers are kept";
    // An alpha that is given, here 80, must survive instead of being replaced by FF.
    EXPECT_EQ(info.rollerColors[0].ToHex(), "#FF000080");
    EXPECT_EQ(info.rollerColors[1].ToHex(), "#00FF00FF") << "#RRGGBB is opaque";
    EXPECT_TRUE(info.IsConsiderOrder);
    EXPECT_EQ(info.LimitMaskCount, 0) << "0 is allowed (the game reads it as 1)";
}

// One faulty record text, filed under the name "x", with a fragment that the logged reason must
// contain.
struct BadCase {
    const char* label;
    std::string text;
    const char* reason;  // part of the error line
};

TEST_F(LevelRecordsTest, RefusesBadRecordsNamingThemAndTheReason) {
    // Rows keep everything but the tested member valid, so the expected reason is not hidden by
    // another: the five-layer row also brings five colours, and 2147483648 is just one more than a
    // 32-bit signed integer holds. The misspelled member is the exception. It is unknown and also
    // leaves "LimitMaskCount" missing, and the unknown name is what must be reported.
    const std::vector<BadCase> cases = {
        {"no layers", Record("x", "[]"), "0 layers"},
        {"five layers",
         Record("x", R"(["Masks/a","Masks/b","Masks/c","Masks/d","Masks/e"])",
                R"(["#111111","#222222","#333333","#444444","#555555"])"),
         "5 layers"},
        {"fewer colours than layers", Record("x", R"(["Masks/a", "Masks/b"])", R"(["#FF0000"])"),
         "1 roller colours for 2 layers"},
        {"missing texture", Record("x", R"(["Masks/a", "Masks/nothing"])"),
         "missing texture 'Masks/nothing'"},
        {"texture outside the assets", Record("x", R"(["../secret", "Masks/a"])"),
         "missing texture '../secret'"},
        {"texture not a string", Record("x", R"(["Masks/a", 7])"), "texture 7 is not a path"},
        {"bad item colour", Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("pink")"),
         "bad colour \"pink\""},
        {"item colour of 5 digits", Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("#12345")"),
         "bad colour"},
        {"colour without #", Record("x", R"(["Masks/a"])", R"(["FF0000"])"), "bad colour \"FF0000\""},
        {"colour with bad digits", Record("x", R"(["Masks/a"])", R"(["#GG0000"])"), "bad colour \"#GG0000\""},
        {"colour not a string", Record("x", R"(["Masks/a"])", "[16711680]"), "bad colour 16711680"},
        {"negative limit", Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("#FFFFFF")", "false", "-1"),
         "negative \"LimitMaskCount\" -1"},
        {"limit past 32 bits",
         Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("#FFFFFF")", "false", "2147483648"), "too large"},
        {"fractional limit", Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("#FFFFFF")", "false", "2.5"),
         "\"LimitMaskCount\" is not an integer"},
        {"limit as text", Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("#FFFFFF")", "false", "\"2\""),
         "\"LimitMaskCount\" is not an integer"},
        {"order as text", Record("x", R"(["Masks/a"])", R"(["#FF0000"])", R"("#FFFFFF")", "\"yes\""),
         "\"IsConsiderOrder\" is not true or false"},
        {"masks not an array", Record("x", R"("Masks/a")"), "\"maskTextures\" is not an array"},
        {"colours not an array", Record("x", R"(["Masks/a"])", R"("#FF0000")"),
         "\"rollerColors\" is not an array"},
        {"name of another file", Record("y"), "\"Name\" is 'y', not the file's name 'x'"},
        {"name not a string", R"({"Name": 1, "TshirtColor": "#FFFFFF", "maskTextures": ["Masks/a"],
            "rollerColors": ["#FF0000"], "IsConsiderOrder": false, "LimitMaskCount": 1})",
         "\"Name\" is not a string"},
        {"missing member", R"({"Name": "x", "TshirtColor": "#FFFFFF", "maskTextures": ["Masks/a"],
            "rollerColors": ["#FF0000"], "IsConsiderOrder": false})",
         "missing member \"LimitMaskCount\""},
        {"unknown member (a typo)", R"({"Name": "x", "TshirtColor": "#FFFFFF", "maskTextures": ["Masks/a"],
            "rollerColors": ["#FF0000"], "IsConsiderOrder": false, "LimitMaskCont": 1})",
         "unknown member 'LimitMaskCont'"},
        {"not an object", R"(["Masks/a"])", "not a JSON object"},
        {"malformed JSON", R"({"Name": "x",)", "not JSON"},
        {"empty file", "", "not JSON"},
    };
    for (const BadCase& c : cases) {
        // Without this the count of one error line below would include the lines of earlier rows.
        log.Clear();
        // The bad record comes first, so a loader that gave up at the first refusal would return
        // nothing and fail the size check.
        const auto data = LevelRecords::Load({{"x", c.text}, {"ok", Record("ok")}}, textures.lookup());
        ASSERT_EQ(data->levelInfos.size(), 1u) << c.label;
        EXPECT_EQ(data->levelInfos[0]->Name, "ok") << c.label << ": the good record still loads";
        const auto errors = log.Texts(LogLevel::Error);
        // Exactly one line per refused record, even when more than one rule is broken.
        ASSERT_EQ(errors.size(), 1u) << c.label;
        EXPECT_NE(errors[0].find("level record 'Levels/x.json' refused: "), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << c.label << ": " << errors[0];
    }
}

// The second "3" is valid in itself, so only its name can refuse it. Its mask is c while the first
// has a, which tells the two apart in the result.
TEST_F(LevelRecordsTest, ARepeatedNameKeepsTheFirstRecord) {
    const auto data = LevelRecords::Load(
        {{"3", Record("3")}, {"3", Record("3", R"(["Masks/c"])")}, {"4", Record("4")}}, textures.lookup());
    ASSERT_EQ(data->levelInfos.size(), 2u);
    EXPECT_EQ(data->levelInfos[0]->maskTextures[0], textures.at("Masks/a"));
    EXPECT_EQ(data->levelInfos[1]->Name, "4");
    EXPECT_EQ(log.Count(LogLevel::Error, "level record 'Levels/3.json' refused: repeated name '3'"), 1);
}

// The lookup counts misses too, so a count of 0 shows that Parse turns the absolute path down by
// itself and does not rely on the lookup finding nothing.
TEST_F(LevelRecordsTest, AnInvalidTexturePathNeverReachesTheLookup) {
    textures.calls = 0;
    EXPECT_FALSE(
        LevelRecords::Parse({"x", Record("x", R"(["/etc/passwd"])", R"(["#FF0000"])")}, textures.lookup()));
    EXPECT_EQ(textures.calls, 0);
}

// Records and masks written into an asset root of the test's own.
class LevelFolderTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so root_ must stay declared before
    // resources_, which is built from it.
    LevelFolderTest() : root_(MakeRoot()), resources_({root_}) {
        easel::Templates::Clear();
        easel::Texture mask("mask", 4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
        fs::create_directories(root_ / "Masks");
        // Save gives a value that tests true on failure, hence EXPECT_FALSE for a written file.
        EXPECT_FALSE(easel::PngCodec::Save(mask, root_ / "Masks" / "a.png"));
        EXPECT_FALSE(easel::PngCodec::Save(mask, root_ / "Masks" / "b.png"));
    }
    // Removes the parent of root_, since MakeRoot creates a folder around "assets". The error_code
    // overload keeps a failed clean-up from throwing out of a destructor.
    ~LevelFolderTest() override {
        easel::Templates::Clear();
        std::error_code ec;
        fs::remove_all(root_.parent_path(), ec);
    }
    // The "Levels" folder appears with the first call, so a test that writes nothing runs without
    // one. The temporary stream closes at the end of its statement, so the file is complete when
    // Write returns.
    void Write(const std::string& file, const std::string& text) const {
        fs::create_directories(root_ / "Levels");
        std::ofstream(root_ / "Levels" / file, std::ios::binary) << text;
    }

    easel::LogCapture log;

private:
    // The process id separates test runs going on at the same time and the counter separates
    // fixtures within one run: the second fixture of process 4711 gets a name ending in "-4711-1".
    static fs::path MakeRoot() {
        static std::atomic<int> counter{0};
        const fs::path base = fs::temp_directory_path() / ("pellimor-levels-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an earlier run is emptied first.
        fs::remove_all(base);
        fs::create_directories(base / "assets");
        return base / "assets";
    }

    fs::path root_;
    easel::Resources resources_;
};

// As plain text "10" sorts before "2", so the expected order 2, 10 can only come from comparing
// the numbers.
TEST_F(LevelFolderTest, LoadsGoodRecordsInNaturalOrderAndSkipsBadOnes) {
    Write("10.json", Record("10"));
    Write("2.json", Record("2", R"(["Masks/b"])"));
    Write("3.json", Record("3", R"(["Masks/missing"])"));
    Write("4.json", R"({"Name": "4", )");
    Write("notes.txt", "not a record");
    const auto data = LevelRecords::LoadAll();
    ASSERT_EQ(data->levelInfos.size(), 2u);
    EXPECT_EQ(data->levelInfos[0]->Name, "2");
    EXPECT_EQ(data->levelInfos[1]->Name, "10");
    ASSERT_EQ(data->levelInfos[0]->maskTextures.size(), 1u);
    EXPECT_EQ(data->levelInfos[0]->maskTextures[0]->width(), 4) << "the texture is the decoded PNG";
    EXPECT_EQ(
        log.Count(LogLevel::Error, "level record 'Levels/3.json' refused: missing texture 'Masks/missing'"),
        1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Levels/4.json"), 1) << "malformed JSON is reported with the file";
    // One line for 3.json and one for 4.json; the total also shows that notes.txt is passed over
    // silently.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// No "Levels" folder exists here. LoadAll must still return an object, only an empty one, because
// callers dereference the result directly.
TEST_F(LevelFolderTest, NoRecordsAtAllIsAnError) {
    EXPECT_TRUE(LevelRecords::LoadAll()->levelInfos.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "no level records"), 1);
}

TEST_F(LevelFolderTest, TemplatesListTheLevelsAndBuildTheirObjects) {
    Write("1.json", Record("1"));
    Write("2.json", Record("2"));
    Write("10.json", Record("10"));
    easel::Scene scene;
    LevelRecords::LoadAndRegister();
    // Made after the registration, because the bundle lists the templates that exist at that
    // moment.
    const LevelBundle all = LevelBundle::CreateByAll();
    EXPECT_EQ(all.GetLevelNames(), (std::vector<std::string>{"1", "2", "10"}));
    const auto prefab = all.LoadLevelPrefab("10");
    ASSERT_TRUE(prefab);
    easel::SceneObject* object = easel::Instantiate(*prefab);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->name(), "10") << "the default factory makes an empty object named after the level";

    // A factory of the scene's own receives the record.
    std::shared_ptr<LevelInfo> seen;
    const auto data = LevelRecords::LoadAll();
    // Replaces the templates registered above under the same paths. The function refers to the
    // local `seen`, so these templates must not be built once the test has returned; the fixture's
    // destructor clears them.
    LevelRecords::RegisterTemplates(*data, [&seen](const std::shared_ptr<LevelInfo>& info) {
        seen = info;
        return easel::CreateObject("level " + info->Name);
    });
    // `all` is older than the new factory and still reaches it, so the bundle finds a template by
    // its path at the time of the call.
    easel::SceneObject* built = easel::Instantiate(*all.LoadLevelPrefab("2"));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->name(), "level 2");
    ASSERT_TRUE(seen);
    // The records are in the order 1, 2, 10, so index 1 is level "2". Equal pointers mean that the
    // factory gets the loaded record itself and not a copy.
    EXPECT_EQ(seen, data->levelInfos[1]);
}

}  // namespace
}  // namespace Corvane
