/*
 * Exercises Skin against templates registered under "Skins/" and "SkinPreview/", then feeds its
 * ids into SaveData. A Skin takes its lists from the registry as it stands, so each test registers
 * names first and builds the Skin afterwards. Two numbers are kept apart throughout: the id parsed
 * from a template's name, and the position in the sorted folder, which the getters and the saved
 * states use. The fixture's log capture lets a test demand an exact number of error lines, or
 * none.
 */
#include "game/rewards/Skin.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Templates.h"
#include "engine/testing/Guards.h"
#include "game/core/SaveData.h"

namespace Corvane {
namespace {

using easel::LogLevel;
using State = Skin::state;

// Test templates in the catalogue's folders; the registry is emptied around every test.
class SkinTest : public ::testing::Test {
protected:
    // The factories return null because the tests look only at template names and never build an
    // object. Passing false for withPreview leaves a model without its preview, which makes the
    // two folders differ in length.
    static void Add(const std::string& name, bool withPreview = true) {
        easel::Templates::Register("Skins/" + name, [] { return nullptr; });
        if (withPreview) easel::Templates::Register("SkinPreview/" + name, [] { return nullptr; });
    }
    // Asks for one model per entry of GetIds, in position order. It needs a model behind each
    // entry, since the result is dereferenced without a check.
    static std::vector<std::string> ModelNames(const Skin& skin) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < skin.GetIds().size(); ++i)
            names.push_back(skin.GetSkinObject(static_cast<int>(i))->name());
        return names;
    }
    static int CountOf(const SaveData& save, State s) {
        return static_cast<int>(std::count(save.SkinStates().begin(), save.SkinStates().end(), s));
    }

    // Declared before log_, so it is constructed first and destroyed last.
    const easel::testing::ScopedReset templates_{&easel::Templates::Clear};
    easel::LogCapture log_;
};

TEST_F(SkinTest, IdsComeFromNamesAndSkinIdsFromPositionsInNaturalOrder) {
    // Registered out of order on purpose. Plain text order would put "12_shirt" before "2_b", so
    // the expected list can come only from comparing the numbers as numbers.
    for (const char* name : {"12_shirt", "2_b", "0_a", "5"}) Add(name);
    const Skin skin;
    // "12_shirt" carries id 12 but is skin 3: its place in the folder.
    EXPECT_EQ(ModelNames(skin), (std::vector<std::string>{"0_a", "2_b", "5", "12_shirt"}));
    EXPECT_EQ(skin.GetIds(), (std::vector<std::int32_t>{0, 2, 5, 12}));
    // Both getters take the position, so position 3 must give "12_shirt" from either folder.
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(skin.GetPreviewObject(id)->name(), skin.GetSkinObject(id)->name());
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SkinTest, ParseIdTakesTheDigitsBeforeTheFirstUnderscore) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> id;
    };
    // An empty optional means the name has no usable number. Leading zeros are read as decimal, so
    // "012_x" gives 12. INT_MAX is the largest accepted value and one more is refused, not
    // wrapped. Signs, spaces and letters before the underscore refuse the whole name.
    const Case cases[] = {
        {"0_Tshirt", 0},
        {"7", 7},
        {"012_x", 12},
        {"3_a_b", 3},
        {"2147483647_max", INT_MAX},
        {"Tshirt", {}},
        {"x1_a", {}},
        {"_a", {}},
        {"", {}},
        {"12abc_x", {}},
        {"-3_a", {}},
        {"+3_a", {}},
        {" 3_a", {}},
        {"2147483648_a", {}},
        {"99999999999_a", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Skin::ParseId(c.name), c.id) << '"' << c.name << '"';
}

// A name without a skin number keeps its place (so the other folders still line up) with id -1 and one
// error line naming it.
TEST_F(SkinTest, BadNameKeepsItsPlaceWithIdMinusOne) {
    for (const char* bad : {"Tshirt", "x1_a", "_a", "12abc_x", "-3_a", "2147483648_a", "99999999999_a"}) {
        SCOPED_TRACE(bad);
        // The fixture resets only around the whole test, so each round empties the registry and
        // the log itself.
        easel::Templates::Clear();
        log_.Clear();
        Add("0_Tshirt");
        Add("1_Hoodie");
        Add(bad);
        const Skin skin;
        ASSERT_EQ(skin.GetIds().size(), 3u);
        // Where the bad name lands depends on how it sorts against the good ones, so its place is
        // searched for. If it were absent, place would be 3 and the assertion would stop the test
        // before the names are indexed.
        const std::vector<std::string> names = ModelNames(skin);
        const auto place =
            static_cast<std::size_t>(std::find(names.begin(), names.end(), bad) - names.begin());
        ASSERT_LT(place, 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int32_t expected = i == place ? -1 : (names[i] == "0_Tshirt" ? 0 : 1);
            EXPECT_EQ(skin.GetIds()[i], expected) << names[i];
        }
        // The first count covers all errors and the second only those containing the bad name.
        // Both being 1 means the single error line is the one that names it.
        EXPECT_EQ(log_.Count(LogLevel::Error), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, bad), 1);
        EXPECT_EQ(skin.GetSkinObject(static_cast<int>(place))->name(), bad);
    }
}

TEST_F(SkinTest, IdsOutsideTheListsGiveNoneWithAnErrorLine) {
    Add("0_a");
    Add("1_b");
    const Skin skin;
    // With two skins the valid positions are 0 and 1, so -1 and 2 are the nearest misses and the
    // int limits are the farthest.
    for (const int id : {-1, 2, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(id);
        log_.Clear();
        EXPECT_EQ(skin.GetSkinObject(id), nullptr);
        EXPECT_EQ(skin.GetPreviewObject(id), nullptr);
        EXPECT_EQ(log_.Count(LogLevel::Error), 2);
        EXPECT_EQ(log_.Count(LogLevel::Error, "GetSkinObject"), 1);
        EXPECT_EQ(log_.Count(LogLevel::Error, "GetPreviewObject"), 1);
    }
    log_.Clear();
    EXPECT_NE(skin.GetSkinObject(1), nullptr);
    EXPECT_NE(skin.GetPreviewObject(0), nullptr);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SkinTest, FoldersOfDifferentLengthsAreLogged) {
    Add("0_a");
    Add("1_b");
    Add("2_c", false);
    const Skin skin;
    // Comparing the whole list of texts also proves that no second error is logged.
    EXPECT_EQ(log_.Texts(LogLevel::Error),
              (std::vector<std::string>{
                  R"(Skin: "Skins" holds 3 item models but "SkinPreview" holds 2 previews)"}));
    // The skins themselves are all there; only the missing preview gives none.
    EXPECT_EQ(skin.GetIds().size(), 3u);
    EXPECT_NE(skin.GetSkinObject(2), nullptr);
    EXPECT_EQ(skin.GetPreviewObject(2), nullptr);
}

TEST_F(SkinTest, EmptyCatalogueIsLogged) {
    const Skin skin;
    EXPECT_TRUE(skin.GetIds().empty());
    EXPECT_EQ(log_.Count(LogLevel::Error, R"(no item models in "Skins")"), 1);
}

TEST_F(SkinTest, RegistrationGivesEveryModelOneStateEvenWithABadName) {
    // "oops" has no number, so its id is -1, and it sorts behind the numbered names. It still
    // takes position 3 and a state of its own.
    for (const char* name : {"0_a", "1_b", "oops", "3_d"}) Add(name);
    const Skin skin;
    SaveData save;
    save.SetSkinIds(skin.GetIds());
    EXPECT_EQ(save.skinIds(), (std::vector<std::int32_t>{0, 1, 3, -1}));
    EXPECT_EQ(save.SkinStates(), std::vector<State>(4, State::NotShow));
}

TEST_F(SkinTest, NewVersionWithMoreModelsKeepsTheStatesAndAddsHiddenOnes) {
    for (const char* name : {"0_a", "1_b", "2_c"}) Add(name);
    SaveData save;
    // The temporary Skin reads the registry at this moment. The one built after the next two Add
    // calls sees all five names.
    save.SetSkinIds(Skin().GetIds());
    // None of the three states is NotShow, the state new skins receive, so a reset of the old
    // entries would show up.
    save.SetSkinState(0, State::NotSelect);
    save.SetSkinState(1, State::Lock);
    save.SetSkinState(2, State::Select);

    for (const char* name : {"3_d", "4_e"}) Add(name);
    save.SetSkinIds(Skin().GetIds());
    EXPECT_EQ(save.skinIds(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(save.SkinStates(), (std::vector<State>{State::NotSelect, State::Lock, State::Select,
                                                     State::NotShow, State::NotShow}));
}

// The game's rules in order — first level, reveals, a claim, an unlock, a change of worn skin — leave
// exactly one skin worn after each step, and no revealed skin hidden again.
TEST_F(SkinTest, RulesAcrossTheGameKeepExactlyOneSkinWorn) {
    for (const char* name : {"0_Tshirt", "1_Hoodie", "2_TankTop", "3_Dress"}) Add(name);
    SaveData save;
    save.SetSkinIds(Skin().GetIds());
    EXPECT_EQ(CountOf(save, State::NotShow), 4);
    EXPECT_TRUE(save.GetSkinIds(State::Select).empty());

    // Moves the first hidden skin to Lock and returns it. The list is a copy, so its front is
    // still the same skin after the state change. At least one skin must be hidden.
    const auto reveal = [&save] {
        const std::vector<std::int32_t> hidden = save.GetSkinIds(State::NotShow);
        save.SetSkinState(hidden.front(), State::Lock);
        return hidden.front();
    };
    // Compares the full list, so it fails with no skin worn as well as with two.
    const auto expectOneWorn = [&save](std::int32_t worn) {
        EXPECT_EQ(save.GetSkinIds(State::Select), std::vector<std::int32_t>{worn});
    };

    save.SetSkinState(0, State::Select);  // the first level build picks skin 0
    expectOneWorn(0);
    const std::int32_t first = reveal();  // surprise reward, declined
    EXPECT_EQ(first, 1);
    expectOneWorn(0);
    const std::int32_t second = reveal();  // surprise reward, claimed through the ad
    // Selecting skin 2 must also move skin 0 from Select to NotSelect, although no call names skin
    // 0.
    save.SetSkinState(second, State::Select);
    expectOneWorn(2);
    EXPECT_EQ(save.SkinStates()[0], State::NotSelect);
    save.SetSkinState(first, State::Select);  // unlocked from the skin menu
    expectOneWorn(1);
    save.SetSkinState(0, State::Select);  // worn again from the menu
    expectOneWorn(0);
    // Skin 3 was never revealed and stays NotShow. Skins 1 and 2 were worn once, so they end as
    // NotSelect and do not fall back to Lock.
    EXPECT_EQ(save.SkinStates(),
              (std::vector<State>{State::Select, State::NotSelect, State::NotSelect, State::NotShow}));
}

TEST_F(SkinTest, StateNamesAsLogLinesPrintThem) {
    EXPECT_EQ(ToString(State::NotShow), "NotShow");
    EXPECT_EQ(ToString(State::Select), "Select");
    EXPECT_EQ(ToString(State::NotSelect), "NotSelect");
    EXPECT_EQ(ToString(State::Lock), "Lock");
    // A value outside the enum prints as its number.
    EXPECT_EQ(ToString(static_cast<State>(9)), "9");
    EXPECT_EQ(static_cast<int>(State::Lock), 3);
}

}  // namespace
}  // namespace Corvane
