/*
 * Turns the player's record into the .NET binary serialization format and back. Serialize has a
 * Builder lay the record out as a graph of numbered objects, which nrbf::Write makes into bytes.
 * Deserialize has nrbf::Read parse the bytes into such a graph, and an Extractor walks it from the
 * root, throwing FormatError where the shape is not the expected one. The two sides meet only in
 * member names and types, so they have to change together. Reading checks form, not values: a
 * record with negative coins still loads, and Problem is the separate test for that.
 */
#include "core/CSGameData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "core/CSTime.h"
#include "platform/serial/Nrbf.h"

namespace slots {
namespace {

using nrbf::BinaryType;
using nrbf::ClassObject;
using nrbf::Document;
using nrbf::FormatError;
using nrbf::Member;
using nrbf::MemberType;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

constexpr const char* kCorLib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string TimerDataType() {
  return std::string("CSTimerData, ") + CSGameData::kLibraryName;
}
std::string DictionaryType() {
  return "System.Collections.Generic.Dictionary`2[[System.String, " + std::string(kCorLib) + "],[" +
         TimerDataType() + "]]";
}
std::string PairType() {
  return "System.Collections.Generic.KeyValuePair`2[[System.String, " + std::string(kCorLib) +
         "],[" + TimerDataType() + "]]";
}
std::string ComparerType() {
  return "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " +
         std::string(kCorLib) + "]]";
}

// The bucket count .NET would report: a prime no smaller than the entry count.
int32_t HashSize(size_t count) {
  // Trial division up to the square root. It would also call 0 and 1 prime, but the search below
  // starts at 3.
  auto prime = [](size_t n) {
    for (size_t d = 2; d * d <= n; ++d)
      if (n % d == 0) return false;
    return true;
  };
  // Counts up to 3 give 3; a count of 8 passes over 8, 9 and 10 and gives 11.
  size_t n = std::max<size_t>(count, 3);
  while (!prime(n)) ++n;
  return static_cast<int32_t>(n);
}

// Builds the object graph of one record.
class Builder {
 public:
  // Good for one call per Builder: the document is moved out at the end while the id counter keeps
  // its value.
  Document Build(const CSGameData& d) {
    // Objects and the library draw ids from one counter: the root is 1, the library 2, the timers
    // dictionary 3. The dictionary's id is taken before the dictionary exists, because the root's
    // member has to refer to it.
    doc_.rootId = Next();
    const int32_t lib = Next();
    doc_.libraries[lib] = CSGameData::kLibraryName;
    const int32_t dictId = Next();

    ClassObject root{"CSGameData", lib, true, {}};
    // Members keep the order of these calls. A new field needs a line here and one in Extract with
    // the same name and type; once Extract asks for it, records written without it are refused,
    // since Find throws on a missing member.
    auto add = [&](const char* name, MemberType type, Value v) {
      root.members.push_back({name, std::move(type), std::move(v)});
    };
    add("sound", MemberType::Of(PrimitiveType::Boolean), Value::Boolean(d.sound));
    add("music", MemberType::Of(PrimitiveType::Boolean), Value::Boolean(d.music));
    add("highscore", MemberType::Of(PrimitiveType::Single), Value::Single(d.highscore));
    add("playcount", MemberType::Of(PrimitiveType::UInt32), Value::UInt32(d.playcount));
    add("ads", MemberType::Of(PrimitiveType::Boolean), Value::Boolean(d.ads));
    add("coins", MemberType::Of(PrimitiveType::Single), Value::Single(d.coins));
    add("installDate", MemberType::Of(PrimitiveType::DateTime), Value::Date(d.installDate));
    add("timers", MemberType::SystemClass(DictionaryType()), Value::Reference(dictId));
    add("xp", MemberType::Of(PrimitiveType::Single), Value::Single(d.xp));
    add("level", MemberType::Of(PrimitiveType::Int32), Value::Int32(d.level));
    add("installDays", MemberType::Of(PrimitiveType::Int32), Value::Int32(d.installDays));
    // Text stores the string as an object of its own, here with id 4, and the member holds only a
    // reference. An empty theme is written as an empty string, not as null.
    add("selectedTheme", MemberType::String(), Text(d.selectedTheme));
    add("zombielandBetStep", MemberType::Of(PrimitiveType::Int32),
        Value::Int32(d.zombielandBetStep));
    add("luckyFarmBetStep", MemberType::Of(PrimitiveType::Int32), Value::Int32(d.luckyFarmBetStep));
    add("classicSevenBetStep", MemberType::Of(PrimitiveType::Int32),
        Value::Int32(d.classicSevenBetStep));
    add("volume", MemberType::Of(PrimitiveType::Single), Value::Single(d.volume));
    add("authenticationType", MemberType::Of(PrimitiveType::Int32),
        Value::Int32(d.authenticationType));
    add("firstLunch", MemberType::Of(PrimitiveType::Int32), Value::Int32(d.firstLunch));
    add("winCount", MemberType::Of(PrimitiveType::Int32), Value::Int32(d.winCount));
    add("rewardAlertCount", MemberType::Of(PrimitiveType::Int32), Value::Int32(d.rewardAlertCount));
    Put(doc_.rootId, std::move(root));
    Timers(dictId, lib, d.timers);
    return std::move(doc_);
  }

 private:
  int32_t Next() { return next_++; }
  // Nested is set for the key-value pairs and the time spans, which are structs in .NET; the root,
  // the dictionary, its comparer and the timer data are classes and leave it false.
  void Put(int32_t id, ClassObject cls, bool nested = false) {
    doc_.objects[id] = Object{nested, std::move(cls)};
  }
  Value Text(const std::string& s) {
    const int32_t id = Next();
    doc_.objects[id] = Object{false, nrbf::StringObject{s}};
    return Value::Reference(id);
  }

  // The form .NET gives a string-keyed Dictionary: its version, comparer and
  // size, then the entries as key-value pairs once there are any.
  void Timers(int32_t dictId, int32_t lib, const std::map<std::string, CSTimerData>& timers) {
    const int32_t comparerId = Next();
    // Framework types carry no library id; only CSGameData and CSTimerData name the game's
    // library.
    ClassObject dict{DictionaryType(), std::nullopt, true, {}};
    dict.members.push_back({"Version", MemberType::Of(PrimitiveType::Int32),
                            Value::Int32(static_cast<int32_t>(timers.size()))});
    dict.members.push_back(
        {"Comparer", MemberType::SystemClass(ComparerType()), Value::Reference(comparerId)});
    dict.members.push_back({"HashSize", MemberType::Of(PrimitiveType::Int32),
                            Value::Int32(timers.empty() ? 0 : HashSize(timers.size()))});
    // With no timers the KeyValuePairs member is left out altogether and HashSize is 0; the
    // Extractor takes the missing member as an empty map.
    if (!timers.empty()) {
      const int32_t arrayId = Next();
      dict.members.push_back(
          {"KeyValuePairs", MemberType::SystemClass(PairType() + "[]"), Value::Reference(arrayId)});
      nrbf::ArrayObject pairs;
      pairs.record = nrbf::RecordType::BinaryArray;
      pairs.shape = nrbf::ArrayShape::Single;
      pairs.lengths = {static_cast<int32_t>(timers.size())};
      pairs.elementType = MemberType::SystemClass(PairType());
      // With one timer whose own key equals its map key, the comparer is object 5, the array 6,
      // the pair 7, the key text 8, the timer data 9 and the span 10; a second pair would start at
      // 11.
      for (const auto& [key, t] : timers) {
        const int32_t pairId = Next();
        pairs.items.push_back(Value::Reference(pairId));
        const Value keyText = Text(key);
        const int32_t dataId = Next();
        ClassObject pair{PairType(), std::nullopt, true, {}};
        pair.members.push_back({"key", MemberType::String(), keyText});
        pair.members.push_back(
            {"value", MemberType::Class("CSTimerData", lib), Value::Reference(dataId)});
        Put(pairId, std::move(pair), true);

        const int32_t spanId = Next();
        ClassObject data{"CSTimerData", lib, true, {}};
        data.members.push_back(
            {"startDate", MemberType::Of(PrimitiveType::DateTime), Value::Date(t.startDate)});
        data.members.push_back(
            {"time", MemberType::SystemClass("System.TimeSpan"), Value::Reference(spanId)});
        // The timer's own key normally shares the string object of the map key. If the two differ,
        // the timer gets a second string, so both values survive a save and a load.
        data.members.push_back({"key", MemberType::String(), t.key == key ? keyText : Text(t.key)});
        Put(dataId, std::move(data));
        ClassObject span{"System.TimeSpan", std::nullopt, true, {}};
        span.members.push_back(
            {"_ticks", MemberType::Of(PrimitiveType::Int64), Value::Int64(t.time.ticks)});
        Put(spanId, std::move(span), true);
      }
      doc_.objects[arrayId] = Object{false, std::move(pairs)};
    }
    Put(dictId, std::move(dict));
    Put(comparerId, ClassObject{ComparerType(), std::nullopt, true, {}});
  }

  Document doc_;
  int32_t next_ = 1;
};

// The class name without its namespace or enclosing type.
std::string_view ShortName(std::string_view name) {
  // Cuts after the last dot or plus sign, so "Game.Store+CSGameData" becomes "CSGameData"; a name
  // with neither is returned whole.
  const size_t cut = name.find_last_of(".+");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// Reads one record out of a parsed stream, checking every member's type.
class Extractor {
 public:
  explicit Extractor(const Document& doc) : doc_(doc) {}

  CSGameData Extract() {
    const ClassObject& root = Class(doc_.rootId, "the root object");
    if (ShortName(root.name) != "CSGameData")
      throw FormatError("the root object is " + root.name + ", not CSGameData");
    // The root stays on the path for the whole extraction, so a reference from the timers back to
    // it is refused.
    path_.insert(doc_.rootId);
    CSGameData d;
    d.sound = Get(root, "sound", PrimitiveType::Boolean).AsBoolean();
    d.music = Get(root, "music", PrimitiveType::Boolean).AsBoolean();
    d.highscore = Get(root, "highscore", PrimitiveType::Single).AsSingle();
    d.playcount = Get(root, "playcount", PrimitiveType::UInt32).AsUInt32();
    d.ads = Get(root, "ads", PrimitiveType::Boolean).AsBoolean();
    d.coins = Get(root, "coins", PrimitiveType::Single).AsSingle();
    d.installDate = Get(root, "installDate", PrimitiveType::DateTime).AsDateTime();
    d.timers = Timers(Find(root, "timers"));
    d.xp = Get(root, "xp", PrimitiveType::Single).AsSingle();
    d.level = Get(root, "level", PrimitiveType::Int32).AsInt32();
    d.installDays = Get(root, "installDays", PrimitiveType::Int32).AsInt32();
    d.selectedTheme = Text(Find(root, "selectedTheme"), "selectedTheme", true);
    d.zombielandBetStep = Get(root, "zombielandBetStep", PrimitiveType::Int32).AsInt32();
    d.luckyFarmBetStep = Get(root, "luckyFarmBetStep", PrimitiveType::Int32).AsInt32();
    d.classicSevenBetStep = Get(root, "classicSevenBetStep", PrimitiveType::Int32).AsInt32();
    d.volume = Get(root, "volume", PrimitiveType::Single).AsSingle();
    d.authenticationType = Get(root, "authenticationType", PrimitiveType::Int32).AsInt32();
    d.firstLunch = Get(root, "firstLunch", PrimitiveType::Int32).AsInt32();
    d.winCount = Get(root, "winCount", PrimitiveType::Int32).AsInt32();
    d.rewardAlertCount = Get(root, "rewardAlertCount", PrimitiveType::Int32).AsInt32();
    return d;
  }

 private:
  static std::string Describe(const Value& v) {
    switch (v.kind) {
      case Value::Kind::Null:
        return "null";
      case Value::Kind::Primitive:
        return nrbf::Name(v.type);
      case Value::Kind::Reference:
        return "an object";
    }
    return "?";
  }

  // A missing member is an error, not a default. Members that are never asked for go unnoticed, so
  // extra ones do no harm here.
  const Value& Find(const ClassObject& cls, const char* name) {
    const Member* m = cls.Find(name);
    if (!m) throw FormatError(ShortNameOf(cls) + " has no member '" + name + "'");
    return m->value;
  }
  static std::string ShortNameOf(const ClassObject& cls) {
    // The type arguments are cut off first, because their assembly names contain dots that would
    // mislead ShortName: a dictionary's long name comes out as "Dictionary`2".
    return std::string(ShortName(cls.name.substr(0, cls.name.find('['))));
  }

  const Value& Get(const ClassObject& cls, const char* name, PrimitiveType type) {
    const Value& v = Find(cls, name);
    // The type has to match exactly; nothing is converted, so an Int32 where a Single is expected
    // is refused.
    if (!v.Is(type))
      throw FormatError("member '" + std::string(name) + "' of " + ShortNameOf(cls) + " is " +
                        Describe(v) + ", not " + nrbf::Name(type));
    return v;
  }

  // Follows a reference, refusing one that leads back into the object being read.
  const Object& Follow(int32_t id, const std::string& what) {
    if (path_.count(id)) throw FormatError(what + " refers back to object " + std::to_string(id));
    const Object* obj = doc_.Get(id);
    if (!obj) throw FormatError(what + " refers to missing object " + std::to_string(id));
    return *obj;
  }

  const ClassObject& Class(int32_t id, const std::string& what) {
    const Object& obj = Follow(id, what);
    if (!obj.AsClass()) throw FormatError(what + " is not a class object");
    return *obj.AsClass();
  }

  const ClassObject& ClassValue(const Value& v, const std::string& what) {
    if (!v.IsReference()) throw FormatError(what + " is " + Describe(v) + ", not an object");
    return Class(v.ref, what);
  }

  std::string Text(const Value& v, const std::string& what, bool nullable) {
    // Null and empty text become the same value here, so a null theme is saved again as an empty
    // string.
    if (v.IsNull() && nullable) return {};
    if (v.IsReference()) {
      const Object& obj = Follow(v.ref, what);
      if (obj.AsString()) return obj.AsString()->value;
    }
    throw FormatError(what + " is " + Describe(v) + ", not text");
  }

  // Marks an object as being read while `fn` reads what it refers to.
  template <class Fn>
  auto Within(int32_t id, Fn fn) {
    // If fn throws, the id stays on the path; the exception ends the whole extraction, so the path
    // is not used again.
    path_.insert(id);
    auto result = fn();
    path_.erase(id);
    return result;
  }

  std::map<std::string, CSTimerData> Timers(const Value& v) {
    std::map<std::string, CSTimerData> out;
    // A null dictionary means no timers, but a root without a timers member has already failed in
    // Find.
    if (v.IsNull()) return out;
    const ClassObject& dict = ClassValue(v, "timers");
    return Within(v.ref, [&] {
      const Member* pairs = dict.Find("KeyValuePairs");
      if (!pairs || pairs->value.IsNull()) return out;
      if (!pairs->value.IsReference()) throw FormatError("timers: the pairs are not an array");
      const Object& obj = Follow(pairs->value.ref, "timers");
      const nrbf::ArrayObject* arr = obj.AsArray();
      if (!arr) throw FormatError("timers: the pairs are not an array");
      return Within(pairs->value.ref, [&] {
        for (const Value& item : arr->items) {
          if (!item.IsReference()) throw FormatError("timers: an entry is " + Describe(item));
          const ClassObject& pair = Class(item.ref, "a timer entry");
          Within(item.ref, [&] {
            std::string key = Text(Find(pair, "key"), "a timer key", false);
            const Value& value = Find(pair, "value");
            const ClassObject& data = ClassValue(value, "timer '" + key + "'");
            CSTimerData t = Within(value.ref, [&] { return Timer(data, key); });
            // A .NET dictionary cannot hold a key twice, so a repeat means a malformed record; it
            // is refused instead of silently dropping one of the timers.
            if (!out.emplace(key, std::move(t)).second)
              throw FormatError("timer key '" + key + "' appears twice");
            // Within stores what its callback returns, so the callback has to return something;
            // the value is not used.
            return 0;
          });
        }
        return out;
      });
    });
  }

  CSTimerData Timer(const ClassObject& data, const std::string& key) {
    CSTimerData t;
    t.startDate = Get(data, "startDate", PrimitiveType::DateTime).AsDateTime();
    const Value& time = Find(data, "time");
    // The duration is accepted as a plain TimeSpan value or as an object with a "_ticks" member,
    // the form the Builder writes.
    if (time.Is(PrimitiveType::TimeSpan)) {
      t.time = time.AsTimeSpan();  // the form some .NET runtimes write
    } else {
      const ClassObject& span = ClassValue(time, "the duration of timer '" + key + "'");
      t.time = TimeSpan{Get(span, "_ticks", PrimitiveType::Int64).AsInt64()};
    }
    t.key = Text(Find(data, "key"), "the key of timer '" + key + "'", true);
    return t;
  }

  const Document& doc_;
  // Ids of the objects open between the root and the one being read, not of everything visited:
  // two entries may share an object, only a loop is refused.
  std::set<int32_t> path_;
};

}  // namespace

// A new record counts as installed at the moment it is made; Extract overwrites this with the
// stored date.
CSGameData::CSGameData() : installDate(CSTime::Now()) {}

// Returns the first problem found, or empty text when there is none. Finiteness is tested before
// the sign because NaN is not below zero and would pass that test.
std::string CSGameData::Problem() const {
  for (const auto& [name, v] : {std::pair{"coins", coins}, std::pair{"xp", xp}})
    if (!std::isfinite(v))
      return std::string(name) + " is " + (std::isnan(v) ? "NaN" : "infinite");
    else if (v < 0)
      return std::string(name) + " is negative";
  if (level < 1) return "level is " + std::to_string(level) + ", below 1";
  return {};
}

int32_t CSGameData::TotalInstallDays() const {
  // An install date in the future can give a negative count, which is passed on. The clamp is
  // there for the narrowing to 32 bits, so a huge span ends at the limit and does not wrap round.
  const int64_t days = (CSTime::Now() - installDate).Days();
  return static_cast<int32_t>(std::clamp<int64_t>(days, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::vector<uint8_t> CSGameData::Serialize() const {
  return nrbf::Write(Builder().Build(*this));
}

CSGameData CSGameData::Deserialize(std::span<const uint8_t> bytes, size_t* end) {
  // The Extractor keeps a reference to the document, so the document has to be a named local that
  // outlives it. A FormatError passes through to the caller, who never sees a half-filled record.
  const Document doc = nrbf::Read(bytes, {}, end);
  return Extractor(doc).Extract();
}

}  // namespace slots
