"""Lobby: background, coming-soon tile, daily reward cards, present box, wheel button.
The machine tiles (lobby/tile_<machine>) are written by each machine's generator."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "lobby"
OL = "#2a0a3a"


def background():
    w, h = 1280, 720
    s = SVG(w, h)
    s.rect(0, 0, w, h, fill=s.rad([(0, "#9a3ae0"), (0.5, "#4a1282"), (1, "#12042a")], 0.5, 0.35, 0.8))
    rays(s, w / 2, -h * 0.1, h * 1.3, n=22, color="#ffd0ff", opacity=0.22, clip=(0, 0, w, h))
    # floor with a gold edge
    s.path("M0 %d Q%d %d %d %d L%d %d L0 %dZ" % (h * 0.78, w / 2, h * 0.7, w, h * 0.78, w, h, h), fill=s.lin([(0, "#3a0a60"), (1, "#12042a")]))
    s.path("M0 %d Q%d %d %d %d" % (h * 0.78, w / 2, h * 0.7, w, h * 0.78), fill="none", stroke="#ffd54a", stroke_width=4, opacity=0.8)
    for i in range(26):
        x = (i * 137 % 100) / 100.0 * w
        y = (i * 53 % 70) / 100.0 * h
        if i % 3 == 0:
            sparkle(s, x, y, 8 + (i % 4) * 3, "#fff6d0", 0.7)
        else:
            s.circle(x, y, 2 + (i % 3), fill="#ffe066", opacity=0.6)
    for x in (0.08, 0.92):
        s.ellipse(w * x, h * 0.5, w * 0.1, h * 0.45, fill=s.rad([(0, "#ff8ad8", 0.25), (1, "#ff8ad8", 0)]))
    save(s, G, "background")


def coming_soon():
    s = SVG(360, 480)
    s.rect(4, 12, 352, 464, rx=34, fill="#000000", opacity=0.35)
    s.rect(4, 4, 352, 464, rx=34, fill="#2a2230")
    s.rect(10, 10, 340, 452, rx=29, fill=s.lin([(0, "#e4e8f0"), (0.5, "#a9b1c2"), (1, "#5d6577")]))
    s.rect(20, 20, 320, 432, rx=22, fill=s.lin([(0, "#4a3a70"), (1, "#1a1030")]))
    rays(s, 180, 190, 200, n=14, color="#c8b8ff", opacity=0.25, clip=(20, 20, 340, 452))
    # padlock
    s.path("M130 190 L130 150 Q130 100 180 100 Q230 100 230 150 L230 190", fill="none", stroke="#2a1030", stroke_width=30)
    s.path("M130 190 L130 150 Q130 100 180 100 Q230 100 230 150 L230 190", fill="none", stroke="#c9d2e0", stroke_width=18)
    s.rect(110, 180, 140, 110, rx=20, fill=s.lin([(0, "#ffe066"), (1, "#b86e00")]), stroke="#3a2200", stroke_width=7)
    s.circle(180, 226, 14, fill="#3a2200")
    s.rect(174, 230, 12, 32, rx=5, fill="#3a2200")
    gloss_rect(s, 110, 180, 140, 110, 20, 0.4)
    s.text("COMING", 180, 350, 38, fill=s.lin([(0, "#ffffff"), (1, "#d8c8ff")]), outline=OL, weight=0.26)
    s.text("SOON", 180, 404, 38, fill=s.lin([(0, "#ffffff"), (1, "#ffd24a")]), outline=OL, weight=0.26)
    save(s, G, "tile_coming_soon")


def coin_pile(s, cx, cy, n):
    spots = [(0, 0), (-26, 6), (26, 6), (-13, -14), (13, -14), (0, -30), (-36, 16), (36, 16)]
    for dx, dy in sorted(spots[:n], key=lambda p: p[1]):
        coin(s, cx + dx, cy + dy, 20)


def daily_cards():
    for name, lit, done in (("daily_card", False, False), ("daily_card_lit", True, False), ("daily_card_collected", False, True)):
        s = SVG(180, 220)
        if lit:
            s.rect(0, 0, 180, 220, rx=30, fill=s.rad([(0, "#fff6a0", 0.9), (1, "#ffd000", 0)]))
        s.rect(12, 16, 156, 196, rx=22, fill="#000000", opacity=0.3)
        s.rect(12, 10, 156, 196, rx=22, fill="#3a2200" if lit else "#22162e")
        s.rect(17, 15, 146, 186, rx=18, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#b86e00")]) if lit
               else s.lin([(0, "#b8a8d8"), (1, "#5a4a80")]))
        s.rect(25, 23, 130, 170, rx=13, fill=s.lin([(0, "#c27bff"), (0.6, "#8a2be2"), (1, "#4a1282")]) if lit
               else s.lin([(0, "#6a5a90"), (1, "#2a1e48")]))
        if lit:
            rays(s, 90, 100, 100, n=12, color="#fff6b0", opacity=0.45, clip=(25, 23, 155, 193))
        coin_pile(s, 90, 104, 6)
        if not lit and not done:
            s.rect(25, 23, 130, 170, rx=13, fill="#1a1030", opacity=0.35)
        gloss_rect(s, 25, 23, 130, 170, 13, 0.3)
        if done:
            s.rect(25, 23, 130, 170, rx=13, fill="#000000", opacity=0.35)
            s.circle(90, 104, 36, fill="#3cb521", stroke="#0b3506", stroke_width=6)
            s.path("M72 104 L86 118 L110 90", fill="none", stroke="#ffffff", stroke_width=10, stroke_linecap="round", stroke_linejoin="round")
        save(s, G, name)
    # the day number plates that go on the cards
    for d in range(1, 8):
        s = SVG(140, 50)
        s.rect(2, 4, 136, 44, rx=22, fill="#000000", opacity=0.3)
        s.rect(2, 2, 136, 44, rx=22, fill="#3a0008")
        s.rect(6, 6, 128, 36, rx=18, fill=s.lin([(0, "#ff6b6b"), (1, "#8e0a18")]))
        s.text("DAY %d" % d, 70, 24, 20, fill="#ffffff", outline="#3a0008", weight=0.26)
        save(s, G, "day_%d" % d)


def present_box(s, cx, base, open_):
    w, h = 120, 90
    x0, y0 = cx - w / 2, base - h
    if open_:
        rays(s, cx, y0 - 30, 100, n=12, color="#fff6b0", opacity=0.7, clip=(0, 0, 200, 200))
    s.rect(x0, y0, w, h, rx=8, fill=s.lin([(0, "#ff6b6b"), (0.5, "#e3162b"), (1, "#8e0a18")], 0, 0, 1, 0), stroke="#3f0008", stroke_width=6)
    s.rect(cx - 12, y0, 24, h, fill=s.lin([(0, "#fff3a0"), (1, "#d89000")], 0, 0, 1, 0), stroke="#5a2e00", stroke_width=3)
    s.rect(x0 + 6, y0 + 6, 30, h - 20, rx=6, fill="#ffffff", opacity=0.2)
    if open_:
        s.open(transform="rotate(-28 %d %d)" % (x0, y0 - 10))
    lx, ly, lw, lh = x0 - 10, y0 - 28, w + 20, 30
    s.rect(lx, ly, lw, lh, rx=8, fill=s.lin([(0, "#ff8a8a"), (1, "#b00a20")]), stroke="#3f0008", stroke_width=6)
    s.rect(cx - 13, ly, 26, lh, fill=s.lin([(0, "#fff3a0"), (1, "#d89000")], 0, 0, 1, 0), stroke="#5a2e00", stroke_width=3)
    if not open_:
        for sx in (1, -1):
            s.path("M%d %d Q%d %d %d %d Q%d %d %d %dZ" % (cx, ly, cx + sx * 20, ly - 44, cx + sx * 46, ly - 30, cx + sx * 40, ly - 6, cx, ly),
                   fill=s.lin([(0, "#fff3a0"), (1, "#d89000")]), stroke="#5a2e00", stroke_width=5, stroke_linejoin="round")
        s.circle(cx, ly - 4, 10, fill="#f5b301", stroke="#5a2e00", stroke_width=4)
    if open_:
        s.close()
        for dx, dy in ((-14, -50), (22, -74), (44, -36)):
            coin(s, cx + dx, y0 + dy, 18)
        sparkle(s, cx - 40, y0 - 70, 12)


def presents():
    for name, o in (("present_closed", False), ("present_open", True)):
        s = SVG(200, 200)
        shadow_ellipse(s, 100, 188, 80, 10)
        present_box(s, 100, 184, o)
        if not o:
            sparkle(s, 40, 60, 14)
            sparkle(s, 168, 90, 10)
        save(s, G, name)


def wheel_button():
    s = SVG(160, 160)
    s.circle(80, 84, 74, fill="#000000", opacity=0.3)
    s.circle(80, 80, 74, fill="#3a2200")
    s.circle(80, 80, 69, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    cols = ["red", "orange", "green", "blue", "purple", "pink"]
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 90), math.radians(i * 30 - 60)
        r = 60
        d = "M80 80L%s %sA%d %d 0 0 1 %s %sZ" % (fmt(80 + r * math.cos(a0)), fmt(80 + r * math.sin(a0)), r, r, fmt(80 + r * math.cos(a1)), fmt(80 + r * math.sin(a1)))
        s.path(d, fill=pal(cols[i % 6])[2], stroke="#fff6c0", stroke_width=2)
    s.circle(80, 80, 60, fill=s.rad([(0, "#ffffff", 0.3), (1, "#ffffff", 0)], 0.4, 0.3, 0.7))
    s.circle(80, 80, 16, fill=ball_grad(s, "gold"), stroke="#3a2200", stroke_width=4)
    s.path("M66 4 L94 4 L80 30Z", fill=s.lin([(0, "#ff6b6b"), (1, "#8e0a18")]), stroke="#3f0008", stroke_width=4, stroke_linejoin="round")
    save(s, G, "wheel_button")
    s = SVG(140, 56)
    button_rect(s, 2, 2, 136, 48, "red", border=4)
    s.text("SPIN!", 70, 24, 20, fill="#ffffff", outline="#3f0008", weight=0.28)
    save(s, G, "wheel_badge")
    s = SVG(200, 56)
    s.rect(2, 4, 196, 50, rx=25, fill="#000000", opacity=0.3)
    s.rect(2, 2, 196, 50, rx=25, fill="#3a2200")
    s.rect(6, 6, 188, 42, rx=21, fill=s.lin([(0, "#0a0418"), (1, "#2c1650")]))
    save(s, G, "timer_plate")


def logo():
    # 900x330: the game's name on a gold-rimmed purple plate, coins and a crown of stars
    s = SVG(900, 330)
    s.rect(40, 90, 820, 200, rx=100, fill="#000000", opacity=0.35)
    s.rect(40, 78, 820, 200, rx=100, fill=OL)
    s.rect(48, 86, 804, 184, rx=92, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    s.rect(62, 100, 776, 156, rx=78, fill=s.lin([(0, "#c27bff"), (0.5, "#7a1fc8"), (1, "#2e0862")]))
    rays(s, 450, 178, 380, n=18, color="#ffe6ff", opacity=0.2, clip=(62, 100, 838, 256))
    gloss_rect(s, 62, 100, 776, 156, 78, 0.35)
    s.text("SLOTS", 450, 180, 104, fill=s.lin([(0, "#ffffff"), (0.5, "#fff6c0"), (1, "#ffc400")]), outline=OL, weight=0.28)
    for x, y, r in ((100, 250, 34), (800, 250, 34), (150, 286, 24), (750, 286, 24)):
        coin(s, x, y, r)
    for x, y, r in ((450, 40, 34), (360, 58, 22), (540, 58, 22)):
        star(s, x, y, r, r * 0.45, color="gold", ow=4)
    for x, y, r in ((210, 70, 14), (700, 84, 12), (860, 150, 10), (40, 160, 10)):
        sparkle(s, x, y, r)
    save(s, G, "logo")


def tile_selected():
    # the glow around the machine chosen last, drawn behind its 360x480 tile
    s = SVG(420, 540)
    s.rect(0, 0, 420, 540, rx=56, fill=s.rad([(0, "#fff6a0", 0.0), (0.8, "#ffd000", 0.55), (1, "#ffd000", 0)]))
    s.rect(22, 22, 376, 496, rx=42, fill="none", stroke="#3a2200", stroke_width=14)
    s.rect(22, 22, 376, 496, rx=42, fill="none", stroke=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#b86e00")]), stroke_width=9)
    for x, y in ((22, 22), (398, 22), (22, 518), (398, 518)):
        star(s, x, y, 20, 9, color="gold", ow=3)
    save(s, G, "tile_selected")


def main():
    logo()
    tile_selected()
    background()
    coming_soon()
    daily_cards()
    presents()
    wheel_button()


if __name__ == "__main__":
    main()
