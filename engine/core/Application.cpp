/*
 * Keeps process-wide facts in one file-local struct that the static accessors read and overwrite
 * without locking. Locale strings are taken apart by hand: the encoding is cut off first, then the
 * language part maps to a category and the last subtag to a region found in a table included at
 * compile time. The environment reader fills both from a single variable. Resetting swaps in a
 * fresh struct, while the data path callback is stored apart from it and survives.
 */
#include "engine/core/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/core/Debug.h"

namespace easel {
namespace {

struct RegionRow {
    const char* alpha2;
    const char* alpha3;
    const char* name;
};

constexpr RegionRow kRegions[] = {
#include "engine/core/RegionTable.inc"
};

// The member initializers are the values Reset() returns to, so a new field needs its default
// here.
struct AppState {
    std::string version = EASEL_VERSION;
    SystemLanguage language = SystemLanguage::English;
    std::optional<RegionInfo> region;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<void(const std::string&)> urlOpener;
    RuntimePlatform platform = RuntimePlatform::Headless;
};

AppState g;

// Outlives Reset(): it names where the data folder lives, not a per-run fact.
std::function<std::filesystem::path()>& DataPathSource() {
    // Built on the first call, so it is ready even if another file's static initializer installs a
    // source.
    static std::function<std::filesystem::path()> source;
    return source;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// "ja_JP.UTF-8@euro" → "ja_JP"
std::string_view StripEncoding(std::string_view locale) {
    // With neither mark present, cut is npos and substr keeps the whole text. The result is a view
    // into the caller's string and must not outlive it.
    const auto cut = locale.find_first_of(".@");
    return locale.substr(0, cut);
}

}  // namespace

const std::string& Application::version() {
    return g.version;
}
void Application::setVersion(std::string version) {
    g.version = std::move(version);
}
std::string Application::engineVersion() {
    return std::string("easel ") + EASEL_VERSION;
}

std::filesystem::path Application::persistentDataPath() {
    const auto& source = DataPathSource();
    // The source is asked on each call, so a folder that changes later is picked up.
    if (source) return source();
    Debug::LogError("Application: no persistent data folder is set up (the App installs it)");
    return {};
}

void Application::SetPersistentDataPathSource(std::function<std::filesystem::path()> source) {
    DataPathSource() = std::move(source);
}

SystemLanguage Application::LanguageOfLocale(std::string_view locale) {
    const std::string l = Lower(StripEncoding(locale));
    const std::string lang = l.substr(0, l.find_first_of("_-"));
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "en") return SystemLanguage::English;
    if (lang != "zh") return SystemLanguage::Unknown;
    // Returning here for a bare "zh" keeps substr(3) below in range: from then on l[2] is the
    // separator, so l has at least three characters.
    if (l.size() == 2) return SystemLanguage::Chinese;
    const std::string rest = l.substr(3);
    // Script subtags win over regions: zh-Hant-CN is traditional.
    if (rest.find("hant") != std::string::npos) return SystemLanguage::ChineseTraditional;
    if (rest.find("hans") != std::string::npos) return SystemLanguage::ChineseSimplified;
    // Regions must match the whole remainder: "zh_tw" leaves "tw", while "zh_tw_x" falls through
    // to plain Chinese.
    if (rest == "tw" || rest == "hk" || rest == "mo") return SystemLanguage::ChineseTraditional;
    if (rest == "cn" || rest == "sg") return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
}

std::string_view Application::LanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Japanese:
            return "Japanese";
        case SystemLanguage::Chinese:
            return "Chinese";
        case SystemLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

SystemLanguage Application::systemLanguage() {
    return g.language;
}
void Application::SetLocale(std::string_view locale) {
    g.language = LanguageOfLocale(locale);
}

std::optional<RegionInfo> Application::LookUpRegion(std::string_view code) {
    const std::string u = Upper(code);
    // The length picks the column to compare: "chn" becomes "CHN" and is matched against alpha3,
    // "jp" against alpha2.
    if (u.size() != 2 && u.size() != 3) return std::nullopt;
    for (const RegionRow& r : kRegions)
        if (u == (u.size() == 2 ? r.alpha2 : r.alpha3)) return RegionInfo{r.alpha2, r.alpha3, r.name};
    return std::nullopt;
}

std::optional<RegionInfo> Application::RegionOfLocale(std::string_view locale) {
    const std::string_view l = StripEncoding(locale);
    // Searching from the end skips a script in the middle: "zh-Hant-TW" gives "TW". A bare "ja"
    // has no separator and so no region.
    const auto sep = l.find_last_of("_-");
    if (sep == std::string_view::npos) return std::nullopt;
    const std::string_view part = l.substr(sep + 1);
    // "zh-Hans" has a script, not a region.
    if (part.size() != 2 || !std::isalpha(static_cast<unsigned char>(part[0]))) return std::nullopt;
    return LookUpRegion(part);
}

const std::optional<RegionInfo>& Application::region() {
    return g.region;
}

void Application::SetRegion(std::string_view code) {
    g.region = LookUpRegion(code);
    if (!g.region) Debug::LogWarning(fmt::format("Unknown region code '{}'; the region is unknown", code));
}

void Application::ClearRegion() {
    g.region.reset();
}

NetworkReachability Application::internetReachability() {
    return g.reachability;
}
void Application::setInternetReachability(NetworkReachability r) {
    g.reachability = r;
}

void Application::OpenURL(const std::string& url) {
    // Calling an empty std::function would throw, so without an opener the address is only logged.
    if (g.urlOpener)
        g.urlOpener(url);
    else
        Debug::Log(fmt::format("OpenURL: {}", url));
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    g.urlOpener = std::move(opener);
}

RuntimePlatform Application::platform() {
    return g.platform;
}
void Application::setPlatform(RuntimePlatform platform) {
    g.platform = platform;
}

void Application::InitFromEnvironment() {
    // The first usable variable settles both language and region, even if they come out unknown.
    // With LC_ALL="C" and LANG="ja_JP.UTF-8", LANG decides. If none is usable, the current values
    // stay.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string_view(v) == "C" || std::string_view(v) == "POSIX") continue;
        g.language = LanguageOfLocale(v);
        g.region = RegionOfLocale(v);
        return;
    }
}

void Application::Reset() {
    // This also drops the URL opener, which has to be installed again afterwards.
    g = AppState{};
}

}  // namespace easel
