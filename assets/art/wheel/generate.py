"""Bonus wheel: fifteen prize sectors (sector i at i*24 degrees clockwise from the pointer),
its rim, pointer, spin button and day multiplier markers."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "wheel"
OL = "#2a1400"
PRIZES = [100000, 300000, 75000, 10000, 1500, 1500, 2500, 12000, 3000, 10000, 25000, 5000, 1000, 7500, 50000]
COLORS = ["red", "orange", "green", "blue", "purple"]


def short(v):
    return "%dK" % (v // 1000) if v >= 10000 and v % 1000 == 0 else str(v)


def wheel():
    N = 640
    c = N / 2.0
    R = 300
    s = SVG(N, N)
    s.circle(c, c, R + 14, fill=OL)
    n = len(PRIZES)
    step = 360.0 / n
    for i, v in enumerate(PRIZES):
        mid = i * step  # clockwise from the top
        a0, a1 = math.radians(mid - step / 2 - 90), math.radians(mid + step / 2 - 90)
        color = "gold" if v == max(PRIZES) else COLORS[i % len(COLORS)]
        hi, li, mid_c, dk, ol = pal(color)
        d = "M%s %sL%s %sA%d %d 0 0 1 %s %sZ" % (fmt(c), fmt(c), fmt(c + R * math.cos(a0)), fmt(c + R * math.sin(a0)), R, R,
                                                fmt(c + R * math.cos(a1)), fmt(c + R * math.sin(a1)))
        s.path(d, fill=s.rad([(0, dk), (0.45, mid_c), (0.9, li), (1, mid_c)], c, c, R, user=True))
        s.path(d, fill="none", stroke="#fff6c0", stroke_width=4, stroke_linejoin="round")
    for i, v in enumerate(PRIZES):
        mid = i * step
        word = short(v)
        size = 34 if len(word) <= 3 else 30
        color = "gold" if v == max(PRIZES) else COLORS[i % len(COLORS)]
        s.open(transform="translate(%s %s) rotate(%s)" % (fmt(c), fmt(c), fmt(mid - 90)))
        # along the radius, read from the rim inwards
        s.open(transform="translate(%d 0) rotate(180)" % (R * 0.62))
        s.text(word, 0, 0, size, fill="#ffffff" if color != "gold" else s.lin([(0, "#ffffff"), (1, "#fff176")]),
               outline=pal(color)[4], weight=0.26)
        s.close()
        if v == max(PRIZES):
            s.open(transform="translate(%d 0) rotate(90)" % (R * 0.9))
            star(s, 0, 0, 16, 7, color="gold", ow=3)
            s.close()
        s.close()
    for i in range(n):
        a = math.radians(i * step + step / 2 - 90)
        s.circle(c + (R - 8) * math.cos(a), c + (R - 8) * math.sin(a), 8, fill=s.rad([(0, "#ffffff"), (0.5, "#fff27a"), (1, "#d89000")]), stroke=OL, stroke_width=2.5)
    s.circle(c, c, R, fill=s.rad([(0, "#ffffff", 0.15), (0.7, "#ffffff", 0), (1, "#000000", 0.2)], 0.5, 0.5, 0.5))
    s.circle(c, c, 60, fill=OL)
    s.circle(c, c, 54, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    save(s, G, "wheel", sectors=len(PRIZES), prizes=PRIZES)


def frame():
    N = 720
    c = N / 2.0
    s = SVG(N, N)
    s.circle(c, c + 8, 356, fill="none", stroke="#000000", stroke_opacity=0.3, stroke_width=50)
    s.circle(c, c, 338, fill="none", stroke=OL, stroke_width=52)
    s.circle(c, c, 338, fill="none", stroke=s.lin([(0, "#fff3a0"), (0.3, "#f5b301"), (0.6, "#ffe066"), (1, "#8a5200")]), stroke_width=42)
    s.circle(c, c, 318, fill="none", stroke="#3a2200", stroke_width=6)
    s.circle(c, c, 358, fill="none", stroke="#fff6c0", stroke_width=3, opacity=0.7)
    for i in range(24):
        a = math.radians(i * 15)
        s.circle(c + 338 * math.cos(a), c + 338 * math.sin(a), 10, fill=s.rad([(0, "#ffffff"), (0.5, "#fff27a"), (1, "#ff9a00")]), stroke="#6b3a00", stroke_width=2)
    save(s, G, "frame")
    # the lit bulbs of the rim, alternated with the frame for a chase
    s = SVG(N, N)
    for i in range(0, 24, 2):
        a = math.radians(i * 15)
        s.circle(c + 338 * math.cos(a), c + 338 * math.sin(a), 22, fill=s.rad([(0, "#fffbe0", 0.95), (0.4, "#fff27a", 0.6), (1, "#ff9a00", 0)]))
    save(s, G, "frame_lights")


def pointer():
    s = SVG(100, 130)
    d = rounded_poly_path([(10, 24), (50, 4), (90, 24), (50, 124)], 8)
    layered(s, d, s.lin([(0, "#ff6b6b"), (0.5, "#e3162b"), (1, "#8e0a18")], 0, 0, 1, 0), ring=s.lin([(0, "#fff3a0"), (1, "#b86e00")]), ol=OL, ring_w=8, ol_w=4)
    s.circle(50, 30, 12, fill=ball_grad(s, "gold"), stroke=OL, stroke_width=3)
    s.path("M24 30 L46 20 L48 80Z", fill="#ffffff", opacity=0.3)
    save(s, G, "pointer")


def spin_button():
    s = SVG(200, 200)
    s.circle(100, 106, 94, fill="#000000", opacity=0.35)
    s.circle(100, 100, 94, fill=OL)
    s.circle(100, 100, 88, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    button_circle(s, 100, 100, 76, "red", border=4)
    s.text("SPIN", 100, 102, 32, fill=s.lin([(0, "#ffffff"), (1, "#ffe066")]), outline="#3f0008", weight=0.28)
    save(s, G, "spin_button")


def days():
    for d in range(1, 8):
        for on in (False, True):
            s = SVG(90, 90)
            if on:
                s.circle(45, 45, 44, fill=s.rad([(0, "#fff6a0", 0.9), (1, "#ffd000", 0)]))
            col = "gold" if on else "grey"
            s.circle(45, 48, 36, fill="#000000", opacity=0.3)
            s.circle(45, 45, 36, fill=pal(col)[4])
            s.circle(45, 45, 32, fill=ball_grad(s, col))
            s.text("X%d" % d, 45, 46, 22, fill="#ffffff" if on else "#e4e8f0", outline=pal(col)[4], weight=0.28)
            save(s, G, "day_%d%s" % (d, "_on" if on else ""))


def main():
    wheel()
    frame()
    pointer()
    spin_button()
    days()


if __name__ == "__main__":
    main()
