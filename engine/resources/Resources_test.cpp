// Index of this file:
// [SECTION] Fixture
// [SECTION] Loading and errors
// [SECTION] Caching and unloading
// [SECTION] Folders, templates and roots
// [SECTION] Async loading
// [SECTION] Custom loaders

#include "engine/resources/Resources.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Templates.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourcePath.h"
#include "engine/resources/TextAsset.h"

namespace easel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// [SECTION] Fixture

// A folder per test, holding the asset roots the test writes, removed afterwards.
class TempFolder {
public:
    // The folder name joins the test's name, the process id and a counter that runs through the
    // whole process. Two test processes running at once therefore get different folders, and so do
    // two TempFolders in one test, as when a test nests a second Resources. Outside a running test
    // there is no test info, and "x" takes its place.
    TempFolder() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                fmt::format("easel-resources-{}-{}-{}", test ? test->name() : "x", ::getpid(), counter++);
        // Process ids are reused, so a folder of the same name may be left from an earlier run. It
        // is cleared first, or its files would turn up in this test's loads.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Creates the parent folders, so a test can name a nested file directly. Writing the same file
// again replaces its content, and binary mode keeps the bytes as given, which the byte-order-mark
// test depends on. The stream closes on return, so a load that follows sees the whole file.
void WriteFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes any range of pointers to something with a name(), so it serves assets and templates alike.
// The order is kept, so comparing the result also checks the sorting.
std::vector<std::string> Names(const auto& resources) {
    std::vector<std::string> out;
    for (const auto& r : resources) out.push_back(r->name());
    return out;
}

// Member order matters here. The root is built from the temp folder and the Resources from the
// root, and destruction runs the other way, so the folder is deleted only after the instance using
// it has ended. While the fixture lives, its Resources is the current one, which is how the static
// calls in the tests reach this root.
class ResourcesTest : public ::testing::Test {
protected:
    void Write(std::string_view relative, std::string_view bytes) { WriteFile(root / relative, bytes); }

    TempFolder temp;
    // Only the path is made here; the folder appears on disk with the first Write.
    const fs::path root = temp.path() / "assets";
    Resources resources{{root}};
    LogCapture log;
};

// [SECTION] Loading and errors

TEST_F(ResourcesTest, LoadsTextAndJsonByPathWithoutExtension) {
    Write("LevelBundles/1113_v031_66.txt", "1_a\n2_b\n");
    // The "_ja" key is written before "_en" on purpose: a container that sorts its keys would put
    // "_en" first, so the check on the first key below can tell the two apart.
    Write("Localization/LocalizationSetting.json",
          R"({"_jaFontFileName":"NotoSansCJKjp-Regular","_enFontFileName":"x"})");

    const auto bundle = Resources::Load<TextAsset>("LevelBundles/1113_v031_66");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->text(), "1_a\n2_b\n");
    EXPECT_EQ(bundle->path(), "LevelBundles/1113_v031_66");
    EXPECT_EQ(bundle->name(), "1113_v031_66");
    EXPECT_EQ(bundle->typeName(), "TextAsset");

    const auto setting = Resources::Load<JsonAsset>("Localization/LocalizationSetting");
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->typeName(), "JsonAsset");
    EXPECT_EQ(setting->data()["_jaFontFileName"], "NotoSansCJKjp-Regular");
    EXPECT_EQ(setting->data().begin().key(), "_jaFontFileName");  // file order kept

    // Any asset type: the same cached objects.
    EXPECT_EQ(Resources::Load<Asset>("LevelBundles/1113_v031_66"), bundle);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, MissingResourcesAreNullWithoutALogLine) {
    Write("LevelBundles/1113_v031_66.txt", "x");
    Write("Levels/record.json", "{}");
    // The name ends in an extension that has a loader, so only the kind of the directory entry can
    // rule it out.
    fs::create_directories(root / "Folder.txt");  // a folder is not a file
    Write("Notes/readme.md", "no loader for .md");

    EXPECT_FALSE(Resources::Load<TextAsset>("LevelBundles/missing"));
    EXPECT_FALSE(Resources::Load<JsonAsset>("LevelBundles/1113_v031_66"));  // there, but of another type
    EXPECT_FALSE(Resources::Load<TextAsset>("Levels/record"));
    EXPECT_FALSE(Resources::Load<TextAsset>("Folder"));
    EXPECT_FALSE(Resources::Load<Asset>("Notes/readme"));
    EXPECT_FALSE(Resources::Load<Template>("Prefabs/NotRegistered"));
    EXPECT_TRUE(Resources::LoadAll<Asset>("Notes").empty());
    EXPECT_TRUE(Resources::LoadAll<TextAsset>("NoSuchFolder").empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, InvalidPathsReachNoFileAndLogAnErrorNamingThePath) {
    // A file just outside the root, which "../secret" would name if paths were not checked.
    WriteFile(temp.path() / "secret.txt", "outside");
    // The file outside exists as text and as JSON, so a path that escaped the root would find
    // something under either loader.
    WriteFile(temp.path() / "secret.json", "{}");
    Write("a/b.txt", "inside");

    // The s suffix keeps the length of each literal: "a\0b"s has three characters, where a plain C
    // string would end after "a". Since a/b.txt exists, "a//b" and "a/./b" would open it if handed
    // to the file system, so a null result shows that the path check refused them.
    for (const std::string& path : {"../secret"s, "a/../../secret"s, "/etc/passwd"s, "a//b"s, "a\\b"s, "."s,
                                    ""s, "a/./b"s, "a/.."s, "a\0b"s, "a/b/"s, "a\x01"s}) {
        log.Clear();
        EXPECT_FALSE(Resources::Load<TextAsset>(path));
        EXPECT_FALSE(Resources::Load<Asset>(path));
        EXPECT_FALSE(Resources::Load<Template>(path));
        const auto request = Resources::LoadAsync(path);
        Resources::Update();
        EXPECT_TRUE(request->isDone());
        EXPECT_FALSE(request->found());
        // Four calls were given the path, three Loads and one LoadAsync, and each owes one error.
        // The total line count below must also be four, so nothing else was logged. The search
        // uses the quoted form because some of these paths hold control characters.
        EXPECT_EQ(log.Count(LogLevel::Error, ResourcePath::Quote(path)), 4) << ResourcePath::Quote(path);
        EXPECT_EQ(log.lines().size(), 4u);
    }
    log.Clear();
    EXPECT_TRUE(Resources::LoadAll<Asset>("..").empty());
    EXPECT_TRUE(Resources::LoadAll<Template>("a/").empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "not a valid resource path"), 2);
    // The top folder itself is allowed for LoadAll.
    Write("top.txt", "t");
    // Only top.txt is listed: a/b.txt lies one folder down and the secret files lie outside the
    // root.
    EXPECT_EQ(Names(Resources::LoadAll<TextAsset>("")), std::vector<std::string>{"top"});
}

TEST_F(ResourcesTest, BadJsonFailsWithAnErrorAndIsRetriedOnceFixed) {
    // The JSON stops after the colon, so parsing fails at the end of the input.
    Write("Levels/bad.json", R"({"Name": )");
    EXPECT_FALSE(Resources::Load<JsonAsset>("Levels/bad"));
    EXPECT_FALSE(Resources::Load<Asset>("Levels/bad"));
    // Two loads give two errors: the failure is not cached, so the second load reads and parses
    // the file again.
    ASSERT_EQ(log.Count(LogLevel::Error, "'Levels/bad.json'"), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "parse error"), 2);

    // No Unload is needed before the next load, because a failed load leaves nothing in the cache
    // to hide the corrected file.
    Write("Levels/bad.json", R"({"Name": "1_a"})");
    const auto fixed = Resources::Load<JsonAsset>("Levels/bad");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->data()["Name"], "1_a");
}

TEST_F(ResourcesTest, TextIsUtf8WithoutByteOrderMarkAndBytesStayExact) {
    // EF BB BF is the UTF-8 byte order mark. text() leaves it out while bytes() still returns it.
    Write("Localization/ja.txt",
          "\xEF\xBB\xBF"
          "key\tテキスト\n");
    // The byte FF cannot occur in UTF-8. The load still succeeds: text() shows U+FFFD (EF BF BD)
    // in its place, bytes() keeps the FF, and one warning names the file.
    Write("Localization/bad.txt", "ok\xff!");
    const auto ja = Resources::Load<TextAsset>("Localization/ja");
    ASSERT_TRUE(ja);
    EXPECT_EQ(ja->text(), "key\tテキスト\n");
    EXPECT_EQ(ja->bytes(),
              "\xEF\xBB\xBF"
              "key\tテキスト\n");
    EXPECT_TRUE(log.lines().empty());

    const auto bad = Resources::Load<TextAsset>("Localization/bad");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->text(), "ok\xEF\xBF\xBD!");
    EXPECT_EQ(bad->bytes(), "ok\xff!");
    EXPECT_EQ(log.Count(LogLevel::Warning, "'Localization/bad.txt'"), 1);
}

// [SECTION] Caching and unloading

TEST_F(ResourcesTest, LoadsAreCachedUntilUnloaded) {
    Write("Varnek/BuildVersion.txt", "1");
    Write("Levels/1.json", "{}");
    const auto first = Resources::Load<TextAsset>("Varnek/BuildVersion");
    // Changing the file does not touch the cached asset. The next load still gives the first
    // object with text "1", and "2" is seen only after the Unload.
    Write("Varnek/BuildVersion.txt", "2");
    EXPECT_EQ(Resources::Load<TextAsset>("Varnek/BuildVersion"), first);
    EXPECT_EQ(first->text(), "1");

    EXPECT_TRUE(Resources::Unload("Varnek/BuildVersion"));
    // The first call removed the entry, so the second finds nothing cached and returns false.
    EXPECT_FALSE(Resources::Unload("Varnek/BuildVersion"));
    const auto second = Resources::Load<TextAsset>("Varnek/BuildVersion");
    ASSERT_TRUE(second);
    // Pointers can be compared here because first is still held: its address cannot be reused for
    // the new object.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->text(), "2");
    EXPECT_EQ(first->text(), "1");  // a holder keeps its object

    EXPECT_TRUE(Resources::UnloadAsset(second));
    // The path is the same, but UnloadAsset goes by the object. The first one lost its cache entry
    // at the Unload above, and holding it does not put it back.
    EXPECT_FALSE(Resources::UnloadAsset(first));  // no longer the cached one
    EXPECT_NE(Resources::Load<TextAsset>("Varnek/BuildVersion"), second);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNobodyHolds) {
    Write("a.txt", "a");
    Write("b.txt", "b");
    const auto held = Resources::Load<TextAsset>("a");
    // The returned pointer is a temporary that dies with this statement, leaving the cache as the
    // only owner of "b". Keeping it in a variable would make the asset count as used.
    ASSERT_TRUE(Resources::Load<TextAsset>("b"));  // not held
    ASSERT_EQ(Resources::cachedCount(), 2u);

    // Of the two cached assets only "b" has no outside holder, so one is dropped and one stays.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1u);
    EXPECT_EQ(Resources::cachedCount(), 1u);
    EXPECT_EQ(Resources::Load<TextAsset>("a"), held);
    const auto reread = Resources::Load<TextAsset>("b");
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->text(), "b");
}

// [SECTION] Folders, templates and roots

TEST_F(ResourcesTest, LoadAllListsOneFolderInNaturalOrder) {
    // Natural order compares the leading numbers as 1, 2, 10. Plain string order would give 10_b,
    // 1_c, 2_a, because the character "0" sorts before "_".
    Write("Skins/10_b.txt", "10");
    Write("Skins/2_a.txt", "2");
    Write("Skins/1_c.txt", "1");
    Write("Skins/3_j.json", "{}");
    Write("Skins/notes.md", "not a resource");
    Write("Skins/deeper/0_x.txt", "not directly inside");
    // Nothing comes before the dot, so there is no name to address it by, and the listing leaves
    // it out without a log line.
    Write("Skins/.txt", "no name");

    const auto texts = Resources::LoadAll<TextAsset>("Skins");
    EXPECT_EQ(Names(texts), (std::vector<std::string>{"1_c", "2_a", "10_b"}));
    EXPECT_EQ(texts[0]->path(), "Skins/1_c");
    EXPECT_EQ(texts[0], Resources::Load<TextAsset>("Skins/1_c"));  // through the cache
    // Asking for Asset sorts all types together, so the JSON file 3_j falls between two text
    // files.
    EXPECT_EQ(Names(Resources::LoadAll<Asset>("Skins")),
              (std::vector<std::string>{"1_c", "2_a", "3_j", "10_b"}));
    EXPECT_EQ(Names(Resources::LoadAll<JsonAsset>("Skins")), std::vector<std::string>{"3_j"});
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, LoadAllSkipsFilesThatFailToLoad) {
    Write("Levels/1_a.json", "{}");
    Write("Levels/2_b.json", "{");
    Write("Levels/3_c.json", "[]");
    // On POSIX systems a backslash is an ordinary character in a file name, but resource paths
    // refuse it. The listing therefore meets a file that no Load could ask for, and it warns and
    // goes on.
    Write("Levels/4\\d.json", "{}");  // a name no path can reach
    // The broken 2_b is left out and the files after it still load; an empty array is valid JSON,
    // so 3_c counts.
    EXPECT_EQ(Names(Resources::LoadAll<JsonAsset>("Levels")), (std::vector<std::string>{"1_a", "3_c"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "'Levels/2_b.json'"), 1);
    // Unescaped, the searched text is 4\\d.json: the warning prints the single backslash of the
    // file name doubled.
    EXPECT_EQ(log.Count(LogLevel::Warning, "4\\\\d.json"), 1);
}

TEST_F(ResourcesTest, TemplatesAreSeenLikeFilesInNaturalOrder) {
    // Two of these must not be listed: deep/0_x is a folder further down, and ResTestSkinsMore
    // only begins with the same letters, which a bare prefix comparison would let through.
    for (const char* path : {"ResTestSkins/10_b", "ResTestSkins/2_a", "ResTestSkins/1_c",
                             "ResTestSkins/deep/0_x", "ResTestSkinsMore/0_y"})
        Templates::Register(path, [] { return nullptr; });
    Write("ResTestSkins/0_file.txt", "a file, not a template");

    const auto all = Resources::LoadAll<Template>("ResTestSkins");
    EXPECT_EQ(Names(all), (std::vector<std::string>{"1_c", "2_a", "10_b"}));
    // Loading a template gives the registry's own object, not a copy.
    EXPECT_EQ(all[1], Templates::Find("ResTestSkins/2_a"));
    EXPECT_EQ(Resources::Load<Template>("ResTestSkins/2_a"), Templates::Find("ResTestSkins/2_a"));
    EXPECT_EQ(Names(Resources::LoadAll<TextAsset>("ResTestSkins")), std::vector<std::string>{"0_file"});
}

TEST_F(ResourcesTest, TheFirstRootThatHasAFileWins) {
    const fs::path second = temp.path() / "generated";
    WriteFile(root / "Fonts/face.txt", "source tree");
    WriteFile(second / "Fonts/face.txt", "generated");
    WriteFile(second / "Fonts/only.txt", "generated only");
    WriteFile(second / "Fonts/1_more.txt", "generated only");
    // The order of this list is the search order, so the source tree's face.txt hides the
    // generated one, while only.txt is found by falling through to the second root.
    Resources::SetRoots({root, second});

    EXPECT_EQ(Resources::Load<TextAsset>("Fonts/face")->text(), "source tree");
    EXPECT_EQ(Resources::Load<TextAsset>("Fonts/only")->text(), "generated only");
    const auto all = Resources::LoadAll<TextAsset>("Fonts");
    // The roots are merged before sorting: 1_more from the second root comes ahead of face from
    // the first, and face appears once although both roots have it.
    ASSERT_EQ(Names(all), (std::vector<std::string>{"1_more", "face", "only"}));
    EXPECT_EQ(all[1]->text(), "source tree");

    // --assets DIR: replaces the first root only, and forgets what was loaded from the old one.
    const fs::path assetsDir = temp.path() / "override";
    WriteFile(assetsDir / "Fonts/face.txt", "override");
    // The cache has to be emptied along with the root change, or the next load of Fonts/face would
    // return the cached "source tree" object.
    Resources::SetAssetsRoot(assetsDir);
    EXPECT_EQ(Resources::roots(), (std::vector<fs::path>{assetsDir, second}));
    EXPECT_EQ(Resources::Load<TextAsset>("Fonts/face")->text(), "override");
    EXPECT_EQ(Resources::Load<TextAsset>("Fonts/only")->text(), "generated only");
}

TEST_F(ResourcesTest, InstancesNestAndTheDefaultRootsAreTheBuildsAssets) {
    EXPECT_EQ(Resources::DefaultRoots(),
              (std::vector<fs::path>{fs::path(EASEL_ASSETS_DIR), fs::path(EASEL_GENERATED_ASSETS_DIR)}));
    Write("a.txt", "outer");
    const auto outer = Resources::Load<TextAsset>("a");
    {
        TempFolder innerFolder;
        WriteFile(innerFolder.path() / "a.txt", "inner");
        // The new instance becomes current as soon as it is constructed, with its own roots and an
        // empty cache, so "a" now means the inner file. It is declared after its folder and so
        // ends before the folder is deleted.
        Resources inner({innerFolder.path()});
        EXPECT_EQ(Resources::cachedCount(), 0u);
        EXPECT_EQ(Resources::Load<TextAsset>("a")->text(), "inner");
    }
    EXPECT_EQ(Resources::roots(), std::vector<fs::path>{root});
    // The fixture's instance is current again with its cache untouched: the same object comes
    // back, where a fresh read would have made another.
    EXPECT_EQ(Resources::Load<TextAsset>("a"), outer);
}

// [SECTION] Async loading

TEST_F(ResourcesTest, LoadAsyncCompletesAtTheNextUpdate) {
    Write("Sounds/Se/8Exactly! 2.txt", "not audio");
    // Loading first puts the asset in the cache, which lets the test show that a request still
    // waits for Update and then gives this same object.
    const auto cached = Resources::Load<TextAsset>("Sounds/Se/8Exactly! 2");

    const auto request = Resources::LoadAsync("Sounds/Se/8Exactly! 2");
    const auto missing = Resources::LoadAsync("Sounds/Se/missing");
    EXPECT_FALSE(request->isDone());  // even when the asset is already cached
    EXPECT_FALSE(missing->isDone());
    // Until Update completes it, a request holds the empty alternative of its variant, neither
    // asset nor template.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(request->asset()));
    EXPECT_EQ(Resources::pendingRequestCount(), 2u);

    Resources::Update();
    ASSERT_TRUE(request->isDone());
    EXPECT_TRUE(request->found());
    EXPECT_EQ(request->typeName(), "TextAsset");
    EXPECT_EQ(request->path(), "Sounds/Se/8Exactly! 2");
    EXPECT_EQ(request->as<TextAsset>(), cached);
    EXPECT_EQ(std::get<std::shared_ptr<const Asset>>(request->asset()), cached);
    // as<T> with a type other than the one found gives null, so callers can probe for a type.
    EXPECT_FALSE(request->as<JsonAsset>());
    EXPECT_FALSE(request->as<Template>());

    ASSERT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->found());
    // A missing resource still completes its request. It is done but not found, with an empty type
    // name and, as for Load, no log line.
    EXPECT_EQ(missing->typeName(), "");
    EXPECT_TRUE(log.lines().empty());

    // A request made after an Update waits for the next one.
    const auto later = Resources::LoadAsync("Sounds/Se/8Exactly! 2");
    EXPECT_FALSE(later->isDone());
    Resources::Update();
    EXPECT_EQ(later->as<TextAsset>(), cached);
    EXPECT_EQ(Resources::pendingRequestCount(), 0u);
}

TEST_F(ResourcesTest, LoadAsyncPrefersATemplateUnlessAskedForAType) {
    Templates::Register("ResTestLevels/1_a", [] { return nullptr; });
    Write("ResTestLevels/1_a.json", R"({"Name":"1_a"})");

    // Four requests for one path that has both a template and a JSON file. Without a type the
    // template wins; JsonAsset looks only at files and gets the record; TextAsset finds no file of
    // its type and completes empty; Template looks only at the registry.
    const auto any = Resources::LoadAsync("ResTestLevels/1_a");
    const auto record = Resources::LoadAsync<JsonAsset>("ResTestLevels/1_a");
    const auto text = Resources::LoadAsync<TextAsset>("ResTestLevels/1_a");
    const auto level = Resources::LoadAsync<Template>("ResTestLevels/1_a");
    Resources::Update();
    EXPECT_EQ(any->typeName(), "Template");
    EXPECT_EQ(any->as<Template>(), Templates::Find("ResTestLevels/1_a"));
    EXPECT_EQ(record->typeName(), "JsonAsset");
    EXPECT_EQ(record->as<JsonAsset>()->data()["Name"], "1_a");
    EXPECT_TRUE(text->isDone());
    EXPECT_FALSE(text->found());
    EXPECT_EQ(level->typeName(), "Template");
}

// [SECTION] Custom loaders

// An asset type that another module would add (as audio, textures and fonts are).
class BlobAsset : public Asset {
public:
    // Load<BlobAsset> filters by this name, so a loader has to be registered under the same text
    // for its files to be considered.
    static constexpr std::string_view kTypeName = "TestBlob";
    // In size(size) the outer name is the member and the inner one the parameter. Only the byte
    // count is kept, which is enough to show which bytes the loader was given.
    BlobAsset(std::string path, std::size_t size) : Asset(std::move(path)), size(size) {}
    std::string_view typeName() const override { return kTypeName; }
    const std::size_t size;
};

// Ties a registration to a scope. Loaders are shared by the whole process, so one left behind
// would change what later tests see as a resource.
class BlobLoader {
public:
    // The type name is separate from what the loader really makes, always a BlobAsset, so a test
    // can register it under a false type.
    explicit BlobLoader(const char* extension = ".blob", std::string typeName = "TestBlob")
        : extension_(extension) {
        Resources::RegisterLoader(extension, std::move(typeName),
                                  [](const std::string& path, std::string bytes) {
                                      if (bytes == "corrupt") throw std::runtime_error("bad header");
                                      return std::make_shared<BlobAsset>(path, bytes.size());
                                  });
    }
    ~BlobLoader() { Resources::UnregisterLoader(extension_); }

private:
    std::string extension_;
};

TEST_F(ResourcesTest, ALoaderRegisteredForANewExtensionMakesItsFilesResources) {
    Write("Sounds/Se/8Exactly! 2.blob", "12345");
    Write("Sounds/Se/7Great job.blob", "corrupt");
    // The file is there, but without a loader for its extension it counts as missing, so no error
    // is logged either.
    EXPECT_FALSE(Resources::Load<Asset>("Sounds/Se/8Exactly! 2"));  // no loader yet: not a resource
    EXPECT_EQ(Resources::TypeNameOfExtension("blob"), "");
    {
        BlobLoader loader;
        EXPECT_EQ(Resources::TypeNameOfExtension("blob"), "TestBlob");
        const auto blob = Resources::Load<BlobAsset>("Sounds/Se/8Exactly! 2");
        ASSERT_TRUE(blob);
        EXPECT_EQ(blob->size, 5u);
        EXPECT_EQ(blob->name(), "8Exactly! 2");
        EXPECT_EQ(Resources::Load<Asset>("Sounds/Se/8Exactly! 2"), blob);
        EXPECT_FALSE(Resources::Load<TextAsset>("Sounds/Se/8Exactly! 2"));
        EXPECT_TRUE(log.lines().empty());

        // A loader that throws: one error naming the file and carrying the loader's words.
        EXPECT_FALSE(Resources::Load<BlobAsset>("Sounds/Se/7Great job"));
        EXPECT_EQ(log.Count(LogLevel::Error, "'Sounds/Se/7Great job.blob': bad header"), 1);

        log.Clear();
        // The corrupt file is tried again and skipped, so only the good one is listed.
        EXPECT_EQ(Names(Resources::LoadAll<BlobAsset>("Sounds/Se")), std::vector<std::string>{"8Exactly! 2"});
        const auto request = Resources::LoadAsync("Sounds/Se/8Exactly! 2");
        Resources::Update();
        EXPECT_EQ(request->typeName(), "TestBlob");
        EXPECT_EQ(request->as<BlobAsset>(), blob);
    }
    EXPECT_EQ(Resources::TypeNameOfExtension("blob"), "");
}

TEST_F(ResourcesTest, LoaderRegistrationIsChecked) {
    // Five registrations are refused, one error each: an empty extension, one with a dot inside,
    // an empty type name, and a null function for each of the two kinds of loader.
    Resources::RegisterLoader("", "TestBlob", [](const std::string&, std::string) { return nullptr; });
    Resources::RegisterLoader("a.b", "TestBlob", [](const std::string&, std::string) { return nullptr; });
    Resources::RegisterLoader("blob", "", [](const std::string&, std::string) { return nullptr; });
    Resources::RegisterLoader("blob", "TestBlob", nullptr);
    Resources::RegisterFileLoader("blob", "TestBlob", nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot register a loader"), 5);
    // The last three calls used a valid extension, so this shows that a refused call registers
    // nothing.
    EXPECT_EQ(Resources::TypeNameOfExtension("blob"), "");

    // A loader whose objects are not the type it was registered for is caught, not trusted.
    Write("x.fake", "data");
    // The extension is given with a dot and in capitals, yet it is found as "fake" and matches
    // x.fake.
    BlobLoader liar(".FAKE", "TextAsset");
    EXPECT_EQ(Resources::TypeNameOfExtension("fake"), "TextAsset");
    // The registered name passes the type filter, so the file is loaded. The cast to TextAsset
    // then fails on the BlobAsset, and Load reports the mismatch and returns null.
    EXPECT_FALSE(Resources::Load<TextAsset>("x"));
    EXPECT_EQ(log.Count(LogLevel::Error, "'x' is a TestBlob, not a TextAsset"), 1);
}

// A file loader is handed the first root's file; whatever it throws, or a null result, is one error line
// naming the file, and the load gives nothing.
TEST_F(ResourcesTest, AFileLoaderGetsTheFileAndItsFailuresAreLoggedNotThrown) {
    Write("good.blob", "12345");
    Write("throws.blob", "");
    Write("odd.blob", "");
    Write("empty.blob", "");
    Resources::RegisterFileLoader(
        "blob", "TestBlob", [](const std::string& path, const std::filesystem::path& file) {
            // The file's name picks the outcome, which is why the failing files can be empty.
            const std::string stem = file.stem().string();
            if (stem == "throws") throw std::runtime_error("bad header");
            // An int is not a std::exception and carries no message, so the log can only say
            // "unknown error".
            if (stem == "odd") throw 7;
            // The null is spelled as a typed pointer because all returns of the lambda must deduce
            // the same type; a plain nullptr would not compile.
            if (stem == "empty") return std::shared_ptr<BlobAsset>();
            // The size is read from the file on disk, so the 5 expected below shows that the path
            // handed over leads to the real file.
            return std::make_shared<BlobAsset>(path, std::filesystem::file_size(file));
        });
    const auto good = Resources::Load<BlobAsset>("good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->size, 5u);
    EXPECT_TRUE(log.lines().empty());
    struct Case {
        const char* path;
        const char* logged;
    };
    for (const Case& c :
         {Case{"throws", "'throws.blob': bad header"}, Case{"odd", "'odd.blob': unknown error"},
          Case{"empty", "'empty.blob': the TestBlob loader made nothing"}}) {
        SCOPED_TRACE(c.path);
        log.Clear();
        EXPECT_FALSE(Resources::Load<BlobAsset>(c.path));
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1);
    }
    // No BlobLoader owns this registration, so it is removed by hand.
    Resources::UnregisterLoader("blob");
}

}  // namespace
}  // namespace easel
