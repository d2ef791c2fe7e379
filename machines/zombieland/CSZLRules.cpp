/*
 * Draws graves picks, adds them up, computes their odds and reads the design they depend on.
 * Play() starts from Start() and feeds each Pick() into AddReward(). Odds() covers the same path
 * without chance: PickOdds() weighs each reward, and AddReward() is applied to every reachable
 * result. Both sides go through PickIndex(), so a change to the draw reaches the odds too.
 * ParseDesign() checks the JSON from top to bottom and stops at the first failure, which
 * DesignReader words with its path.
 */
#include "machines/zombieland/CSZLRules.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"

namespace slots {
namespace {

using json = nlohmann::json;

// Share of the raw values that make a pick among `count` come out as each index.
std::vector<double> IndexShares(int32_t count) {
  // At least one slot is made even for a count of 0; PickOdds never reads it, since its loops also
  // stop at the real number of templates.
  std::vector<double> shares(static_cast<size_t>(std::max(count, 1)), 0.0);
  // Each raw value is played through the real PickIndex by a scripted source, so any unevenness in
  // how raw values map to indexes shows up in the shares instead of an assumed 1/count.
  for (const auto& [index, share] : RawValueRuns([count](uint32_t raw) {
         ScriptedRandom one({raw});
         return CSZLRules::PickIndex(count, one);
       }))
    if (index >= 0 && static_cast<size_t>(index) < shares.size())
      shares[static_cast<size_t>(index)] += share;
  return shares;
}

// Reads the design; the first failure is kept.
class DesignReader {
 public:
  DesignReader(std::string_view file) : _file(file) {}
  const std::string& error() const { return _error; }

  // The result is false in every case, so a check can record its message and leave in one return
  // statement. Later messages are dropped, which keeps the one nearest the cause.
  bool Fail(const std::string& path, const std::string& message) {
    if (_error.empty()) _error = _file + ": " + path + ": " + message;
    return false;
  }

  // The pointer refers into `object` and is valid only while that JSON lives unchanged. Null means
  // the failure is already recorded, so callers just return. They check that `object` is a JSON
  // object first, to report a wrong type as such and not as a missing key.
  const json* Require(const json& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) {
      Fail(path + "." + key, "missing");
      return nullptr;
    }
    return &*it;
  }

  bool Sprite(const json& v, const std::string& path, std::string& out) {
    if (!v.is_string() || v.get<std::string>().empty())
      return Fail(path, "expected a sprite name such as \"zombieland/zombie_hand_0\"");
    out = v.get<std::string>();
    return true;
  }

  // Fills `out` as it reads, so after a false return it may hold some frames or rewards;
  // ParseDesign drops such a hand. Repeated rewards are kept on purpose of the draw: a name listed
  // twice among four labels comes up on half of that hand's picks.
  bool Hand(const json& v, const std::string& path, CSZLHandDesign& out) {
    if (!v.is_object()) return Fail(path, "expected an object");
    const json* anim = Require(v, "animationData", path);
    if (!anim) return false;
    const std::string animPath = path + ".animationData";
    if (!anim->is_object()) return Fail(animPath, "expected an object");
    const json* frames = Require(*anim, "frames", animPath);
    if (!frames) return false;
    if (!frames->is_array() || frames->empty())
      return Fail(animPath + ".frames", "a rising hand needs at least one frame");
    for (size_t i = 0; i < frames->size(); ++i) {
      std::string frame;
      if (!Sprite((*frames)[i], animPath + ".frames[" + std::to_string(i) + "]", frame))
        return false;
      out.animationData.frames.push_back(std::move(frame));
    }
    const json* duration = Require(*anim, "duration", animPath);
    if (!duration) return false;
    // The type is tested first because get<double>() throws on a value such as a string.
    if (!duration->is_number() || !std::isfinite(duration->get<double>()) ||
        duration->get<double>() <= 0)
      return Fail(animPath + ".duration", "expected a number of seconds above 0");
    out.animationData.duration = duration->get<float>();

    const json* rewards = Require(v, "rewards", path);
    if (!rewards) return false;
    if (!rewards->is_array() || rewards->empty())
      return Fail(path + ".rewards", "a hand needs at least one reward label");
    for (size_t i = 0; i < rewards->size(); ++i) {
      const std::string at = path + ".rewards[" + std::to_string(i) + "]";
      const json& r = (*rewards)[i];
      if (!r.is_string()) return Fail(at, "expected a reward name such as \"Coins_500\"");
      const auto type = ParseRewardType(r.get<std::string>());
      if (!type) return Fail(at, "unknown reward \"" + r.get<std::string>() + "\"");
      out.rewards.push_back(*type);
    }
    return true;
  }

 private:
  std::string _file;
  std::string _error;
};

}  // namespace

int32_t CSZLRules::SettingsForScatter(int32_t count) {
  // Only the upper end is cut here: 7 scatters become 5. Anything below 4, even 0, falls through
  // to 3 in the next line, so the caller decides whether a bonus is due at all.
  const int32_t n = std::min(kMostPicks, count);
  return n == 5 ? 5 : n == 4 ? 4 : 3;
}

// Adds to the running totals, so the order of picks does not matter, which Odds() relies on to
// merge results. From Start(), Coins_1000, FreeSpins_3 and Multiplier_2 give multiplier 2, 8 free
// spins and 1000 coins. A new reward type needs a case here, or it adds nothing.
void CSZLRules::AddReward(CSZLBonusResult& result, CSZLBGRewardTypes type) {
  switch (type) {
    case CSZLBGRewardTypes::Coins_500:
      result.coins += 500;
      break;
    case CSZLBGRewardTypes::Coins_1000:
      result.coins += 1000;
      break;
    case CSZLBGRewardTypes::Coins_2000:
      result.coins += 2000;
      break;
    case CSZLBGRewardTypes::FreeSpins_3:
      result.freeSpins += 3;
      break;
    case CSZLBGRewardTypes::FreeSpins_5:
      result.freeSpins += 5;
      break;
    case CSZLBGRewardTypes::FreeSpins_8:
      result.freeSpins += 8;
      break;
    case CSZLBGRewardTypes::Multiplier_1:
      result.multiplier += 1;
      break;
    case CSZLBGRewardTypes::Multiplier_2:
      result.multiplier += 2;
      break;
  }
}

// Coins are left alone, so a caller that wants them doubled does it separately, as ZombielandPrize
// does. The 5 starting spins are doubled along with the won ones.
void CSZLRules::DoubleEffect(CSZLBonusResult& result) {
  result.multiplier *= 2;
  result.freeSpins *= 2;
}

int32_t CSZLRules::PickIndex(int32_t count, RandomSource& source) {
  // The upper bound is exclusive: a count of 3 gives 0, 1 or 2, which callers use directly as a
  // vector index.
  return source.Range(0, count);
}

// Takes two draws from the source, the hand first and the label second. Swapping them would change
// what a given sequence of random values produces.
CSZLBGRewardTypes CSZLRules::Pick(const CSZLBonusDesign& design, RandomSource& source) {
  if (design.hands.empty()) return CSZLBGRewardTypes::Coins_500;
  const auto& hand =
      design
          .hands[static_cast<size_t>(PickIndex(static_cast<int32_t>(design.hands.size()), source))];
  if (hand.rewards.empty()) return CSZLBGRewardTypes::Coins_500;
  return hand
      .rewards[static_cast<size_t>(PickIndex(static_cast<int32_t>(hand.rewards.size()), source))];
}

CSZLBonusResult CSZLRules::Play(const CSZLBonusDesign& design, int32_t picks,
                                RandomSource& source) {
  CSZLBonusResult result = Start();
  // Picks are independent: nothing is removed from the design, so the same hand and label can come
  // up again.
  for (int32_t i = 0; i < picks; ++i) AddReward(result, Pick(design, source));
  return result;
}

std::array<double, kZLRewardTypeCount> CSZLRules::PickOdds(const CSZLBonusDesign& design) {
  std::array<double, kZLRewardTypeCount> odds{};
  const auto hands = IndexShares(static_cast<int32_t>(design.hands.size()));
  for (size_t h = 0; h < design.hands.size() && h < hands.size(); ++h) {
    const auto& rewards = design.hands[h].rewards;
    const auto labels = IndexShares(static_cast<int32_t>(rewards.size()));
    // A reward's chance is summed over all hands and labels that show it. With even shares, one
    // hand holding Coins_500 and FreeSpins_3 and another holding only Coins_500 give 0.5 * 0.5 +
    // 0.5 * 1 = 0.75 for Coins_500 and 0.25 for FreeSpins_3.
    for (size_t r = 0; r < rewards.size() && r < labels.size(); ++r)
      odds[static_cast<size_t>(rewards[r])] += hands[h] * labels[r];
  }
  return odds;
}

CSZLBonusOdds CSZLRules::Odds(const CSZLBonusDesign& design, int32_t picks) {
  const auto pick = PickOdds(design);
  // Keyed by result, so different pick orders with equal totals share one entry and the table
  // stays far smaller than the number of sequences. With chances of 0.75 for Coins_500 and 0.25
  // for FreeSpins_3, two picks give 0.5625 for 1000 coins, 0.375 for 500 coins with 8 spins, and
  // 0.0625 for 11 spins.
  std::map<CSZLBonusResult, double> results{{Start(), 1.0}};
  for (int32_t i = 0; i < picks; ++i) {
    std::map<CSZLBonusResult, double> next;
    for (const auto& [result, p] : results)
      for (int32_t t = 0; t < kZLRewardTypeCount; ++t) {
        // Rewards that no hand holds would otherwise add results with a chance of 0.
        if (pick[static_cast<size_t>(t)] == 0) continue;
        CSZLBonusResult r = result;
        AddReward(r, static_cast<CSZLBGRewardTypes>(t));
        next[r] += p * pick[static_cast<size_t>(t)];
      }
    results = std::move(next);
  }
  CSZLBonusOdds out;
  // The map's order carries over: ascending by multiplier, then free spins, then coins.
  for (const auto& [result, p] : results) out.emplace_back(p, result);
  return out;
}

CSZLBonusDesignLoad CSZLRules::ParseDesign(const json& machine, size_t lines,
                                           std::string_view file) {
  DesignReader read(file);
  CSZLBonusDesign d;
  const auto fail = [&] { return CSZLBonusDesignLoad::Failure(read.error()); };
  if (!machine.is_object()) {
    read.Fail("machine", "expected an object with the graves bonus");
    return fail();
  }
  const json* graves = read.Require(machine, "graves", "machine");
  if (!graves) return fail();
  // The range is checked on the 64-bit value, before the narrowing to int32_t below. A number
  // written as 5.0 is refused, as it is not stored as an integer.
  if (!graves->is_number_integer() || graves->get<int64_t>() < kMostPicks ||
      graves->get<int64_t>() > 20) {
    read.Fail("machine.graves",
              "expected a whole number from 5 to 20 (five picks need five graves)");
    return fail();
  }
  d.graves = graves->get<int32_t>();

  const json* hands = read.Require(machine, "hands", "machine");
  if (!hands) return fail();
  if (!hands->is_array() || hands->empty()) {
    read.Fail("machine.hands", "the graves need at least one hand template");
    return fail();
  }
  for (size_t i = 0; i < hands->size(); ++i) {
    CSZLHandDesign hand;
    if (!read.Hand((*hands)[i], "machine.hands[" + std::to_string(i) + "]", hand)) return fail();
    d.hands.push_back(std::move(hand));
  }

  const json* labels = read.Require(machine, "rewardLabels", "machine");
  if (!labels) return fail();
  if (!labels->is_object()) {
    read.Fail("machine.rewardLabels", "expected an object of reward name to text");
    return fail();
  }
  for (const auto& [name, text] : labels->items()) {
    const auto type = ParseRewardType(name);
    if (!type) {
      read.Fail("machine.rewardLabels." + name, "unknown reward");
      return fail();
    }
    if (!text.is_string() || text.get<std::string>().empty()) {
      read.Fail("machine.rewardLabels." + name, "expected the label's text");
      return fail();
    }
    d.labels[static_cast<size_t>(*type)] = text.get<std::string>();
  }
  // Needs both the hands and the labels, so it runs after the two are read. Labels for rewards
  // that no hand holds are accepted; a held reward without text is not.
  for (size_t h = 0; h < d.hands.size(); ++h)
    for (CSZLBGRewardTypes t : d.hands[h].rewards)
      if (d.labels[static_cast<size_t>(t)].empty()) {
        read.Fail("machine.rewardLabels", "no text for " + std::string(ToString(t)) +
                                              ", held by hands[" + std::to_string(h) + "]");
        return fail();
      }

  const json* frames = read.Require(machine, "lineFrames", "machine");
  if (!frames) return fail();
  // Extra frames beyond the line count are allowed, but each is still checked and kept.
  if (!frames->is_array() || frames->size() < lines) {
    read.Fail("machine.lineFrames",
              "expected one frame picture per pay line (" + std::to_string(lines) + ")");
    return fail();
  }
  for (size_t i = 0; i < frames->size(); ++i) {
    std::string frame;
    if (!read.Sprite((*frames)[i], "machine.lineFrames[" + std::to_string(i) + "]", frame))
      return fail();
    d.lineFrames.push_back(std::move(frame));
  }
  return d;
}

CSZLBonusDesignLoad CSZLRules::LoadDesign() {
  // The catalog loads the whole machine first, since the number of pay lines is needed to check
  // lineFrames. Its error is passed on unchanged.
  const CSMachineLoad machine = MachineCatalog::Load("zombieland");
  if (!machine) return CSZLBonusDesignLoad::Failure(machine.error());
  return ParseDesign(machine->machine, machine->lines.size(), "zombieland.json");
}

}  // namespace slots
