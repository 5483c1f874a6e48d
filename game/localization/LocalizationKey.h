/*
 * Gives each text key a compile-time name and collects the names in one array that tests can walk.
 * The constants are views of string literals, so they stay valid for the whole run and can be
 * passed around without copying. The array is built from the constants, so it has to stay below
 * them in the class. A new key needs its constant, an entry in the array, a larger array size and
 * a text in each language table.
 */
#pragma once
// LocalizationKey: every key of the text tables as a named constant. Code refers to a text by its constant;
// the string is the key line in Localization/ja, en and cn.
#include <array>
#include <string_view>

namespace Varnek::Localization {

class LocalizationKey {
public:
    // Praise fly texts after a right layer.
    static constexpr std::string_view flyTextGood = "fly_text_good";
    // LocalizationKey_test.cpp finds the praise texts by the prefix fly_text_ and expects ten
    // different ones per language, so a key added or renamed under this prefix changes that count.
    static constexpr std::string_view flyTextNice = "fly_text_nice";
    static constexpr std::string_view flyTextGoodjob = "fly_text_goodjob";
    static constexpr std::string_view flyTextWelldone = "fly_text_welldone";
    static constexpr std::string_view flyTextWow = "fly_text_wow";
    static constexpr std::string_view flyTextGreat = "fly_text_great";
    static constexpr std::string_view flyTextAmazing = "fly_text_amazing";
    static constexpr std::string_view flyTextAwesome = "fly_text_awesome";
    static constexpr std::string_view flyTextExcellent = "fly_text_excellent";
    static constexpr std::string_view flyTextFantastic = "fly_text_fantastic";

    // In-game buttons.
    static constexpr std::string_view gameUndo = "game_undo";
    static constexpr std::string_view gameHint = "game_hint";

    // Review request.
    static constexpr std::string_view reviewQuestion = "review_question";
    // The key test looks this text up in Japanese and expects no backslash followed by n in the
    // result: a line break written as an escape must have been converted by then.
    static constexpr std::string_view reviewRequest = "review_request";
    static constexpr std::string_view reviewSubmit = "review_submit";
    static constexpr std::string_view reviewProceed = "review_proceed";

    // Evening reminders: eight title and body pairs.
    static constexpr std::string_view notificationTitle1 = "notification_title_1";
    // The test picks titles by the prefix notification_title_ and expects eight different texts
    // per language.
    static constexpr std::string_view notificationTitle2 = "notification_title_2";
    static constexpr std::string_view notificationTitle3 = "notification_title_3";
    static constexpr std::string_view notificationTitle4 = "notification_title_4";
    static constexpr std::string_view notificationTitle5 = "notification_title_5";
    static constexpr std::string_view notificationTitle6 = "notification_title_6";
    static constexpr std::string_view notificationTitle7 = "notification_title_7";
    static constexpr std::string_view notificationTitle8 = "notification_title_8";
    // Bodies are counted apart from titles, by the prefix notification_body_, so two bodies with
    // the same text fail the test even when their titles differ.
    static constexpr std::string_view notificationBody1 = "notification_body_1";
    static constexpr std::string_view notificationBody2 = "notification_body_2";
    static constexpr std::string_view notificationBody3 = "notification_body_3";
    static constexpr std::string_view notificationBody4 = "notification_body_4";
    static constexpr std::string_view notificationBody5 = "notification_body_5";
    static constexpr std::string_view notificationBody6 = "notification_body_6";
    static constexpr std::string_view notificationBody7 = "notification_body_7";
    static constexpr std::string_view notificationBody8 = "notification_body_8";

    // Skin menu.
    static constexpr std::string_view skinBack = "skin_back";
    static constexpr std::string_view pageSkin = "page_skin";

    // Surprise reward overlay.
    static constexpr std::string_view surpriseRewardHeader = "surprise_reward_header";
    static constexpr std::string_view surpriseRewardAccept = "surprise_reward_accept";
    static constexpr std::string_view surpriseRewardRefuse = "surprise_reward_refuse";
    // This is the last of 38 keys: 10 praise texts, 2 buttons, 4 for the review, 16 for reminders,
    // 2 for the skin menu and 4 here. The array below states that size itself: an entry too many
    // does not compile, while one too few leaves an empty view at the end. A constant without an
    // entry still compiles.
    static constexpr std::string_view surpriseRewardGetSkin = "surprise_reward_get_skin";

    // Every key above, in the order written, so the shipped tables can be checked against the full set.
    static constexpr std::array<std::string_view, 38> all = {
        flyTextGood,
        flyTextNice,
        flyTextGoodjob,
        flyTextWelldone,
        flyTextWow,
        flyTextGreat,
        flyTextAmazing,
        flyTextAwesome,
        flyTextExcellent,
        flyTextFantastic,
        gameUndo,
        gameHint,
        reviewQuestion,
        reviewRequest,
        reviewSubmit,
        reviewProceed,
        notificationTitle1,
        notificationTitle2,
        notificationTitle3,
        notificationTitle4,
        notificationTitle5,
        notificationTitle6,
        notificationTitle7,
        notificationTitle8,
        notificationBody1,
        notificationBody2,
        notificationBody3,
        notificationBody4,
        notificationBody5,
        notificationBody6,
        notificationBody7,
        notificationBody8,
        skinBack,
        pageSkin,
        surpriseRewardHeader,
        surpriseRewardAccept,
        surpriseRewardRefuse,
        surpriseRewardGetSkin,
    };
};

}  // namespace Varnek::Localization
