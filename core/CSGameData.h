#pragma once
// Everything a player owns, as one record; saved whole as an MS-NRBF stream
// whose root is a CSGameData object, readable by a .NET reader of the record.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/CSTimerData.h"
#include "platform/DateTime.h"

namespace slots {

class CSGameData {
 public:
  // A new record: installed now, nothing earned yet.
  CSGameData();

  // Field order is the member order of the file.
  bool sound = true;
  bool music = true;
  float highscore = 0;
  uint32_t playcount = 0;
  bool ads = true;
  float coins = 0;
  DateTime installDate;
  std::map<std::string, CSTimerData> timers;
  float xp = 0;
  int32_t level = 1;
  int32_t installDays = -1;
  std::string selectedTheme;
  int32_t zombielandBetStep = 1;
  int32_t luckyFarmBetStep = 1;
  int32_t classicSevenBetStep = 1;
  float volume = 1.0f;
  int32_t authenticationType = -1;
  int32_t firstLunch = 0;
  int32_t winCount = 0;
  int32_t rewardAlertCount = 0;

  // Whole 24-hour days since installDate on the device clock, toward zero.
  int32_t TotalInstallDays() const;
  // Why the game cannot play on this record (a balance or experience that is NaN,
  // infinite or negative, a level below 1), or empty. Any stream may carry such values; the
  // game takes them as damage.
  std::string Problem() const;

  // The record's MS-NRBF stream, and back. Reading throws nrbf::FormatError when
  // the stream is damaged or its root is not this record; `end`, when given,
  // receives where the stream ends.
  std::vector<uint8_t> Serialize() const;
  static CSGameData Deserialize(std::span<const uint8_t> bytes, size_t* end = nullptr);

  // The library name written for the game's own classes.
  static constexpr const char* kLibraryName =
      "SlotsGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  bool operator==(const CSGameData&) const = default;
};

}  // namespace slots
