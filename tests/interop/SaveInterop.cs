// The game's save record as a .NET program declares it, used to prove that
// .NET's binary formatter and the game read each other's files.
//   SaveInterop write CASE FILE   writes a record of that case
//   SaveInterop dump FILE         reads a file and prints every field
// Cases: new, timers, removed (fewer timers written over a longer file), extreme.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class CSTimerData {
  public DateTime startDate;
  public TimeSpan time;
  public string key;
}

[Serializable]
public class CSGameData {
  public bool sound = true;
  public bool music = true;
  public float highscore;
  public uint playcount;
  public bool ads = true;
  public float coins;
  public DateTime installDate = DateTime.Now;
  public Dictionary<string, CSTimerData> timers = new Dictionary<string, CSTimerData>();
  public float xp;
  public int level = 1;
  public int installDays = -1;
  public string selectedTheme = "";
  public int zombielandBetStep = 1;
  public int luckyFarmBetStep = 1;
  public int classicSevenBetStep = 1;
  public float volume = 1.0f;
  public int authenticationType = -1;
  public int firstLunch;
  public int winCount;
  public int rewardAlertCount;
}

// The game's files name its own library; here the classes live in this program.
class GameBinder : SerializationBinder {
  const string GameLibrary = "SlotsGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

  public override Type BindToType(string assemblyName, string typeName) {
    string here = typeof(CSGameData).Assembly.FullName;
    typeName = typeName.Replace(GameLibrary, here);
    if (assemblyName == GameLibrary) assemblyName = here;
    return Type.GetType(typeName + ", " + assemblyName, true);
  }
}

static class Program {
  static CSTimerData Timer(string key, DateTime start, TimeSpan time) {
    var t = new CSTimerData();
    t.startDate = start;
    t.time = time;
    t.key = key;
    return t;
  }

  static CSGameData WithTimers() {
    var d = new CSGameData();
    var start = new DateTime(2026, 12, 23, 10, 0, 0, DateTimeKind.Local);
    d.coins = 12345.5f;
    d.level = 7;
    d.xp = 250;
    d.selectedTheme = "LuckyFarm";
    d.timers.Add("present", Timer("present", start, TimeSpan.FromMinutes(30)));
    d.timers.Add("wheel", Timer("wheel", start.AddMinutes(-5), TimeSpan.FromHours(24)));
    d.timers.Add("limitvideo", Timer("limitvideo", start.AddSeconds(1.5), TimeSpan.FromHours(4)));
    return d;
  }

  static CSGameData Extreme() {
    var d = new CSGameData();
    d.sound = false;
    d.music = false;
    d.ads = false;
    d.highscore = float.MaxValue;
    d.playcount = uint.MaxValue;
    d.coins = -987654.25f;
    d.installDate = DateTime.MaxValue;
    d.xp = float.Epsilon;
    d.level = int.MinValue;
    d.installDays = int.MaxValue;
    d.selectedTheme = "Зомбиленд ☠ ñ \U0001F3B0";
    d.zombielandBetStep = -1;
    d.luckyFarmBetStep = 0;
    d.classicSevenBetStep = 1000000;
    d.volume = float.PositiveInfinity;
    d.authenticationType = 2;
    d.firstLunch = 2;
    d.winCount = int.MaxValue;
    d.rewardAlertCount = -5;
    var kinds = new[] { DateTimeKind.Local, DateTimeKind.Utc, DateTimeKind.Unspecified };
    for (int i = 0; i < 600; i++) {
      string key = (i % 3 == 0 ? "ключ" : "t") + i;
      var start = new DateTime(2000 + i % 8000, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0, kinds[i % 3]);
      d.timers.Add(key, Timer(i == 7 ? "another key" : key, start, TimeSpan.FromTicks(-i * 12345678L)));
    }
    d.timers.Add("min", Timer("min", DateTime.MinValue, TimeSpan.MinValue));
    d.timers.Add("max", Timer("max", DateTime.MaxValue, TimeSpan.MaxValue));
    return d;
  }

  static void Write(CSGameData d, string file, FileMode mode) {
    using (var f = new FileStream(file, mode, FileAccess.Write)) new BinaryFormatter().Serialize(f, d);
  }

  static string Hex(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }
  static string Bits(float f) { return BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
  static string Date(DateTime t) { return t.Ticks + ":" + (int)t.Kind; }
  static string Flag(bool b) { return b ? "1" : "0"; }

  static void Dump(CSGameData d) {
    var o = Console.Out;
    o.WriteLine("sound=" + Flag(d.sound));
    o.WriteLine("music=" + Flag(d.music));
    o.WriteLine("highscore=" + Bits(d.highscore));
    o.WriteLine("playcount=" + d.playcount);
    o.WriteLine("ads=" + Flag(d.ads));
    o.WriteLine("coins=" + Bits(d.coins));
    o.WriteLine("installDate=" + Date(d.installDate));
    var lines = new List<string>();
    foreach (var kv in d.timers)
      lines.Add("timer." + Hex(kv.Key) + "=" + Date(kv.Value.startDate) + "|" + kv.Value.time.Ticks + "|" + Hex(kv.Value.key));
    lines.Sort(string.CompareOrdinal);
    o.WriteLine("timers=" + d.timers.Count);
    foreach (var l in lines) o.WriteLine(l);
    o.WriteLine("xp=" + Bits(d.xp));
    o.WriteLine("level=" + d.level);
    o.WriteLine("installDays=" + d.installDays);
    o.WriteLine("selectedTheme=" + Hex(d.selectedTheme));
    o.WriteLine("zombielandBetStep=" + d.zombielandBetStep);
    o.WriteLine("luckyFarmBetStep=" + d.luckyFarmBetStep);
    o.WriteLine("classicSevenBetStep=" + d.classicSevenBetStep);
    o.WriteLine("volume=" + Bits(d.volume));
    o.WriteLine("authenticationType=" + d.authenticationType);
    o.WriteLine("firstLunch=" + d.firstLunch);
    o.WriteLine("winCount=" + d.winCount);
    o.WriteLine("rewardAlertCount=" + d.rewardAlertCount);
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 3 && args[0] == "write") {
        string file = args[2];
        CSGameData d;
        switch (args[1]) {
          case "new": d = new CSGameData(); break;
          case "timers": d = WithTimers(); break;
          case "extreme": d = Extreme(); break;
          case "removed": {
            // The longer record first; then the same record without its timers,
            // written over it without truncating, as a game that opens its file
            // for writing would: the old tail stays behind the end record.
            d = Extreme();
            Write(d, file, FileMode.Create);
            long before = new FileInfo(file).Length;
            foreach (var key in new List<string>(d.timers.Keys)) d.timers.Remove(key);
            d.coins = 3;
            Write(d, file, FileMode.OpenOrCreate);
            var mem = new MemoryStream();
            new BinaryFormatter().Serialize(mem, d);
            if (mem.Length >= before) throw new Exception("the second record is not shorter");
            Dump(d);
            return 0;
          }
          default: Console.Error.WriteLine("unknown case " + args[1]); return 2;
        }
        Write(d, file, FileMode.Create);
        Dump(d);
        return 0;
      }
      if (args.Length == 2 && args[0] == "dump") {
        var bf = new BinaryFormatter();
        bf.Binder = new GameBinder();
        using (var f = File.OpenRead(args[1])) Dump((CSGameData)bf.Deserialize(f));
        return 0;
      }
      Console.Error.WriteLine("usage: SaveInterop write CASE FILE | dump FILE");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.ToString());
      return 1;
    }
  }
}
