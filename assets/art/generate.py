"""Writes every SVG of the game's art and manifest.json (sprite name -> file, size, role).
Run: python3 assets/art/generate.py"""
import importlib.util
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import artlib  # noqa: E402

# Every folder with a generator of its own: a new machine's art folder needs no list.
GROUPS = sorted(d for d in os.listdir(HERE) if os.path.exists(os.path.join(HERE, d, "generate.py")))


def run(group):
    path = os.path.join(HERE, group, "generate.py")
    if not os.path.exists(path):
        return
    spec = importlib.util.spec_from_file_location("gen_" + group, path)
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    mod.main()


def main():
    for g in GROUPS:
        run(g)
    # drop pictures a generator no longer writes, so the folder matches the manifest
    written = {e["file"] for e in artlib.MANIFEST.values()}
    for g in GROUPS:
        d = os.path.join(HERE, g)
        for f in sorted(os.listdir(d)) if os.path.isdir(d) else []:
            if f.endswith(".svg") and "%s/%s" % (g, f) not in written:
                os.remove(os.path.join(d, f))
                print("removed stale", g, f)
    with open(os.path.join(HERE, "manifest.json"), "w") as f:
        json.dump(dict(sorted(artlib.MANIFEST.items())), f, indent=1)
        f.write("\n")
    print("%d sprites" % len(artlib.MANIFEST))


if __name__ == "__main__":
    main()
