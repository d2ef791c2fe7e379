// Streams of the binary formatter beyond the save record, for the general codec:
// arrays of user classes and Nullable members, as .NET writes them.
//   NrbfInterop write CASE FILE   writes that case and prints it
//   NrbfInterop dump FILE         reads any of the cases back and prints it
// Cases: items (a user-class array as the root), boxed (such an array in an object
// member, beside a second one that shares its elements), nullable (Nullable members and
// an array of Nullable elements).
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Item {
  public int n;
  public string name;
  public Item(int n, string name) {
    this.n = n;
    this.name = name;
  }
}

[Serializable]
public class Boxed {
  public object payload;
  public object again;
}

[Serializable]
public class Nullables {
  public int? count;
  public int? none;
  public double? ratio;
  public DateTime? when;
  public decimal? price;
  public double?[] ratios;
  public long?[] empty;
}

static class Program {
  static Item[] Items() {
    return new[] { new Item(1, "one"), null, new Item(-7, "сем"), new Item(int.MaxValue, "") };
  }

  static object Make(string name) {
    switch (name) {
      case "items": return Items();
      case "boxed": {
        var items = Items();
        var b = new Boxed();
        b.payload = items;
        b.again = new[] { items[2], items[0] };
        return b;
      }
      case "nullable": {
        var n = new Nullables();
        n.count = 5;
        n.ratio = -2.5;
        n.when = new DateTime(2026, 12, 23, 10, 0, 0, DateTimeKind.Local);
        n.price = 12.34m;
        n.ratios = new double?[] { 1.5, null, null, -0.25 };
        n.empty = new long?[0];
        return n;
      }
    }
    return null;
  }

  static string Text(object o) {
    if (o == null) return "null";
    var item = o as Item;
    if (item != null) return "Item(" + item.n + "," + Hex(item.name) + ")";
    var items = o as Item[];
    if (items != null) {
      var parts = new List<string>();
      foreach (var i in items) parts.Add(Text(i));
      return "Item[" + string.Join(";", parts.ToArray()) + "]";
    }
    var b = o as Boxed;
    if (b != null) {
      // Whether the two arrays share their elements, as written.
      var p = (Item[])b.payload;
      var a = (Item[])b.again;
      return "Boxed(" + Text(b.payload) + "," + Text(b.again) + ",shared=" +
             (ReferenceEquals(p[2], a[0]) && ReferenceEquals(p[0], a[1])) + ")";
    }
    var n = o as Nullables;
    if (n != null) {
      return "Nullables(" + N(n.count) + "," + N(n.none) + "," + N(n.ratio) + "," +
             (n.when.HasValue ? n.when.Value.Ticks + ":" + (int)n.when.Value.Kind : "null") + "," +
             N(n.price) + "," + Many(n.ratios) + "," + Many(n.empty) + ")";
    }
    return "unknown " + o.GetType().FullName;
  }

  static string N<T>(T? v) where T : struct {
    return v.HasValue ? Convert.ToString(v.Value, System.Globalization.CultureInfo.InvariantCulture) : "null";
  }
  static string Many<T>(T?[] a) where T : struct {
    if (a == null) return "null";
    var parts = new List<string>();
    foreach (var v in a) parts.Add(N(v));
    return "[" + string.Join(";", parts.ToArray()) + "]";
  }
  static string Hex(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder();
    foreach (byte c in Encoding.UTF8.GetBytes(s)) sb.Append(c.ToString("x2"));
    return sb.ToString();
  }

  static int Main(string[] args) {
    try {
      if (args.Length == 3 && args[0] == "write") {
        object o = Make(args[1]);
        if (o == null) {
          Console.Error.WriteLine("unknown case " + args[1]);
          return 2;
        }
        using (var f = new FileStream(args[2], FileMode.Create, FileAccess.Write))
          new BinaryFormatter().Serialize(f, o);
        Console.WriteLine(Text(o));
        return 0;
      }
      if (args.Length == 2 && args[0] == "dump") {
        using (var f = File.OpenRead(args[1])) Console.WriteLine(Text(new BinaryFormatter().Deserialize(f)));
        return 0;
      }
      Console.Error.WriteLine("usage: NrbfInterop write CASE FILE | dump FILE");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.ToString());
      return 1;
    }
  }
}
