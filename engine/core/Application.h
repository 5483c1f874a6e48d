#pragma once
// Application facts the game reads: versions, data path, system language, device region, network
// reachability, URL opening and the platform kind. Command-line overrides (--lang, --region, --offline) are
// applied by the App before the first scene.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace easel {

// The language categories the game distinguishes.
enum class SystemLanguage { Japanese, Chinese, ChineseSimplified, ChineseTraditional, English, Unknown };

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

enum class RuntimePlatform { LinuxDesktop, Headless, WebGL };

struct RegionInfo {
    std::string twoLetterISORegionName;    // "JP"
    std::string threeLetterISORegionName;  // "JPN"
    std::string displayName;               // "Japan"
};

class Application {
public:
    // The game's version (from Varnek/BuildVersion or the build) and the engine's.
    static const std::string& version();
    static void setVersion(std::string version);
    static std::string engineVersion();

    // The persistent data folder. Core knows no storage: the App installs the source (the storage
    // module's data folder) when it is built; without one the path is empty (logged as an error).
    static std::filesystem::path persistentDataPath();
    static void SetPersistentDataPathSource(std::function<std::filesystem::path()> source);

    static SystemLanguage systemLanguage();
    // Sets the language from a locale code ("ja", "en_US", "zh_CN", "zh-Hans", "zh_TW", "zh-Hant", "zh").
    static void SetLocale(std::string_view locale);
    // The category of a locale code: a bare "zh" is unspecified Chinese; zh_TW, zh_HK, zh_MO and zh-Hant are
    // traditional; zh_CN, zh_SG and zh-Hans simplified.
    static SystemLanguage LanguageOfLocale(std::string_view locale);
    static std::string_view LanguageName(SystemLanguage language);

    // The device region, or none when unknown.
    static const std::optional<RegionInfo>& region();
    // From an ISO-2 or ISO-3 code (any case); unknown codes clear the region with a warning.
    static void SetRegion(std::string_view code);
    static void ClearRegion();
    static std::optional<RegionInfo> LookUpRegion(std::string_view code);
    // The region part of a locale ("ja_JP.UTF-8" → JP), if any.
    static std::optional<RegionInfo> RegionOfLocale(std::string_view locale);

    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability reachability);

    // Opens an address through the platform (desktop: the browser). Tests install a recorder.
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    static RuntimePlatform platform();
    static void setPlatform(RuntimePlatform platform);

    // Reads the OS locale (LC_ALL, LC_MESSAGES, LANG) for language and region.
    static void InitFromEnvironment();
    static void Reset();
};

}  // namespace easel
