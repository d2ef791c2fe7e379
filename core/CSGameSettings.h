#pragma once
// The settings service: holds the live game record and writes it to
// "settings.dat" at every change, synchronously and whole.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/CSGameData.h"
#include "core/CSJournal.h"
#include "core/CSLedger.h"
#include "core/CSSaveFile.h"
#include "platform/Event.h"
#include "platform/Singleton.h"

namespace slots {

class CSTimer;

class CSGameSettings : public Singleton<CSGameSettings> {
 public:
  static constexpr const char* kFileName = "settings.dat";

  // Set in the scene; both must be greater than 0.
  int32_t gambleFrequency = 3;
  int32_t doubleFrequency = 3;
  // The live record. Components may write a field and then call Save; the coins
  // change only through the ledger.
  CSGameData data;
  // The one owner of the balance (CSLedger.h).
  CSLedger ledger{*this};
  // What is in flight (CSJournal.h). Components change it and then either save
  // (the journal is written first, with the record it goes with) or call
  // JournalChanged when no save follows; it is then written at the end of the frame.
  CSJournal journal;
  void JournalChanged() { _journalDirty = true; }
  // Writes the journal now if it changed (the end of every frame does).
  void FlushJournal();
  std::string JournalPath() const { return FilePath() + ".journal"; }
  // A seed for what may be played out later, from the record and a count: the
  // game's own random draws are left as they are.
  uint64_t JournalSeed();
  // Run once by Load when the loaded record has something in flight; the game's
  // machines set it (machines/CSSettle.h) to settle it before any screen reads coins.
  // It returns what to tell the player (empty when nothing was paid).
  static inline std::string (*settleHook)(CSGameSettings&) = nullptr;
  // After every journal write, for tests that stop a process right after one.
  static inline void (*journalHook)(const CSGameSettings&) = nullptr;

  void Load();
  // Writes `data`. When the disk refuses, saveProblem says why, and the save is
  // tried again at the next change and every few seconds until it goes through.
  void Save();
  void Reset();
  void Delete();
  std::string FilePath() const;

  void AddTimer(const CSTimer* timer);
  void RemoveTimer(const CSTimer* timer);
  void RemoveTimer(const std::string& key);

  bool AvalibleDailyReward() const;
  void DailyRewardCollected();
  int32_t RewardDay(int32_t rewardDayCount) const;
  bool EnableGamble() const;
  bool EnableDouble() const;

  bool sound() const { return data.sound; }
  void sound(bool value);
  bool music() const { return data.music; }
  void music(bool value);
  bool ads() const { return data.ads; }
  void ads(bool value);
  float highscore() const { return data.highscore; }
  void highscore(float value);
  uint32_t playcount() const { return data.playcount; }
  void playcount(uint32_t value);
  const std::string& selectedTheme() const { return data.selectedTheme; }
  void selectedTheme(const std::string& value);
  float coins() const { return data.coins; }
  float xp() const { return data.xp; }
  void xp(float value);
  float volume() const { return data.volume; }
  void volume(float value);
  int32_t level() const { return data.level; }
  void level(int32_t value);
  // A machine's bet step, kept in `field` (its catalog row names it).
  int32_t betStep(int32_t CSGameData::*field) const { return data.*field; }
  void betStep(int32_t CSGameData::*field, int32_t value);
  int32_t zombielandBetStep() const { return data.zombielandBetStep; }
  void zombielandBetStep(int32_t value);
  int32_t luckyFarmBetStep() const { return data.luckyFarmBetStep; }
  void luckyFarmBetStep(int32_t value);
  int32_t classicSevenBetStep() const { return data.classicSevenBetStep; }
  void classicSevenBetStep(int32_t value);
  int32_t authenticationType() const { return data.authenticationType; }
  void authenticationType(int32_t value);
  int32_t firstLunch() const { return data.firstLunch; }
  void firstLunch(int32_t value);
  int32_t winCount() const { return data.winCount; }
  void winCount(int32_t value);
  int32_t rewardAlertCount() const { return data.rewardAlertCount; }
  void rewardAlertCount(int32_t value);

  // Why the player's progress is not being kept, for the player: a save the disk
  // refused, or a file that may not be read (left untouched, never saved over).
  // Empty while saves work.
  const std::string& saveProblem() const { return _saveProblem; }
  // The file could not be read; nothing is written until the game starts again.
  bool savesHeld() const { return _savesHeld; }
  // Raised with saveProblem whenever it changes.
  Event<const std::string&> SaveProblemChangedEvent;
  // What this start could not take over as it was (a damaged save replaced by its
  // backup or by a new game, a damaged journal dropped): what was kept, what was
  // lost and where the damaged files are. Empty when the start found all well.
  const std::string& recoveryNotice() const { return _recoveryNotice; }
  // What this start paid of what the ledger owed (a wheel prize not collected).
  const std::string& owedNotice() const { return _owedNotice; }
  // What this start paid of an interrupted game, once: empty after it has been taken.
  std::string TakeSettledNotice() { return std::exchange(_settledNotice, {}); }

  static constexpr float kRetrySeconds = 5.0f;

 protected:
  // Loads the file at once, before any other component reads game data.
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void WriteJournal();
  std::unique_ptr<CSJournalStore> _journalStore;
  CSJournalFile _journalFile;  // as on disk
  bool _journalDirty = false;
  uint64_t _seeds = 0;

  CSSaveFile File() const { return CSSaveFile(FilePath()); }
  void SaveProblem(std::string why);

  std::string _saveProblem;
  std::string _recoveryNotice;
  std::string _owedNotice;
  std::string _settledNotice;
  bool _savesHeld = false;
  float _sinceFailure = 0;
};

}  // namespace slots
