#!/usr/bin/env python3
"""Splits the asset folder for the page: what the lobby needs goes in the page's own data
file, and each machine's art in a pack of its own that comes down when the machine
first opens (NAME.data with NAME.js, which puts its files in place). A machine's
background and logo stay with the page: its loading screen shows them while the rest
comes.

  stage-web-assets.py ASSETS STAGE WEB PACKAGER

writes STAGE/main/assets (for --preload-file), STAGE/packs.js (the names of the packs,
for --pre-js) and WEB/NAME.data, WEB/NAME.js for each machine NAME: an art folder with
design data of the same name (assets/machines/NAME.json).
"""
import json
import os
import shutil
import subprocess
import sys

KEPT_WITH_THE_PAGE = {"background.svg", "logo.svg"}


def skipped(name):
    return name.endswith(".py") or name == "__pycache__"


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: stage-web-assets.py ASSETS STAGE WEB PACKAGER")
    assets, stage, web, packager = sys.argv[1:]
    art = os.path.join(assets, "art")
    machines = sorted(
        name for name in os.listdir(art)
        if os.path.isdir(os.path.join(art, name))
        and os.path.isfile(os.path.join(assets, "machines", name + ".json")))
    shutil.rmtree(stage, ignore_errors=True)
    main_root = os.path.join(stage, "main", "assets")
    for folder, dirs, files in os.walk(assets):
        dirs[:] = [d for d in dirs if not skipped(d)]
        rel = os.path.relpath(folder, assets)
        parts = rel.split(os.sep)
        pack = parts[1] if len(parts) >= 2 and parts[0] == "art" and parts[1] in machines else None
        for name in files:
            if skipped(name):
                continue
            if pack and not (len(parts) == 2 and name in KEPT_WITH_THE_PAGE):
                target = os.path.join(stage, "packs", pack, "assets", rel)
            else:
                target = os.path.join(main_root, rel)
            os.makedirs(target, exist_ok=True)
            shutil.copy2(os.path.join(folder, name), os.path.join(target, name))
    os.makedirs(web, exist_ok=True)
    for pack in machines:
        root = os.path.join(stage, "packs", pack)
        if not os.path.isdir(root):
            continue
        subprocess.run([sys.executable, packager, os.path.join(web, pack + ".data"),
                        "--preload", root + "@/", "--js-output=" + os.path.join(web, pack + ".js")],
                       check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(stage, "packs.js"), "w") as f:
        f.write("// The machines whose art comes down when they first open.\n")
        f.write("Module.slotsPackNames = " + json.dumps(machines) + ";\n")


if __name__ == "__main__":
    main()
