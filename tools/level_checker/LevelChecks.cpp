/*
 * Reads level records and bundles from folders, tests the levels' pictures and play, and returns
 * what breaks a rule as findings. LoadRecords comes first, since the other checks take the levels
 * it produces. The picture check counts mask pixels by the combination of layers painted there;
 * the play check runs copies of a PlayModel through strokes, and CaseList folds repeated failures
 * of one rule into a single finding. Nothing is kept between calls, so the checks may follow
 * loading in any order.
 */
#include "tools/level_checker/LevelChecks.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "engine/render/Texture.h"
#include "engine/resources/TextAsset.h"
#include "game/core/LevelBundle.h"
#include "tools/level_checker/ColorDifference.h"
#include "tools/level_checker/PlayModel.h"

namespace Corvane::Tools {
namespace {

namespace fs = std::filesystem;

// "2" before "10": runs of digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
    // Both indexes move in step: plain characters compare one by one, while two digit runs that
    // meet compare as whole numbers.
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const std::string_view x = std::string_view(a).substr(i, ie - i);
            const std::string_view y = std::string_view(b).substr(j, je - j);
            // Without leading zeros the longer run is the greater number, so "10" beats "2" by
            // length alone and no conversion can overflow. A run of zeros only makes the search
            // return npos, which min cuts to the run's size, leaving an empty string that ranks
            // lowest.
            const std::string_view xs = x.substr(std::min(x.find_first_not_of('0'), x.size()));
            const std::string_view ys = y.substr(std::min(y.find_first_not_of('0'), y.size()));
            if (xs.size() != ys.size()) return xs.size() < ys.size();
            if (xs != ys) return xs < ys;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string is used up here, and the one with less left sorts first: "a" before "a1". "2" and
    // "02" both have nothing left and count as equivalent.
    return a.size() - i < b.size() - j;
}

// The files of a folder with one extension, in natural order of their names.
std::vector<fs::path> FilesOf(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    // With the error code a missing folder gives an empty list instead of an exception; the
    // callers turn an empty list into a finding.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == extension) files.push_back(it->path());
    // Directory iteration has no defined order; sorting makes findings come out in the same order
    // on each run.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.stem().string(), b.stem().string());
    });
    return files;
}

// An empty file counts as read and leaves the text empty.
bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Takes a fraction, not a percentage: 0.03 becomes "3.0 %".
std::string Percent(double share) {
    return fmt::format("{:.1f} %", share * 100.0);
}

// Lists the record's entries as mask and roller pairs, for example "[1, 2] [3, 3]" for mask 1 with
// roller 2 and mask 3 with roller 3.
std::string RecordText(const PlayModel::Record& record) {
    if (record.empty()) return "nothing painted";
    std::string text;
    for (const auto& entry : record)
        text += fmt::format("{}[{}, {}]", text.empty() ? "" : " ", PaintedOrderChecker::MaskNumber(entry),
                            PaintedOrderChecker::RollerNumber(entry));
    return text;
}

// Collects findings of one check under one setting: the first case in full, and how many more there were.
class CaseList {
public:
    CaseList(std::string level, std::string_view rule, std::string setting)
        : level_(std::move(level)), rule_(rule), setting_(std::move(setting)) {}

    void Add(std::string detail) {
        // The test sees the count before the increment, so only the first detail is stored and
        // later ones are merely counted.
        if (count_++ == 0) first_ = std::move(detail);
    }

    void FlushTo(std::vector<Finding>& findings) const {
        if (count_ == 0) return;
        std::string detail = fmt::format("{}: {}", setting_, first_);
        // The first case is already in the text, so three cases end in "(and 2 more)".
        if (count_ > 1) detail += fmt::format(" (and {} more)", count_ - 1);
        findings.push_back({level_, rule_, std::move(detail)});
    }

private:
    std::string level_;
    std::string rule_;
    std::string setting_;
    std::string first_;
    int count_ = 0;
};

// Paints mask k with roller k from layer 1 upwards, on a copy, so that the caller can use the same
// start again. It adds at most one case.
void CheckStraightAnswer(const PlayModel& start, CaseList& cases) {
    PlayModel model = start;
    for (std::int32_t k = 1; k <= model.layers(); ++k) {
        if (!model.CanStroke(k)) {
            cases.Add(fmt::format("mask {} has no use left for layer {}", k, k));
            // Stopping here keeps Stroke from being called on a mask without uses, and keeps the
            // final test from reporting the same failure twice.
            return;
        }
        model.Stroke(k, k);
    }
    if (!model.cleared())
        cases.Add(fmt::format("painting every layer in turn leaves {} of {} layers right", model.count(),
                              model.layers()));
}

// Tries each pair of mask and roller as the first stroke, 16 pairs for 4 layers, and then does
// only what the hint says until the level clears or a problem turns up.
void CheckHintRecovery(const PlayModel& start, CaseList& cases) {
    const std::int32_t layers = start.layers();
    for (std::int32_t mask = 1; mask <= layers; ++mask)
        for (std::int32_t roller = 1; roller <= layers; ++roller) {
            PlayModel model = start;
            if (!model.CanStroke(mask)) continue;
            model.Stroke(mask, roller);
            if (model.count() > 0) continue;  // a right first stroke
            std::string problem;
            // The loop asks for a cleared level before it looks at the stroke count, so clearing
            // with the last allowed stroke passes. With 3 layers, strokes reaches 3 only when
            // three hinted strokes were not enough.
            for (std::int32_t strokes = 0; problem.empty() && !model.cleared(); ++strokes) {
                const std::int32_t n = model.NextLayer();
                if (strokes == layers)
                    problem = fmt::format("{} hinted strokes leave {} of {} layers right", layers,
                                          model.count(), layers);
                else if (n < 1 || n > layers)
                    problem = fmt::format("the hint names layer {}, which the level does not have", n);
                else {
                    // The hint gives the mask one use back before the stroke, so a mask at its
                    // limit is not yet a failure; it is one only if the mask still cannot be used
                    // after that.
                    model.MaskAdd(n);
                    if (!model.CanStroke(n))
                        problem = fmt::format("the hinted mask {} has no use left: only a refill goes on", n);
                    else
                        model.Stroke(n, n);
                }
            }
            if (!problem.empty())
                cases.Add(fmt::format("after a first stroke [{}, {}] (record {}) {}", mask, roller,
                                      RecordText(model.record()), problem));
        }
}

// Under rule 2: every state that strokes and hinted strokes reach, and the state after undoing each of
// those strokes (for a hinted stroke the hint's gift stays), which only layer undo reaches.
void CheckUndoAttention(const PlayModel& start, CaseList& withoutUndo, CaseList& withUndo) {
    // One memo serves the whole search and is passed to each FinishLeft call.
    PlayModel::Memo known;
    // Both maps serve as sets: the first keeps a state from being queued twice, the second from
    // being judged twice after an undo. They are separate so that a state already reached by
    // strokes is still judged when an undo leads to it.
    std::map<std::vector<std::int32_t>, bool> seen, judgedAfterUndo;
    std::deque<PlayModel> queue{start};
    seen.emplace(start.Key(), true);
    const auto judge = [&](const PlayModel& state, std::string_view what, CaseList& cases) {
        // The list's address tells the two uses apart. Only results of an undo are filtered here;
        // the caller has already filtered the states after strokes through fresh.
        if (&cases == &withUndo && !judgedAfterUndo.emplace(state.Key(), true).second) return;
        const bool attention = state.DeadEnd();
        const bool stuck = !state.FinishLeft(known);
        // Agreement is correct either way: attention on a stuck level, or a plain button on one
        // that can still be cleared. Both kinds of mismatch become cases.
        if (attention == stuck) return;
        cases.Add(fmt::format("{} (record {}): the undo button {} although strokes alone {} clear the level",
                              what, RecordText(state.record()), attention ? "draws attention" : "stays plain",
                              stuck ? "can no longer" : "can still"));
    };
    while (!queue.empty()) {
        // States leave the queue in the order they entered, so those reached with fewer strokes
        // are explored first and the case printed in full tends to be a short one.
        const PlayModel state = std::move(queue.front());
        queue.pop_front();
        // A cleared level ends play, so no strokes go on from it; it was judged when it was
        // reached.
        if (state.cleared()) continue;
        const std::int32_t layers = state.layers();
        const std::int32_t hinted = state.NextLayer();
        for (std::int32_t mask = 1; mask <= layers; ++mask)
            for (std::int32_t roller = 0; roller <= layers; ++roller) {
                // Roller 0 stands for the hinted stroke: the hinted mask gets a use back first.
                if (roller == 0 && mask != hinted) continue;
                PlayModel next = state;
                if (roller == 0) next.MaskAdd(mask);
                if (!next.CanStroke(mask)) continue;
                next.Stroke(mask, roller == 0 ? mask : roller);
                const bool fresh = seen.emplace(next.Key(), true).second;
                if (fresh) judge(next, "after a stroke", withoutUndo);
                // The look is taken again once the wipe has set the new count: judged before it, an undo that
                // lifts the count (the undone stroke had spoilt a layer) would keep the attention.
                PlayModel wiped = next;
                // The undo is tried even when the stroke led to a known state, as judge drops
                // repeated results itself.
                wiped.UndoLayer();
                judge(wiped, "after undoing the last layer", withUndo);
                if (fresh) {
                    // Compact has to wait until here, because judging and the copy for the undo
                    // both use the state just as the stroke left it.
                    next.Compact();
                    queue.push_back(std::move(next));
                }
            }
    }
}

}  // namespace

// A file that cannot be read or parsed costs one finding and the others still load. The list of
// levels can therefore be shorter than the list of files, and a bundle entry naming a refused
// record is then reported as well.
LevelChecks::Loaded LevelChecks::LoadRecords(const fs::path& folder,
                                             const LevelRecords::TextureLookup& textures) {
    Loaded loaded;
    const std::vector<fs::path> files = FilesOf(folder, ".json");
    // Without this finding a mistyped folder would pass with nothing checked. The "-" stands where
    // no single level is concerned.
    if (files.empty())
        loaded.findings.push_back(
            {"-", std::string(kRecord), fmt::format("no records in {}", folder.string())});
    for (const fs::path& file : files) {
        LevelRecords::Source source{file.stem().string(), {}};
        if (!ReadFile(file, source.text)) {
            loaded.findings.push_back({source.name, std::string(kRecord), "the file cannot be read"});
            continue;
        }
        auto parsed = LevelRecords::Parse(source, textures);
        if (!parsed) {
            loaded.findings.push_back({source.name, std::string(kRecord), parsed.error().message});
            continue;
        }
        loaded.levels.push_back(std::move(parsed).value());
    }
    return loaded;
}

std::vector<Finding> LevelChecks::CheckBundles(const fs::path& folder,
                                               const std::vector<std::shared_ptr<LevelInfo>>& levels) {
    std::vector<Finding> findings;
    const std::vector<fs::path> files = FilesOf(folder, ".txt");
    if (files.empty())
        findings.push_back({"-", std::string(kBundle), fmt::format("no bundles in {}", folder.string())});
    for (const fs::path& file : files) {
        const std::string bundle = file.stem().string();
        std::string text;
        if (!ReadFile(file, text)) {
            findings.push_back({"-", std::string(kBundle), fmt::format("bundle {} cannot be read", bundle)});
            continue;
        }
        // The text is moved into the asset and must not be read after this line.
        const easel::TextAsset asset(std::string(LevelBundle::kResourceFolder) + bundle, std::move(text));
        const std::vector<std::string> names = LevelBundle::CreateByTextAsset(asset).GetLevelNames();
        if (names.empty())
            findings.push_back({"-", std::string(kBundle), fmt::format("bundle {} is empty", bundle)});
        for (const std::string& entry : names) {
            // An entry may carry the boss mark behind the level's name, and only the part before
            // the mark is compared. Without a mark, find returns npos and substr keeps the entire
            // entry.
            const std::string name = entry.substr(0, entry.find(LevelBundle::kBossMark));
            const bool found = std::any_of(levels.begin(), levels.end(),
                                           [&](const auto& level) { return level && level->Name == name; });
            if (!found)
                findings.push_back(
                    {name, std::string(kBundle),
                     fmt::format("bundle {} names \"{}\", which has no record", bundle, entry)});
        }
    }
    return findings;
}

// Colours come first because they need no pixels, so their findings survive when a mask of the
// wrong size ends the check early.
std::vector<Finding> LevelChecks::CheckPicture(const LevelInfo& level) {
    std::vector<Finding> findings;
    const auto add = [&](std::string_view rule, std::string detail) {
        findings.push_back({level.Name, std::string(rule), std::move(detail)});
    };
    const std::size_t layers = level.maskTextures.size();

    // Colours: the item and the rollers in use, pairwise.
    std::vector<std::pair<std::string, easel::Color>> colors{{"the item", level.TshirtColor}};
    // Both bounds matter: rollers beyond the layer count are not in use, and a short colour list
    // must not be read past its end.
    for (std::size_t k = 0; k < layers && k < level.rollerColors.size(); ++k)
        colors.emplace_back(fmt::format("roller {}", k + 1), level.rollerColors[k]);
    // Starting j behind i compares each pair once; the item and 4 rollers make 10 pairs.
    for (std::size_t i = 0; i < colors.size(); ++i)
        for (std::size_t j = i + 1; j < colors.size(); ++j) {
            const double distance = ColorDifference::DeltaE(colors[i].second, colors[j].second);
            if (distance < kMinColorDistance)
                add(kColorDistance,
                    fmt::format("{} and {} differ by ΔE {:.1f} (at least {:.0f})", colors[i].first,
                                colors[j].first, distance, kMinColorDistance));
        }

    // An empty list has no front, so the check must end before the next line.
    if (layers == 0) return findings;
    const auto& first = level.maskTextures.front();
    for (std::size_t k = 0; k < layers; ++k) {
        const auto& texture = level.maskTextures[k];
        // The pass below reads all masks by the first one's pixel count at four bytes a pixel. A
        // mask of another size would be read past its end or out of step, hence the return at the
        // first mismatch.
        if (!texture || texture->width() != first->width() || texture->height() != first->height() ||
            texture->pixels().size() != static_cast<std::size_t>(first->width()) * first->height() * 4) {
            add(kMaskSize, fmt::format("the mask of layer {} is not {}x{} like the first", k + 1,
                                       first->width(), first->height()));
            return findings;
        }
    }

    // One pass over the print area counts the pixels of each combination of layers painted there; who is on
    // top and who covers whom follow from those counts.
    const std::size_t pixels = static_cast<std::size_t>(first->width()) * first->height();
    std::vector<const std::uint8_t*> alpha;
    // Offset 3 is the alpha byte of the first pixel, and p * 4 then steps from one pixel's alpha
    // to the next.
    for (const auto& texture : level.maskTextures) alpha.push_back(texture->pixels().data() + 3);
    // One counter for each set of layers, with bit k standing for layer k + 1: 16 counters for 4
    // layers. The number doubles with each layer, so this suits small layer counts only.
    std::vector<std::size_t> combination(std::size_t{1} << layers, 0);
    for (std::size_t p = 0; p < pixels; ++p) {
        // A pixel painted by layers 1 and 3 sets bits 0 and 2 and so adds to counter 5.
        std::size_t bits = 0;
        for (std::size_t k = 0; k < layers; ++k)
            bits |= static_cast<std::size_t>(alpha[k][p * 4] >= kPaintAlpha) << k;
        ++combination[bits];
    }
    std::vector<std::size_t> onTop(layers, 0), shownOver(layers, 0);
    std::vector<std::vector<std::size_t>> overlap(layers, std::vector<std::size_t>(layers, 0));
    // Combination 0 is skipped, as no layer is painted there. The loop over k leaves the highest
    // set bit in top, because later layers lie over earlier ones.
    for (std::size_t bits = 1; bits < combination.size(); ++bits) {
        std::size_t top = 0;
        for (std::size_t k = 0; k < layers; ++k)
            if (bits >> k & 1) top = k;
        onTop[top] += combination[bits];
        // Only direct neighbours count. Combination 6 (layers 2 and 3) shows layer 3 over layer 2;
        // combination 5 (layers 1 and 3) says nothing about the order of 2 and 3 and is left out.
        if (top > 0 && (bits >> (top - 1) & 1)) shownOver[top] += combination[bits];
        for (std::size_t k = 0; k < layers; ++k)
            for (std::size_t j = k + 1; j < layers; ++j)
                if ((bits >> k & 1) && (bits >> j & 1)) overlap[k][j] += combination[bits];
    }
    // Shares refer to the whole image, bare pixels included: on a 100x100 mask a layer needs 300
    // pixels on top to reach 0.03.
    const auto share = [pixels](std::size_t count) {
        return static_cast<double>(count) / static_cast<double>(pixels);
    };
    for (std::size_t k = 0; k < layers; ++k)
        if (share(onTop[k]) < kMinOnTop)
            add(kLayerShows, fmt::format("layer {} keeps {} of the print area on top (at least {})", k + 1,
                                         Percent(share(onTop[k])), Percent(kMinOnTop)));
    // Overlap is judged in opposite ways: a single shared pixel is a finding when order does not
    // count, while too little of it is one when order does.
    if (!level.IsConsiderOrder) {
        for (std::size_t k = 0; k < layers; ++k)
            for (std::size_t j = k + 1; j < layers; ++j)
                if (overlap[k][j] > 0)
                    add(kOverlapWithoutOrder,
                        fmt::format(
                            "layers {} and {} share {} pixels ({}), so the order they are painted in shows "
                            "although it is not judged",
                            k + 1, j + 1, overlap[k][j], Percent(share(overlap[k][j]))));
    } else {
        // The bottom layer has nothing beneath it, so the loop starts at index 1 and a level with
        // one layer passes.
        for (std::size_t k = 1; k < layers; ++k)
            if (share(shownOver[k]) < kMinOrderShown)
                add(kOrderShown,
                    fmt::format("layer {} shows over layer {} on {} of the print area (at least {}), so "
                                "the example does not tell their order",
                                k + 1, k, Percent(share(shownOver[k])), Percent(kMinOrderShown)));
    }
    return findings;
}

std::vector<Finding> LevelChecks::CheckPlay(const LevelInfo& level) {
    std::vector<Finding> findings;
    const auto layers = static_cast<std::int32_t>(level.maskTextures.size());
    if (layers == 0) return findings;
    // Layer undo changes none of the strokes below, only which states the player can get back to: the
    // straight answer and the hint are checked once for both settings.
    for (std::int32_t rule = 0; rule <= 2; ++rule) {
        // The number of uses per mask depends on the rule, so each rule gets its own start. The
        // checks work on copies, which lets all of them share it.
        const std::string setting = fmt::format("use-limit rule {}, layer undo on or off", rule);
        const PlayModel start(layers, level.IsConsiderOrder,
                              PlayModel::MaskCountFor(rule, level.LimitMaskCount));
        CaseList straight(level.Name, kStraightAnswer, setting);
        CheckStraightAnswer(start, straight);
        straight.FlushTo(findings);
        CaseList hint(level.Name, kHintRecovery, setting);
        CheckHintRecovery(start, hint);
        hint.FlushTo(findings);
        if (rule == 2) {
            // Two lists keep the settings apart: states after strokes occur with layer undo on or
            // off, states after an undo only with it on.
            CaseList withoutUndo(level.Name, kUndoAttention, setting);
            CaseList withUndo(level.Name, kUndoAttention, "use-limit rule 2, layer undo on");
            CheckUndoAttention(start, withoutUndo, withUndo);
            withoutUndo.FlushTo(findings);
            withUndo.FlushTo(findings);
        }
    }
    return findings;
}

// A finding that concerns no single level prints its dash, as in "level -: record: no records in"
// and the folder.
std::string LevelChecks::Describe(const Finding& finding) {
    return fmt::format("level {}: {}: {}", finding.level, finding.rule, finding.detail);
}

}  // namespace Corvane::Tools
