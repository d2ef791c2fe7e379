"""Classic Seven: fruit machine symbols, expanding wild, background, logo, tile."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "classic_seven"
OL = "#2a0a00"


def seven_shape(s, ox=0, oy=0, k=1.0, color="red", ring="url"):
    pts = [(46, 36), (194, 36), (194, 74), (130, 206), (80, 206), (144, 80), (84, 80), (84, 96), (46, 96)]
    pts = [(ox + x * k, oy + y * k) for x, y in pts]
    d = rounded_poly_path(pts, 6 * k)
    hi, li, mid, dk, ol = pal(color)
    ringfill = s.lin([(0, "#fff6c0"), (0.5, "#f5b301"), (1, "#8a5200")]) if color == "red" else \
        s.lin([(0, "#ffffff"), (0.5, "#c9d2e0"), (1, "#6d7890")])
    layered(s, d, s.lin([(0, li), (0.45, mid), (1, dk)]), ring=ringfill, ol=OL, ring_w=12 * k, ol_w=6 * k)
    hl = [(ox + x * k, oy + y * k) for x, y in [(54, 44), (186, 44), (186, 54), (60, 54)]]
    s.path(rounded_poly_path(hl, 4 * k), fill="#ffffff", opacity=0.55)
    hl2 = [(ox + x * k, oy + y * k) for x, y in [(176, 80), (184, 76), (126, 196), (116, 196)]]
    s.path(rounded_poly_path(hl2, 3 * k), fill="#ffffff", opacity=0.3)


def seven_red(s):
    shadow_ellipse(s, 120, 214, 70, 14)
    seven_shape(s, color="red")


def seven_blue(s):
    shadow_ellipse(s, 120, 214, 70, 14)
    seven_shape(s, color="blue")


def bar_plate(s, y, h, color, word_col):
    hi, li, mid, dk, ol = pal(color)
    d = rounded_poly_path([(28, y), (212, y), (212, y + h), (28, y + h)], h * 0.3)
    layered(s, d, s.lin([(0, li), (0.5, mid), (1, dk)]), ring=s.lin([(0, "#fff6c0"), (1, "#b86e00")]), ol=OL, ring_w=6, ol_w=4)
    s.rect(36, y + 4, 168, h * 0.3, rx=h * 0.15, fill="#ffffff", opacity=0.35)
    s.text("BAR", 120, y + h / 2 + 1, h * 0.5, fill=word_col, outline=OL, weight=0.24)


def bar_single(s):
    shadow_ellipse(s, 120, 176, 90, 12)
    bar_plate(s, 86, 66, "green", "#ffffff")


def bar_double(s):
    shadow_ellipse(s, 120, 210, 90, 12)
    bar_plate(s, 46, 62, "orange", "#ffffff")
    bar_plate(s, 128, 62, "orange", "#ffffff")


def bar_triple(s):
    shadow_ellipse(s, 120, 222, 90, 12)
    for i in range(3):
        bar_plate(s, 22 + i * 68, 56, "dark", s.lin([(0, "#fff6c0"), (1, "#f5b301")]))


def cherry(s):
    shadow_ellipse(s, 120, 214, 90, 14)
    # stems
    s.path("M80 150 Q90 90 150 44", fill="none", stroke=OL, stroke_width=16, stroke_linecap="round")
    s.path("M168 160 Q165 100 150 44", fill="none", stroke=OL, stroke_width=16, stroke_linecap="round")
    s.path("M80 150 Q90 90 150 44", fill="none", stroke="#5fae1f", stroke_width=8, stroke_linecap="round")
    s.path("M168 160 Q165 100 150 44", fill="none", stroke="#5fae1f", stroke_width=8, stroke_linecap="round")
    leaf = "M150 44 Q190 10 226 34 Q196 66 150 44Z"
    layered(s, leaf, s.lin([(0, "#b8f06a"), (1, "#2f8a12")]), ol="#0b3506", ol_w=6, shadow=False)
    s.path("M156 44 Q190 34 220 34", fill="none", stroke="#0b3506", stroke_width=2.5)
    for cx, cy, r in ((78, 166, 48), (164, 172, 46)):
        layered(s, circle_path(cx, cy, r), ball_grad(s, "red", 0.35, 0.3), ol=OL, ol_w=8, shadow=False)
        s.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18, fill="#ffffff", opacity=0.8)
        s.circle(cx + r * 0.25, cy - r * 0.55, r * 0.08, fill="#ffffff", opacity=0.7)


def lemon(s):
    shadow_ellipse(s, 120, 206, 90, 14)
    d = "M22 124 Q30 66 80 48 Q120 34 160 48 Q210 66 218 118 Q222 128 214 134 Q200 190 140 200 Q100 206 64 192 Q26 176 22 136 Q16 130 22 124Z"
    layered(s, d, s.rad([(0, "#fffde0"), (0.35, "#fff35a"), (0.8, "#f2c200"), (1, "#c78d00")], 0.38, 0.35, 0.75), ol="#4a3000", ol_w=8)
    for x, y in ((80, 90), (110, 80), (150, 100), (170, 140), (100, 160), (70, 130), (135, 170)):
        s.circle(x, y, 2.5, fill="#c79600", opacity=0.6)
    s.ellipse(82, 86, 30, 14, fill="#ffffff", opacity=0.7, transform="rotate(-20 82 86)")
    leaf = "M150 48 Q170 12 208 14 Q196 46 150 48Z"
    layered(s, leaf, s.lin([(0, "#b8f06a"), (1, "#2f8a12")]), ol="#0b3506", ol_w=5, shadow=False)


def bell(s):
    shadow_ellipse(s, 120, 214, 86, 14)
    s.circle(120, 38, 16, fill="#f5b301", stroke=OL, stroke_width=6)
    d = "M120 44 Q64 44 62 104 Q60 150 30 176 L210 176 Q180 150 178 104 Q176 44 120 44Z"
    layered(s, d, s.lin([(0, "#fff3a0"), (0.3, "#ffd23a"), (0.7, "#f5a300"), (1, "#a86200")], 0, 0, 1, 0), ol=OL, ol_w=8)
    s.rect(24, 170, 192, 22, rx=11, fill=s.lin([(0, "#ffe066"), (1, "#a86200")]), stroke=OL, stroke_width=6)
    layered(s, circle_path(120, 200, 18), ball_grad(s, "gold"), ol=OL, ol_w=6, shadow=False)
    s.path("M86 70 Q80 110 70 150", fill="none", stroke="#ffffff", stroke_width=10, stroke_linecap="round", opacity=0.65)
    s.path("M110 58 Q100 60 96 66", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round", opacity=0.6)


def watermelon(s):
    shadow_ellipse(s, 120, 206, 96, 12)
    rind = "M16 92 L224 92 Q220 200 120 204 Q20 200 16 92Z"
    layered(s, rind, s.lin([(0, "#8eea4e"), (1, "#1c6e10")]), ol="#0b3506", ol_w=8)
    s.path("M30 92 L210 92 Q206 178 120 182 Q34 178 30 92Z", fill="#f0ffd8")
    s.path("M38 92 L202 92 Q198 170 120 172 Q42 170 38 92Z", fill=s.rad([(0, "#ff9a9a"), (0.6, "#f5223a"), (1, "#b8001e")], 0.5, 0.1, 0.9))
    s.rect(20, 84, 200, 14, rx=7, fill="#ff5a6a", stroke="#0b3506", stroke_width=5)
    for x, y in ((70, 116), (100, 140), (120, 112), (140, 140), (170, 116), (120, 160), (90, 112), (150, 112)):
        s.ellipse(x, y, 5, 8, fill="#1a0a0a", transform="rotate(%d %d %d)" % ((x - 120) // 3, x, y))
        s.circle(x - 1.5, y - 3, 1.5, fill="#ffffff", opacity=0.6)
    s.rect(40, 88, 90, 4, rx=2, fill="#ffffff", opacity=0.6)


def grape(s):
    shadow_ellipse(s, 120, 218, 70, 12)
    s.path("M120 50 Q118 30 132 18", fill="none", stroke="#3a1a00", stroke_width=12, stroke_linecap="round")
    s.path("M120 50 Q118 30 132 18", fill="none", stroke="#8a5a20", stroke_width=6, stroke_linecap="round")
    leaf = "M124 40 Q150 4 206 20 Q186 62 124 40Z"
    layered(s, leaf, s.lin([(0, "#b8f06a"), (1, "#2f8a12")]), ol="#0b3506", ol_w=6, shadow=False)
    balls = [(86, 72), (120, 66), (154, 72), (70, 106), (104, 104), (138, 104), (172, 106), (86, 140), (120, 138),
             (154, 140), (102, 172), (138, 172), (120, 202)]
    for x, y in balls:
        s.circle(x, y, 21, fill="#22073f")
    for x, y in balls:
        s.circle(x, y, 17.5, fill=ball_grad(s, "purple", 0.35, 0.3))
        s.ellipse(x - 6, y - 7, 5, 3.5, fill="#ffffff", opacity=0.75)


def plum(s):
    shadow_ellipse(s, 120, 212, 80, 12)
    d = "M120 56 Q190 40 204 120 Q212 196 124 204 Q34 206 34 126 Q36 54 120 56Z"
    layered(s, d, s.rad([(0, "#ffc0e8"), (0.3, "#e34fa6"), (0.8, "#8a0f55"), (1, "#4a0530")], 0.35, 0.3, 0.8), ol="#2a0018", ol_w=8)
    s.path("M120 60 Q100 120 116 200", fill="none", stroke="#4a0530", stroke_width=5, opacity=0.5)
    s.path("M120 58 Q124 36 140 22", fill="none", stroke="#3a1a00", stroke_width=10, stroke_linecap="round")
    leaf = "M132 40 Q170 6 214 30 Q180 62 132 40Z"
    layered(s, leaf, s.lin([(0, "#b8f06a"), (1, "#2f8a12")]), ol="#0b3506", ol_w=5, shadow=False)
    s.ellipse(76, 100, 20, 30, fill="#ffffff", opacity=0.55, transform="rotate(25 76 100)")


def wild_badge(s):
    # red star burst with a gold ribbon and the word
    pts = star_points(120, 120, 112, 84, n=16, rot=-90)
    layered(s, rounded_poly_path(pts, 6), s.rad([(0, "#ff8a8a"), (0.6, "#e3162b"), (1, "#7a0010")], 0.4, 0.3, 0.8),
            ring=s.lin([(0, "#fff6c0"), (0.5, "#f5b301"), (1, "#8a5200")]), ol=OL, ring_w=8, ol_w=5)
    s.circle(120, 120, 72, fill=s.rad([(0, "#ffffff", 0.35), (1, "#ffffff", 0)], 0.5, 0.3, 0.6))
    star(s, 120, 78, 26, 12, color="gold", ow=4)
    rib = "M8 112 L232 112 L222 138 L232 164 L8 164 L18 138Z"
    layered(s, rib, s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#b86e00")]), ol=OL, ol_w=6, shadow=False)
    s.text("WILD", 120, 139, 34, fill=s.lin([(0, "#ff6b6b"), (1, "#8e0a18")]), outline="#ffffff", weight=0.27, highlight=False, shadow=False)
    s.text("WILD", 120, 139, 34, fill=s.lin([(0, "#ff6b6b"), (1, "#b00a20")]), outline=None, weight=0.27, shadow=False)
    for x, y, r in ((40, 60, 14), (204, 196, 12), (196, 54, 9)):
        sparkle(s, x, y, r)


def scatter_badge(s):
    rays(s, 120, 120, 120, n=12, color="#ffe0ff", opacity=0.6)
    pts = star_points(120, 122, 108, 48, n=5)
    layered(s, rounded_poly_path(pts, 10), s.rad([(0, "#ffe0f0"), (0.4, "#ff5cc0"), (1, "#8a0f6a")], 0.45, 0.35, 0.7),
            ring=s.lin([(0, "#ffffff"), (0.5, "#ffd6f0"), (1, "#b04090")]), ol="#3a0030", ring_w=8, ol_w=5)
    s.ellipse(100, 84, 22, 12, fill="#ffffff", opacity=0.55, transform="rotate(-30 100 84)")
    s.text("FREE", 120, 132, 30, fill=s.lin([(0, "#ffffff"), (1, "#fff176")]), outline="#3a0030", weight=0.26)
    for x, y, r in ((30, 40, 14), (210, 200, 14), (214, 44, 10), (24, 196, 9)):
        sparkle(s, x, y, r)


SYMBOLS = [
    ("wild", "wild", "Wild", wild_badge, "pulse"),
    ("scatter", "scatter", "Free spins star", scatter_badge, "spin"),
    ("seven_red", "symbol", "Red seven", seven_red, "bounce"),
    ("seven_blue", "symbol", "Blue seven", seven_blue, "bounce"),
    ("bar_triple", "symbol", "Triple bar", bar_triple, "pulse"),
    ("bar_double", "symbol", "Double bar", bar_double, "pulse"),
    ("bar_single", "symbol", "Single bar", bar_single, "pulse"),
    ("bell", "symbol", "Bell", bell, "swing"),
    ("watermelon", "symbol", "Watermelon", watermelon, "wobble"),
    ("grape", "symbol", "Grapes", grape, "swing"),
    ("plum", "symbol", "Plum", plum, "wobble"),
    ("lemon", "symbol", "Lemon", lemon, "wobble"),
    ("cherry", "symbol", "Cherries", cherry, "swing"),
]


def background(s, w=1280, h=720):
    s.rect(0, 0, w, h, fill=s.rad([(0, "#d4203a"), (0.55, "#7a0a1e"), (1, "#2a0008")], 0.5, 0.45, 0.75))
    rays(s, w / 2, h * 0.45, max(w, h) * 0.9, n=24, color="#ffd0a0", opacity=0.18, clip=(0, 0, w, h))
    # velvet curtain folds at the sides
    for side in (0, 1):
        for i in range(4):
            x = (i * w * 0.035) if side == 0 else (w - (i + 1) * w * 0.035)
            s.rect(x, 0, w * 0.035, h, fill=s.lin([(0, "#5a0010"), (0.5, "#c01a34"), (1, "#5a0010")], 0, 0, 1, 0))
    s.rect(0, 0, w, h * 0.06, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    s.rect(0, h * 0.94, w, h * 0.06, fill=s.lin([(0, "#8a5200"), (0.5, "#f5b301"), (1, "#fff3a0")]))
    step = w / 24.0
    for i in range(24):
        for y in (h * 0.03, h * 0.97):
            s.circle(step * (i + 0.5), y, h * 0.012, fill=s.rad([(0, "#ffffff"), (0.5, "#fff27a"), (1, "#ff9a00")]))
    for x, y, r in ((0.2, 0.2, 0.03), (0.8, 0.25, 0.035), (0.15, 0.75, 0.025), (0.86, 0.8, 0.03)):
        sparkle(s, w * x, h * y, h * r * 2, "#fff6d0", 0.7)


def logo(s):
    # 600x220: a red seven on each side of the words
    s.rect(20, 40, 560, 150, rx=74, fill="#3a0a00")
    s.rect(26, 46, 548, 138, rx=68, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    s.rect(36, 56, 528, 118, rx=58, fill=s.lin([(0, "#ff6b6b"), (0.5, "#c8102e"), (1, "#6a0010")]))
    gloss_rect(s, 36, 56, 528, 118, 58, 0.4)
    s.text("SEVEN", 300, 92, 46, fill=s.lin([(0, "#ffffff"), (0.5, "#fff6c0"), (1, "#ffc400")]), outline="#4a0008", weight=0.27)
    s.text("SLOTS", 300, 150, 36, fill=s.lin([(0, "#ffffff"), (1, "#ffd0d0")]), outline="#4a0008", weight=0.25)
    for ox in (-10, 450):
        s.open(transform="translate(%d 24) scale(0.7)" % ox)
        seven_shape(s, color="red")
        s.close()
    for x, y, r in ((150, 44, 14), (470, 190, 12), (560, 40, 10)):
        sparkle(s, x, y, r)


def main():
    machine_art(G, SYMBOLS, wild_badge, "#7a0010", "#e3162b", "#fff6b0", background, logo)
    # free-game look of the machine backdrop
    s = SVG(1280, 720)
    background(s)
    s.rect(0, 0, 1280, 720, fill="#3a0aa0", opacity=0.35)
    save(s, G, "background_free")
    machine_tiles(G, background, logo, seven_red)


if __name__ == "__main__":
    main()
