/*
 * Measures achievements against the saved records and stores the resulting percentages.
 * AchievementFacts::From first condenses levels, statistics and colours into plain facts; Progress
 * then evaluates one goal on them, and UpdateProgress runs it over the saved list. The goals and
 * targets come from the configuration where it knows the id, so the saved list mainly carries the
 * progress.
 */
#include "game/model/AchievementData.h"

#include <algorithm>

#include "game/config/GameConfig.h"
#include "game/model/CharacterGroupDatas.h"
#include "game/model/GameData.h"
#include "game/model/LevelData.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

AchievementData AchievementData::Load() { return LoadSaved<AchievementData>(SAVE_KEY); }
void AchievementData::Save() { StoreSaved(SAVE_KEY, *this); }

// Copies the configured list once; genDefault guards the copy, since repeating it would replace
// the saved progress. The record is written even when nothing was copied.
void AchievementData::SetDefault() {
    if (GameConfig::achievementData && !genDefault) {
        genDefault = true;
        achievements = GameConfig::achievementData->achievements;
    }
    Save();
}

namespace {
// Works in long long so that have * 100 cannot overflow for int counts. Division rounds down, so
// 299 of 300 gives 99 and 100 needs the full amount; a target of zero or less gives 0.
int Percent(long long have, long long need) {
    if (need <= 0) return 0;
    return static_cast<int>(std::clamp(have * 100 / need, 0LL, 100LL));
}
int Stat(const GameData& game, size_t row) {
    return row < game.starData.size() ? game.starData[row].parameter : 0;
}
}  // namespace

AchievementFacts AchievementFacts::From(const LevelData& levels, const GameData& game,
                                        const CharacterGroupDatas& characters) {
    AchievementFacts f;
    for (const auto& l : levels.leveldatas) {
        // The id becomes a vector index below, so the bound also limits how large a damaged id can
        // make the vectors.
        if (l.id < 0 || l.id > 10000) continue;
        size_t i = static_cast<size_t>(l.id);
        // Ids may come in any order and with gaps: id 3 arriving first makes four entries, the
        // unseen ones 0. If an id repeats, the later level's percentages win while the coins of
        // both are added.
        if (f.normalBest.size() <= i) f.normalBest.resize(i + 1, 0);
        if (f.practiceBest.size() <= i) f.practiceBest.resize(i + 1, 0);
        f.normalBest[i] = l.normalMode;
        f.practiceBest[i] = l.practiceMode;
        f.coins += std::max(0, l.coin);
    }
    f.jumps = Stat(game, 0);
    f.attempts = Stat(game, 1);
    const auto& u = characters.unlock;
    // Painted means that either colour differs from the first two unlocked ones, which SetDefault
    // chose as the starting pair. With fewer than two unlocked there is nothing to compare, so it
    // stays false.
    f.painted =
        u.size() > 1 && (characters.currentColor1 != u[0] || characters.currentColor2 != u[1]);
    return f;
}

int AchievementData::Progress(const Achievement& rule, const AchievementFacts& facts) {
    const std::string& g = rule.goal;
    if (g == "levels") {
        int done = 0;
        // Ids without a recorded level count as not done but stay in the total: four ids with
        // three at 100 give 75.
        for (int id : rule.levels)
            if (id >= 0 && static_cast<size_t>(id) < facts.normalBest.size() &&
                facts.normalBest[static_cast<size_t>(id)] >= 100)
                ++done;
        return Percent(done, static_cast<long long>(rule.levels.size()));
    }
    if (g == "jumps") return Percent(facts.jumps, rule.target);
    if (g == "attempts") return Percent(facts.attempts, rule.target);
    if (g == "coins") return Percent(facts.coins, rule.target);
    // All or nothing: one level at 100 in practice is enough, and a best of 99 still gives 0.
    if (g == "practice")
        return std::any_of(facts.practiceBest.begin(), facts.practiceBest.end(),
                           [](int p) { return p >= 100; })
                   ? 100
                   : 0;
    if (g == "paint") return facts.painted ? 100 : 0;
    return 0;
}

bool AchievementData::UpdateProgress(const AchievementFacts& facts) {
    bool changed = false;
    for (auto& a : achievements) {
        // The saved entry is its own rule until a configured one with the same id is found, so a
        // changed target applies to old saves too.
        const Achievement* rule = &a;
        if (const auto& config = GameConfig::achievementData)
            for (const auto& c : config->achievements)
                if (c.id == a.id) {
                    rule = &c;
                    break;
                }
        int p = Progress(*rule, facts);
        // Compared for inequality, so progress can also fall, for example when a target was
        // raised.
        if (p != a.progress) {
            a.progress = p;
            changed = true;
        }
    }
    if (changed) Save();
    return changed;
}

}  // namespace Bontu::Model
