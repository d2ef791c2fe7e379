#include "core/CSGameSettings.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include "core/CSDataLock.h"
#include "core/CSTimer.h"
#include "core/CSUtilities.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Time.h"

namespace slots {

void CSGameSettings::Awake() {
  if (!ClaimInstance()) return;
  Load();
}

std::string CSGameSettings::FilePath() const {
  return (std::filesystem::path(Application::persistentDataPath()) / kFileName).string();
}

namespace {

std::string Names(const std::vector<std::string>& files) {
  std::string out;
  for (const std::string& f : files) {
    if (!out.empty()) out += ", ";
    out += std::filesystem::path(f).filename().string();
  }
  return out;
}

std::string Kept(const CSGameData& d) {
  return CSUtilities::WholeNumber(d.coins) + " coins at level " + std::to_string(d.level);
}

// The journal's file when it holds bytes but not one whole state.
bool Damaged(const std::string& journal, const CSJournalFile& read) {
  std::error_code ec;
  return !read.current && !read.previous && std::filesystem::is_regular_file(journal, ec) &&
         std::filesystem::file_size(journal, ec) > 0;
}

}  // namespace

void CSGameSettings::Load() {
  // Another process plays on this saved game (the game's own start refuses to run
  // then; this is for whatever else would load it): read it, never write it.
  std::string holder;
  if (!CSDataLock::AcquireDataFolder(&holder)) {
    _savesHeld = true;
    _recoveryNotice.clear();
    _owedNotice.clear();
    _settledNotice.clear();
    data = CSGameData();
    ledger.record({});
    try {
      if (File().Exists()) {
        CSSaveFile::Contents read = CSSaveFile::ReadForGame(FilePath());
        data = std::move(read.data);
        ledger.record(std::move(read.ledger));
      }
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("the other copy's save cannot be read: ") + e.what());
    }
    journal = {};
    SaveProblem("The game is already running (" + holder +
                ") on this saved game. This copy does not save: close it and play in the other.");
    return;
  }
  auto loaded = File().Load();
  _savesHeld = false;
  _recoveryNotice.clear();
  std::vector<std::string> aside = loaded.keptAside;
  if (loaded.data) {
    data = std::move(*loaded.data);
    ledger.record(std::move(loaded.ledger));
    AudioListener::volume(data.volume);
    // A backup that could not be written back as the file is still only a backup.
    if (loaded.source == CSSaveFile::Source::Backup && !File().Exists()) Save();
    if (loaded.source == CSSaveFile::Source::Backup)
      _recoveryNotice = "Your saved game was damaged (" + loaded.error +
                        "). The game went back to the save before it: " + Kept(data) +
                        ". What was won after it is lost.";
  } else if (loaded.source == CSSaveFile::Source::Unreadable) {
    // The player's game may still be in there: play on a new record in memory,
    // never written over it.
    data = CSGameData();
    ledger.record({});
    _savesHeld = true;
    SaveProblem("Your saved game cannot be read (" + loaded.error +
                "). It is left as it is, and this game is not saved.");
  } else {
    ledger.record({});
    Reset();
    if (loaded.source == CSSaveFile::Source::Damaged)
      _recoveryNotice = "Your saved game and its backup were damaged (" + loaded.error +
                        "). Nothing of them could be kept: a new game starts.";
  }
  data.playcount += 1;  // reaches the file with the next save
  // What was in flight when the game last stopped, if it goes with this record.
  journal = {};
  _journalDirty = false;
  _journalStore = std::make_unique<CSJournalStore>(JournalPath());
  _journalFile = _journalStore->Read();
  if (!_savesHeld && Damaged(JournalPath(), _journalFile)) {
    _journalStore.reset();
    const std::string moved = CSSaveFile::MoveAside(JournalPath());
    if (moved != JournalPath()) aside.push_back(moved);
    _journalStore = std::make_unique<CSJournalStore>(JournalPath());
    if (!_recoveryNotice.empty()) _recoveryNotice += " ";
    _recoveryNotice +=
        "What was in play when the game stopped could not be read and is lost; your " + Kept(data) +
        " are kept.";
  }
  if (loaded.data && !_savesHeld) {
    if (auto state = _journalFile.Pick({data.coins, data.xp, data.level})) {
      journal = std::move(*state);
    } else if (loaded.source == CSSaveFile::Source::Backup && _journalFile.current &&
               !_journalFile.current->state.empty()) {
      // It went with the save that is gone. (A save put in place by hand simply
      // has nothing in flight.)
      const float owed = _journalFile.current->state.Owed();
      if (!_recoveryNotice.empty()) _recoveryNotice += " ";
      _recoveryNotice +=
          "What was in play when the game stopped went with the lost save" +
          (owed > 0 ? " (" + CSUtilities::WholeNumber(owed) + " coins owed)" : std::string()) +
          " and is lost.";
    }
  }
  if (!aside.empty()) _recoveryNotice += " The damaged files are kept as " + Names(aside) + ".";
  if (!_recoveryNotice.empty()) Debug::LogWarning(_recoveryNotice);
  // Purchases credited by an older game, before anything is settled.
  _owedNotice.clear();
  _settledNotice.clear();
  if (!_savesHeld) {
    ledger.ImportPurchases(
        (std::filesystem::path(Application::persistentDataPath()) / CSLedger::kOldPurchasesFile)
            .string());
    _owedNotice = ledger.PayOwed();
  }
  if (!journal.empty()) {
    Debug::Log("the last game was interrupted: settling what was in flight");
    if (settleHook) _settledNotice = settleHook(*this);
  }
}

void CSGameSettings::WriteJournal() {
  _journalDirty = false;
  const bool onDisk = (_journalFile.current && !_journalFile.current->state.empty()) ||
                      (_journalFile.previous && !_journalFile.previous->state.empty());
  // Nothing in flight now or on disk: an empty journal says no more than none.
  if (journal.empty() && !onDisk) return;
  const CSJournalWitness witness{data.coins, data.xp, data.level};
  const bool same = _journalFile.current && _journalFile.current->witness == witness &&
                    _journalFile.current->state == journal;
  // Once nothing is in flight, one more write lets go of the state before it.
  const bool stalePrevious = _journalFile.previous && !_journalFile.previous->state.empty();
  if (same && !(journal.empty() && stalePrevious)) return;
  if (!_journalStore) _journalStore = std::make_unique<CSJournalStore>(JournalPath());
  CSJournalFile next{CSJournalEntry{witness, journal}, _journalFile.current};
  if (!_journalStore->Write(*next.current)) {
    Debug::LogError("cannot write the journal " + JournalPath());
    return;
  }
  _journalFile = std::move(next);
  if (journalHook) journalHook(*this);
}

uint64_t CSGameSettings::JournalSeed() {
  uint64_t x = (uint64_t{BitCast<uint32_t>(data.coins)} << 32 | BitCast<uint32_t>(data.xp)) ^
               (uint64_t{data.playcount} << 20) ^ static_cast<uint64_t>(data.level) ^
               (++_seeds * 0x9E3779B97F4A7C15ull);
  // splitmix64's finaliser: neighbouring records give unrelated seeds.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

void CSGameSettings::FlushJournal() {
  if (_journalDirty && !_savesHeld) WriteJournal();
}

void CSGameSettings::LateUpdate() {
  FlushJournal();
}

void CSGameSettings::Save() {
  if (_savesHeld) return;
  WriteJournal();  // first: a kill before the save leaves a save that matches its previous state
  std::string error;
  assert(std::isfinite(data.coins) && data.coins >= 0);
  if (File().Save(data, ledger.record(), &error)) {
    if (!_saveProblem.empty()) Debug::Log("saving works again");
    SaveProblem({});
    return;
  }
  _sinceFailure = 0;
  SaveProblem("Your progress cannot be saved (" + error + "). The game keeps trying.");
}

void CSGameSettings::SaveProblem(std::string why) {
  if (why == _saveProblem) return;
  _saveProblem = std::move(why);
  SaveProblemChangedEvent.Invoke(_saveProblem);
}

void CSGameSettings::Update() {
  if (_saveProblem.empty() || _savesHeld) return;
  _sinceFailure += Time::unscaledDeltaTime();
  if (_sinceFailure >= kRetrySeconds) Save();
}

// A reset never touches the backup: it may be all that is left of the game.
void CSGameSettings::Reset() {
  Delete();
  // What was in flight went with the lost record.
  if (_journalStore) _journalStore->Remove();
  ::unlink(JournalPath().c_str());
  _journalFile = {};
  journal = {};
  data = CSGameData();
  Save();
}

void CSGameSettings::Delete() {
  File().RemoveFile();
}

void CSGameSettings::AddTimer(const CSTimer* timer) {
  if (!timer) return;
  const CSTimerData record{timer->startDate, timer->time, timer->key};
  const auto it = data.timers.find(timer->key);
  if (it != data.timers.end() && it->second == record) return;  // saved with its payment
  data.timers.insert_or_assign(timer->key, record);
  Save();
}

void CSGameSettings::RemoveTimer(const CSTimer* timer) {
  if (!timer) return;
  RemoveTimer(timer->key);
}

void CSGameSettings::RemoveTimer(const std::string& key) {
  if (data.timers.erase(key) > 0) Save();
}

bool CSGameSettings::AvalibleDailyReward() const {
  return data.installDays < data.TotalInstallDays();
}

void CSGameSettings::DailyRewardCollected() {
  data.installDays = data.TotalInstallDays();
  Save();
}

int32_t CSGameSettings::RewardDay(int32_t rewardDayCount) const {
  if (rewardDayCount <= 0) {
    Debug::LogError("RewardDay needs at least one day entry, got " +
                    std::to_string(rewardDayCount));
    return 0;
  }
  // A clock set before the install date counts as install day 0, so the day
  // never leaves the range of the cards.
  return std::max(data.TotalInstallDays(), 0) % rewardDayCount;
}

bool CSGameSettings::EnableGamble() const {
  if (gambleFrequency <= 0) {
    Debug::LogError("gambleFrequency must be greater than 0");
    return false;
  }
  return data.winCount % gambleFrequency == 0;
}

bool CSGameSettings::EnableDouble() const {
  Debug::Log("rewardAlertCount " + std::to_string(data.rewardAlertCount));
  bool result = false;
  if (doubleFrequency <= 0) {
    Debug::LogError("doubleFrequency must be greater than 0");
  } else {
    result = data.rewardAlertCount % doubleFrequency == 0;
  }
  Debug::Log(std::string("EnableDouble ") + (result ? "True" : "False"));
  return result;
}

// Switches and text save only on a change; highscore only when beaten.
void CSGameSettings::sound(bool value) {
  if (data.sound == value) return;
  data.sound = value;
  Save();
}
void CSGameSettings::music(bool value) {
  if (data.music == value) return;
  data.music = value;
  Save();
}
void CSGameSettings::ads(bool value) {
  if (data.ads == value) return;
  data.ads = value;
  Save();
}
void CSGameSettings::highscore(float value) {
  if (!(value > data.highscore)) return;
  data.highscore = value;
  Save();
}
void CSGameSettings::playcount(uint32_t value) {
  if (data.playcount == value) return;
  data.playcount = value;
  Save();
}
void CSGameSettings::selectedTheme(const std::string& value) {
  if (data.selectedTheme == value) return;
  data.selectedTheme = value;
  Save();
}

// Amounts and counters save on every write, changed or not.
void CSGameSettings::xp(float value) {
  data.xp = value;
  Save();
}
void CSGameSettings::volume(float value) {
  data.volume = value;
  Save();
}
void CSGameSettings::level(int32_t value) {
  data.level = value;
  Save();
}
void CSGameSettings::betStep(int32_t CSGameData::*field, int32_t value) {
  data.*field = value;
  Save();
}
void CSGameSettings::zombielandBetStep(int32_t value) {
  data.zombielandBetStep = value;
  Save();
}
void CSGameSettings::luckyFarmBetStep(int32_t value) {
  data.luckyFarmBetStep = value;
  Save();
}
void CSGameSettings::classicSevenBetStep(int32_t value) {
  data.classicSevenBetStep = value;
  Save();
}
void CSGameSettings::authenticationType(int32_t value) {
  data.authenticationType = value;
  Save();
}
void CSGameSettings::firstLunch(int32_t value) {
  data.firstLunch = value;
  Save();
}
void CSGameSettings::winCount(int32_t value) {
  data.winCount = value;
  Save();
}
void CSGameSettings::rewardAlertCount(int32_t value) {
  data.rewardAlertCount = value;
  Save();
}

}  // namespace slots
