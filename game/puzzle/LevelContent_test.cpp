// The shipped level content: the records under assets/Levels, the mask shapes under assets/Masks and the
// bundles that name the levels, checked against the ramp of assets/Levels/README.md.

// Index of this file:
// [SECTION] Helpers: paths, paint maps, colour distance, the ramp
// [SECTION] Level records
// [SECTION] Mask library
// [SECTION] Level tools

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Templates.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/core/LevelBundle.h"
#include "game/puzzle/LevelRecords.h"

namespace Corvane {
namespace {

// [SECTION] Helpers: paths, paint maps, colour distance, the ramp

namespace fs = std::filesystem;
using easel::LogLevel;

// Mask textures are square with this side. kArea is a double (262144), so limits such as 0.03 *
// kArea = 7864.32 compare with pixel counts without being rounded first.
constexpr int kSize = 512;
constexpr double kArea = kSize * kSize;

fs::path AssetsDir() {
    return fs::path(EASEL_ASSETS_DIR);
}

// Paint pixels of a mask: alpha of at least one half, as the paint shader reads it.
struct PaintMap {
    std::vector<std::uint8_t> paint;  // 1 for paint
    int count = 0;
    int edges = 0;  // neighbouring pairs (across and down) of one paint and one tape pixel
};

// Works in two passes, because the edge count reads neighbours to the right and in the next row,
// which must already be classified. Each pair is looked at once, from its left or upper pixel: a
// lone paint pixel away from the border gives 4 edges, a solid 10 × 10 square 40. Paint that
// touches the texture's border gets no edge there.
PaintMap MapOf(const easel::Texture& texture) {
    PaintMap map;
    const int w = texture.width(), h = texture.height();
    const std::uint8_t* rgba = texture.pixels().data();
    map.paint.resize(static_cast<std::size_t>(w) * h);
    std::uint8_t* paint = map.paint.data();
    for (int i = 0; i < w * h; ++i) {
        // The fourth byte of a pixel is its alpha. The comparison stores 0 or 1, so adding the
        // entries up counts the paint pixels.
        paint[i] = rgba[static_cast<std::size_t>(i) * 4 + 3] >= 128;
        map.count += paint[i];
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t p = paint[y * w + x];
            if (x + 1 < w && p != paint[y * w + x + 1]) ++map.edges;
            if (y + 1 < h && p != paint[(y + 1) * w + x]) ++map.edges;
        }
    return map;
}

// CIELAB (D65) of an sRGB colour.
std::array<double, 3> Lab(const easel::Color& c) {
    // Undoes the sRGB transfer curve, which is a straight line near black and a power curve above;
    // the channels are expected in 0 … 1.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // X and Z are divided by the D65 white point, so white comes out near 1, 1, 1 and therefore at
    // L = 100 with a and b close to 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Below the threshold a straight line replaces the cube root. Black gives f = 16/116, which
    // makes L exactly 116 * 16/116 - 16 = 0.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Plain Euclidean distance in CIELAB (the 1976 formula): 0 for equal colours, about 100 between
// black and white.
double DeltaE(const easel::Color& a, const easel::Color& b) {
    const auto p = Lab(a), q = Lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// One row of the ramp: levels first … last (the last row also covers every level after it).
struct RampRow {
    int first, last;
    std::size_t layers;
    bool order;
    int limit;
};
// The rows follow each other without gaps. Without its edge term, Score gives them 2000, 2500,
// 3000 … 5500, a step of 500 each. As the edge term stops at 499, a level of one row cannot score
// as high as a level of the next.
constexpr std::array<RampRow, 8> kRamp = {{
    {1, 7, 2, false, 3},
    {8, 15, 2, true, 3},
    {16, 22, 3, false, 3},
    {23, 32, 3, true, 3},
    {33, 44, 3, true, 2},
    {45, 52, 3, true, 1},
    {53, 59, 4, true, 2},
    {60, 66, 4, true, 1},
}};

// Accepts the whole name or nothing: "7" gives 7, while "07", "7a", "0", "-3" and "" give -1. For
// an empty name the parse error ends the condition before name[0] is read.
int LevelNumber(const std::string& name) {
    int n = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end == name.data() + name.size() && n > 0 && name[0] != '0' ? n : -1;
}

// [SECTION] Level records

// The shipped records, their masks and their scores, loaded once.
class ShippedLevelsTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, as decoding and mapping the masks for each test
    // would repeat the same work. The template registry is static, so it is cleared before the
    // records register themselves. The log capture must exist before the load and ends with this
    // function, which is why its error texts are copied into errors_.
    static void SetUpTestSuite() {
        easel::Resources resources;
        easel::LogCapture log;
        easel::Templates::Clear();
        data_ = new std::shared_ptr<LevelInfoData>(LevelRecords::LoadAndRegister());
        errors_ = new std::vector<std::string>(log.Texts(LogLevel::Error));
        bundleNames_ = new std::map<std::string, std::vector<std::string>>();
        for (const auto& text : easel::Resources::LoadAll<easel::TextAsset>("LevelBundles"))
            (*bundleNames_)[text->name()] = LevelBundle::CreateByTextAsset(*text).GetLevelNames();
        // Keyed by texture address, so a mask used by several levels is mapped once. The addresses
        // stay valid because data_ keeps the records, and with them the textures, until the suite
        // ends.
        maps_ = new std::map<const easel::Texture*, PaintMap>();
        for (const auto& info : (*data_)->levelInfos)
            for (const auto& texture : info->maskTextures)
                if (!maps_->contains(texture.get())) (*maps_)[texture.get()] = MapOf(*texture);
    }
    static void TearDownTestSuite() {
        easel::Templates::Clear();
        delete data_;
        delete errors_;
        delete bundleNames_;
        delete maps_;
    }

    static const std::vector<std::shared_ptr<LevelInfo>>& infos() { return (*data_)->levelInfos; }
    static const PaintMap& map(const std::shared_ptr<const easel::Texture>& t) { return maps_->at(t.get()); }
    // Returns null when no record has the name; the pointer belongs to data_ and must not outlive
    // the suite.
    static const LevelInfo* Find(const std::string& name) {
        for (const auto& info : infos())
            if (info->Name == name) return info.get();
        return nullptr;
    }

    // 1000 per layer, 500 for order, 500 per use below three, plus the mean edge length per layer / 32.
    static int Score(const LevelInfo& info) {
        const int layers = static_cast<int>(info.maskTextures.size());
        int edges = 0;
        for (const auto& t : info.maskTextures) edges += map(t).edges;
        // A limit of 0 counts as 1, as the record defines it, and so scores the full 1000 for
        // scarcity; limits above 3 earn nothing extra.
        const int limit = std::clamp(info.LimitMaskCount, 1, 3);
        // Example: two layers without order, limit 3 and 6400 edges give 2000 + 0 + 0 + 6400 / 64
        // = 2100. The division is by the layer count, so a record needs at least one mask.
        return 1000 * layers + (info.IsConsiderOrder ? 500 : 0) + 500 * (3 - limit) +
               std::min(499, edges / (32 * layers));
    }

    static std::shared_ptr<LevelInfoData>* data_;
    static std::vector<std::string>* errors_;
    static std::map<std::string, std::vector<std::string>>* bundleNames_;
    static std::map<const easel::Texture*, PaintMap>* maps_;
};

std::shared_ptr<LevelInfoData>* ShippedLevelsTest::data_ = nullptr;
std::vector<std::string>* ShippedLevelsTest::errors_ = nullptr;
std::map<std::string, std::vector<std::string>>* ShippedLevelsTest::bundleNames_ = nullptr;
std::map<const easel::Texture*, PaintMap>* ShippedLevelsTest::maps_ = nullptr;

TEST_F(ShippedLevelsTest, EveryRecordLoadsAndTheLevelsRunFromOneWithoutGaps) {
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors_->empty()) << errors_->front();
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(AssetsDir() / "Levels"))
        files += entry.path().extension() == ".json";
    EXPECT_EQ(infos().size(), files) << "every file under assets/Levels is a record that loads";
    ASSERT_GE(infos().size(), 66u);
    // Position and name must agree, which also rules out alphabetical order, where "10" would come
    // before "2".
    for (std::size_t i = 0; i < infos().size(); ++i)
        EXPECT_EQ(infos()[i]->Name, std::to_string(i + 1)) << "records are numbered 1, 2, 3 … in ramp order";
    const LevelBundle all = LevelBundle::CreateByAll();
    ASSERT_EQ(all.GetLevelNames().size(), infos().size());
    EXPECT_EQ(all.GetLevelNames().front(), "1");
    EXPECT_EQ(all.GetLevelNames().back(), infos().back()->Name);
}

TEST_F(ShippedLevelsTest, EveryBundleEntryHasARecordAndATemplate) {
    ASSERT_GE(bundleNames_->size(), 6u);
    for (const auto& [bundle, names] : *bundleNames_) {
        ASSERT_FALSE(names.empty()) << bundle;
        for (const std::string& entry : names) {
            // Cuts the boss mark off, so that "16_Boss" leads to record "16". Without a mark find
            // returns npos and substr keeps the whole entry.
            const std::string level = entry.substr(0, entry.find(LevelBundle::kBossMark));
            EXPECT_NE(Find(level), nullptr) << bundle << ": entry " << entry << " has no record " << level;
            EXPECT_NE(easel::Templates::Find("Levels/" + level), nullptr) << bundle << ": " << entry;
        }
    }
}

TEST_F(ShippedLevelsTest, RecordsFollowTheRampAndTheScoreNeverFalls) {
    const LevelInfo* tutorial = Find("1");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->maskTextures.size(), 2u) << "level 1 is a two-layer tutorial";
    EXPECT_FALSE(tutorial->IsConsiderOrder);
    int previous = 0;
    for (const auto& info : infos()) {
        const int level = LevelNumber(info->Name);
        ASSERT_GT(level, 0) << info->Name;
        // Starting from the last row makes it the fallback for levels beyond the table: level 70
        // matches no range and is held to the row of 60 … 66.
        const RampRow* row = &kRamp.back();
        for (const RampRow& r : kRamp)
            if (level >= r.first && level <= r.last) row = &r;
        EXPECT_EQ(info->maskTextures.size(), row->layers) << "level " << level;
        EXPECT_EQ(info->IsConsiderOrder, row->order) << "level " << level;
        EXPECT_EQ(info->LimitMaskCount, row->limit) << "level " << level;
        const int score = Score(*info);
        // Equal scores are allowed; only a drop fails. Between two rows this follows from the
        // ramp, so within a row it is the masks' edge lengths that must not shrink.
        EXPECT_GE(score, previous) << "level " << level << " is easier than the one before it";
        previous = score;
    }
}

TEST_F(ShippedLevelsTest, EachBossIsTheHardestOfItsStretch) {
    int bosses = 0;
    for (const auto& [bundle, names] : *bundleNames_) {
        // Holds the best score among ordinary entries since the last boss of this bundle. With
        // 2010 and 2040 before it, a boss needs at least 2041. It goes back to 0 after a boss, so
        // bosses are not measured against each other.
        int hardestSinceBoss = 0;
        for (const std::string& entry : names) {
            const bool boss = entry.find(LevelBundle::kBossMark) != std::string::npos;
            const LevelInfo* info = Find(entry.substr(0, entry.find(LevelBundle::kBossMark)));
            ASSERT_NE(info, nullptr) << entry;
            const int score = Score(*info);
            if (boss) {
                ++bosses;
                EXPECT_GT(score, hardestSinceBoss) << bundle << ": boss " << entry;
                hardestSinceBoss = 0;
            } else {
                hardestSinceBoss = std::max(hardestSinceBoss, score);
            }
        }
    }
    // Without this the test would pass with nothing compared if no entry carried the boss mark.
    EXPECT_GT(bosses, 0);
}

TEST_F(ShippedLevelsTest, LayersShowInTheExampleAsTheOrderDemands) {
    for (const auto& info : infos()) {
        const std::size_t n = info->maskTextures.size();
        std::vector<const PaintMap*> layers;
        for (const auto& t : info->maskTextures) {
            // The sizes are asserted before any pixel is compared, because the loop below uses one
            // index p for all layers of the level.
            ASSERT_EQ(t->width(), kSize) << info->Name;
            ASSERT_EQ(t->height(), kSize) << info->Name;
            layers.push_back(&map(t));
        }
        // Pixels each layer keeps on top of the finished example, and overlaps of every pair.
        std::vector<int> onTop(n, 0);
        // Only the entries with k < j are filled, the lower layer being the first index.
        std::vector<std::vector<int>> overlap(n, std::vector<int>(n, 0));
        std::vector<const std::uint8_t*> paint;
        for (const PaintMap* layer : layers) paint.push_back(layer->paint.data());
        // Layers are visited bottom to top, so the last one that paints the pixel stays in top. A
        // pixel painted by layers 0 and 2 adds one to overlap[0][2] and one to onTop[2]; a pixel
        // without paint adds nothing.
        for (std::size_t p = 0; p < layers[0]->paint.size(); ++p) {
            int top = -1;
            for (std::size_t k = 0; k < n; ++k) {
                if (!paint[k][p]) continue;
                top = static_cast<int>(k);
                for (std::size_t j = k + 1; j < n; ++j) overlap[k][j] += paint[j][p];
            }
            if (top >= 0) ++onTop[static_cast<std::size_t>(top)];
        }
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_GE(onTop[k], 0.03 * kArea)
                << "level " << info->Name << ": layer " << k + 1 << " hardly shows";
            for (std::size_t j = k + 1; j < n; ++j) {
                // Without order the layers may be painted in any sequence, and only layers that
                // share no pixel then give the same picture each time.
                if (!info->IsConsiderOrder) {
                    EXPECT_EQ(overlap[k][j], 0) << "level " << info->Name << " without order: layers "
                                                << k + 1 << " and " << j + 1 << " overlap";
                } else if (j == k + 1) {
                    // At least 5243 shared pixels (2 % of the area) make the order of two
                    // neighbouring layers visible. Pairs further apart, such as layers 1 and 3,
                    // are left free.
                    EXPECT_GE(overlap[k][j], 0.02 * kArea)
                        << "level " << info->Name << ": layer " << j + 1 << " is not over layer " << k + 1;
                }
            }
        }
    }
}

TEST_F(ShippedLevelsTest, PastelItemsAndClearlyDistinctRollers) {
    for (const auto& info : infos()) {
        const auto lab = Lab(info->TshirtColor);
        EXPECT_GE(lab[0], 85.0) << "level " << info->Name << ": the item colour is light";
        // The length of the (a, b) part is the colour's chroma: 0 for grey, growing with
        // saturation.
        EXPECT_LE(std::hypot(lab[1], lab[2]), 30.0) << "level " << info->Name << ": the item colour is soft";
        EXPECT_EQ(info->TshirtColor.a, 1.f) << info->Name;
        const auto& colors = info->rollerColors;
        // Runs over the roller colours, not the masks: a record may offer more rollers than
        // layers, and the extra ones must be just as easy to tell apart.
        for (std::size_t i = 0; i < colors.size(); ++i) {
            EXPECT_EQ(colors[i].a, 1.f) << info->Name;
            EXPECT_GE(DeltaE(colors[i], info->TshirtColor), 20.0)
                << "level " << info->Name << ": roller " << i + 1;
            for (std::size_t j = i + 1; j < colors.size(); ++j)
                EXPECT_GE(DeltaE(colors[i], colors[j]), 20.0)
                    << "level " << info->Name << ": rollers " << i + 1 << " and " << j + 1;
        }
    }
}

// [SECTION] Mask library

// The mask library as files.
class MaskLibraryTest : public ::testing::Test {
protected:
    // These tests load textures directly through Resources instead of LevelRecords, so the PNG
    // loader is registered here first.
    void SetUp() override { easel::PngCodec::RegisterLoader(); }
    easel::Resources resources_;
};

TEST_F(MaskLibraryTest, ShapesCoverEnoughTapeAndPaintInFamiliesWithinTheSizeBudget) {
    const auto masks = easel::Resources::LoadAll<easel::Texture>("Masks");
    ASSERT_GE(masks.size(), 40u);
    std::uintmax_t bytes = 0;
    // Sums the sizes of the files on disk, not of the decoded pixels.
    for (const auto& entry : fs::directory_iterator(AssetsDir() / "Masks")) bytes += entry.file_size();
    EXPECT_LE(bytes, 1'500'000u);
    std::set<std::string> families;
    for (const auto& mask : masks) {
        // The family is the name up to its first underscore, or the whole name without one;
        // "dot_big" belongs to "dot". The size check keeps a family named "s" from becoming empty.
        std::string family = mask->name().substr(0, mask->name().find('_'));
        if (family.size() > 1 && family.back() == 's') family.pop_back();  // "dots" is a "dot" shape
        families.insert(family);
        ASSERT_EQ(mask->width(), kSize) << mask->name();
        ASSERT_EQ(mask->height(), kSize) << mask->name();
        bool white = true;
        // Fully transparent pixels are tested too: colour must be white everywhere, and alpha
        // alone separates paint from tape.
        const std::vector<std::uint8_t>& px = mask->pixels();
        for (std::size_t i = 0; i < px.size(); i += 4)
            white = white && px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
        EXPECT_TRUE(white) << mask->name() << ": paint is white, tape transparent";
        const int paint = MapOf(*mask).count;
        EXPECT_GE(paint, 0.05 * kArea) << mask->name();
        EXPECT_GE(kArea - paint, 0.10 * kArea) << mask->name();
    }
    EXPECT_GE(families.size(), 10u);
}

TEST_F(MaskLibraryTest, CurvedAndSlantedEdgesAreAntiAliased) {
    for (const char* name :
         {"dot_big", "star_big", "heart_big", "ring_thin", "wave_1", "chevron_1", "stripe_d_4"}) {
        const auto mask = easel::Resources::Load<easel::Texture>(std::string("Masks/") + name);
        ASSERT_TRUE(mask) << name;
        // A hard step goes from fully transparent to fully opaque between neighbours: how an edge without
        // anti-aliasing looks everywhere, and a smooth one almost nowhere.
        int crossings = 0, hard = 0;
        const auto alpha = [&](int x, int y) {
            return mask->pixels()[(static_cast<std::size_t>(y) * kSize + x) * 4 + 3];
        };
        // Stops one short of the last row and column so that both neighbours exist.
        for (int y = 0; y + 1 < kSize; ++y)
            for (int x = 0; x + 1 < kSize; ++x)
                for (const auto& [a, b] :
                     {std::pair{alpha(x, y), alpha(x + 1, y)}, std::pair{alpha(x, y), alpha(x, y + 1)}}) {
                    // Only pairs on different sides of the paint threshold are on an edge. Alpha 0
                    // beside 255 is a hard step; 0 beside 140 is a crossing that counts as smooth.
                    if ((a >= 128) == (b >= 128)) continue;
                    ++crossings;
                    hard += (a == 0 || a == 255) && (b == 0 || b == 255);
                }
        // With no crossings the check below would compare 0 with 0 and pass without having seen an
        // edge.
        ASSERT_GT(crossings, 0) << name;
        EXPECT_LE(hard, crossings / 10) << name << ": " << hard << " hard steps of " << crossings;
    }
}

TEST_F(MaskLibraryTest, ShapesPointToTheStrokesEnd) {
    // The top row of a mask file is the stroke's end: the chevron's tip is near the top of the file, which is
    // the last texture row (textures run bottom row first).
    const auto chevron = easel::Resources::Load<easel::Texture>("Masks/chevron_1");
    ASSERT_TRUE(chevron);
    // Both start outside the range, so the first paint pixel sets them; highest stays -1 if the
    // middle column has no paint.
    int lowest = kSize, highest = -1;
    for (int y = 0; y < kSize; ++y)
        if (chevron->GetPixel(kSize / 2, y).a >= 0.5f) {
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    ASSERT_GE(highest, 0);
    EXPECT_GT(lowest, kSize / 2) << "the tip lies in the half the stroke reaches last";
    // At the sides the arms come down towards the stroke's start.
    int sideLowest = kSize;
    // Column 8 lies close to the left side. If it held no paint, sideLowest would stay at kSize
    // and the comparison below would fail.
    for (int y = 0; y < kSize; ++y)
        if (chevron->GetPixel(8, y).a >= 0.5f) sideLowest = std::min(sideLowest, y);
    EXPECT_LT(sideLowest, lowest);
}

// [SECTION] Level tools

// The generators reproduce the committed files byte for byte.
class LevelToolsTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    // Leftovers under the same name are removed first, so that old output cannot be taken for new.
    LevelToolsTest() : out_(fs::temp_directory_path() / ("pellimor-tools-" + std::to_string(::getpid()))) {
        fs::remove_all(out_);
        fs::create_directories(out_);
    }
    ~LevelToolsTest() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, as an exception leaving a
        // destructor would end the program.
        fs::remove_all(out_, ec);
    }
    // Runs a tool of tools/ with Debian's Python; false when it fails.
    bool Run(const std::string& tool, const std::string& arguments) const {
        const fs::path repo = AssetsDir().parent_path();
        // The line goes through the shell. The script path is quoted here, but arguments are
        // passed on as they are, so callers wrap their paths in Quote.
        const std::string command =
            "/usr/bin/python3 '" + (repo / "tools" / tool).string() + "' " + arguments;
        return std::system(command.c_str()) == 0;
    }
    // Binary mode keeps the bytes unchanged for the comparison. A file that cannot be opened reads
    // as an empty string and so differs from any file with content.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string Quote(const fs::path& p) const { return "'" + p.string() + "'"; }
    fs::path out_;
};

TEST_F(LevelToolsTest, GeneratorsReproduceTheCommittedFiles) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    const std::vector<std::string> shapes = {"chevron_3",    "stars_5", "hearts_4",
                                             "rings_target", "wave_3",  "argyle_b"};
    std::string only;
    // Each name brings its own leading space, which is why "--only" is joined below without one.
    for (const std::string& s : shapes) only += " " + s;
    ASSERT_TRUE(Run("make_masks.py", "--out " + Quote(out_ / "Masks") + " --only" + only));
    for (const std::string& s : shapes)
        EXPECT_EQ(Read(out_ / "Masks" / (s + ".png")), Read(AssetsDir() / "Masks" / (s + ".png"))) << s;
    // Reads the committed masks, not the few just generated, since the records draw on the whole
    // library.
    ASSERT_TRUE(Run("make_levels.py",
                    "--masks " + Quote(AssetsDir() / "Masks") + " --out " + Quote(out_ / "Levels")));
    int records = 0;
    for (const auto& entry : fs::directory_iterator(out_ / "Levels")) {
        ++records;
        EXPECT_EQ(Read(entry.path()), Read(AssetsDir() / "Levels" / entry.path().filename()))
            << entry.path().filename();
    }
    // The loop compares only what the tool wrote; this count makes a run with too few records
    // fail.
    EXPECT_GE(records, 66);
}

}  // namespace
}  // namespace Corvane
