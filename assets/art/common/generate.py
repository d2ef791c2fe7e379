"""Shared interface art: coin, buttons, panels, bars, reel frame, celebration pieces."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from artlib import *  # noqa: E402,F401,F403

G = "common"
TXT_OL = "#3a1500"


def word_fill(svg):
    return svg.lin([(0, "#ffffff"), (0.55, "#fff6c0"), (1, "#ffd24a")])


def labeled(name, w, h, color, word, size=None, role=None):
    s = SVG(w, h)
    button_rect(s, 4, 4, w - 8, h - 14, color)
    size = size or (h - 14) * 0.38
    while text_width(word, size) > w - 40:
        size *= 0.92
    s.text(word, w / 2, (h - 14) / 2 + 3, size, fill=word_fill(s), outline=pal(color)[4])
    save(s, G, name)


def icon_button(name, color, draw, size=88):
    s = SVG(size, size)
    r = size / 2 - 4
    button_circle(s, size / 2, size / 2 - 2, r, color, border=max(3, size // 20))
    draw(s, size / 2, size / 2 - 2, r)
    save(s, G, name)


def icon_stroke(s, d, r, col="#ffffff", ol="#3a1500", scale=1.0):
    w = r * 0.2 * scale
    s.path(d, fill="none", stroke=ol, stroke_width=w + r * 0.16, stroke_linecap="round", stroke_linejoin="round")
    s.path(d, fill="none", stroke=col, stroke_width=w, stroke_linecap="round", stroke_linejoin="round")


def coin_icon():
    s = SVG(96, 96)
    coin(s, 48, 48, 44)
    save(s, G, "coin")
    s = SVG(64, 64)
    coin(s, 32, 32, 29)
    sparkle(s, 48, 14, 10, "#ffffff", 0.9)
    save(s, G, "coin_particle")
    # the coin that rich texts put beside an amount ("get <sprite name=font_sprites_2> 2000 coins")
    s = SVG(64, 64)
    coin(s, 32, 32, 30)
    save(s, G, "font_sprites_2")


def chase_arrows(s, cx, cy, rr, col="#fff6c0", ol="#5a2e00", w=7):
    """Two arrows chasing each other round a circle (repeat / free spins)."""
    for k in (0, 180):
        a0, a1 = math.radians(k + 200), math.radians(k + 320)
        d = "M%s %s A%s %s 0 0 1 %s %s" % (fmt(cx + rr * math.cos(a0)), fmt(cy + rr * math.sin(a0)), fmt(rr), fmt(rr),
                                          fmt(cx + rr * math.cos(a1)), fmt(cy + rr * math.sin(a1)))
        s.path(d, fill="none", stroke=ol, stroke_width=w + 6, stroke_linecap="round")
        s.path(d, fill="none", stroke=col, stroke_width=w, stroke_linecap="round")
        ex, ey = cx + rr * math.cos(a1), cy + rr * math.sin(a1)
        t = a1 + math.pi / 2
        pts = [(ex + 2 * w * math.cos(t), ey + 2 * w * math.sin(t)),
               (ex + 1.6 * w * math.cos(t - 2.3), ey + 1.6 * w * math.sin(t - 2.3)),
               (ex + 1.6 * w * math.cos(t + 2.3), ey + 1.6 * w * math.sin(t + 2.3))]
        s.poly(pts, fill=col, stroke=ol, stroke_width=3, stroke_linejoin="round")


def spin_buttons():
    for name, word, color in (("spin", "SPIN", "green"), ("autospin", "AUTO", "orange"), ("stop", "STOP", "red")):
        s = SVG(220, 220)
        cx, cy, r = 110, 106, 100
        s.circle(cx, cy + 8, r, fill="#000000", opacity=0.35)
        s.circle(cx, cy, r, fill="#3a2200")
        s.circle(cx, cy, r - 5, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
        button_circle(s, cx, cy, r - 16, color, border=4)
        if name == "autospin":
            chase_arrows(s, cx, cy, 62)
        s.text(word, cx, cy + 2, 34, fill=word_fill(s), outline=pal(color)[4])
        save(s, G, name)


def small_buttons():
    def minus(s, cx, cy, r):
        icon_stroke(s, "M%s %sL%s %s" % (fmt(cx - r * .45), fmt(cy), fmt(cx + r * .45), fmt(cy)), r)

    def plus(s, cx, cy, r):
        icon_stroke(s, "M%s %sL%s %sM%s %sL%s %s" % (fmt(cx - r * .45), fmt(cy), fmt(cx + r * .45), fmt(cy),
                                                   fmt(cx), fmt(cy - r * .45), fmt(cx), fmt(cy + r * .45)), r)

    def cross(s, cx, cy, r):
        q = r * 0.36
        icon_stroke(s, "M%s %sL%s %sM%s %sL%s %s" % (fmt(cx - q), fmt(cy - q), fmt(cx + q), fmt(cy + q),
                                                   fmt(cx + q), fmt(cy - q), fmt(cx - q), fmt(cy + q)), r)

    def info(s, cx, cy, r):
        icon_stroke(s, "M%s %sL%s %s" % (fmt(cx), fmt(cy - r * .08), fmt(cx), fmt(cy + r * .45)), r)
        s.circle(cx, cy - r * .38, r * 0.17, fill="#ffffff", stroke="#3a1500", stroke_width=r * 0.08)

    def house(s, cx, cy, r):
        q = r * 0.5
        pts = [(cx, cy - q * 1.05), (cx + q, cy - q * 0.05), (cx + q * 0.7, cy - q * 0.05), (cx + q * 0.7, cy + q * 0.8),
               (cx - q * 0.7, cy + q * 0.8), (cx - q * 0.7, cy - q * 0.05), (cx - q, cy - q * 0.05)]
        s.poly(pts, fill="#ffffff", stroke="#3a1500", stroke_width=r * 0.1, stroke_linejoin="round")
        s.rect(cx - q * 0.2, cy + q * 0.25, q * 0.4, q * 0.55, fill="#f57c00", stroke="#3a1500", stroke_width=r * 0.05)

    def back(s, cx, cy, r):
        q = r * 0.42
        icon_stroke(s, "M%s %sL%s %sL%s %sM%s %sL%s %s" % (fmt(cx), fmt(cy - q), fmt(cx - q), fmt(cy), fmt(cx), fmt(cy + q),
                                                         fmt(cx - q), fmt(cy), fmt(cx + q), fmt(cy)), r)

    def gear(s, cx, cy, r):
        pts = []
        for i in range(16):
            rr = r * (0.5 if i % 2 == 0 else 0.36)
            for da in (-8, 8):
                a = math.radians(i * 22.5 + da)
                pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        s.poly(pts, fill="#ffffff", stroke="#3a1500", stroke_width=r * 0.08, stroke_linejoin="round")
        s.circle(cx, cy, r * 0.16, fill=pal("purple")[2], stroke="#3a1500", stroke_width=r * 0.06)

    icon_button("bet_minus", "red", minus, 96)
    icon_button("bet_plus", "green", plus, 96)
    icon_button("close", "red", cross)
    icon_button("info", "blue", info)
    icon_button("lobby", "purple", house)
    icon_button("back", "blue", back)
    icon_button("settings", "purple", gear)

    for name, pointing in (("next", 1), ("prev", -1)):
        s = SVG(80, 100)
        cx = 40
        pts = [(cx - 22 * pointing, 12), (cx + 26 * pointing, 50), (cx - 22 * pointing, 88)]
        d = rounded_poly_path(pts, 12)
        s.path(d, fill="#000000", opacity=0.3, transform="translate(0 5)")
        s.path(d, fill="#3a1500", stroke="#3a1500", stroke_width=10, stroke_linejoin="round")
        s.path(d, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#b86e00")]))
        s.path(rounded_poly_path([(cx - 16 * pointing, 22), (cx + 12 * pointing, 45), (cx - 16 * pointing, 45)], 5),
               fill="#ffffff", opacity=0.5)
        save(s, G, name)


def wide_buttons():
    labeled("bet_max", 200, 96, "orange", "MAX BET")
    labeled("collect", 300, 110, "green", "COLLECT")
    labeled("double", 300, 110, "purple", "DOUBLE X2")
    labeled("play", 260, 100, "green", "PLAY")
    labeled("start", 300, 110, "green", "START")
    labeled("gamble", 220, 96, "red", "GAMBLE")
    labeled("ok", 220, 96, "blue", "OK")
    # buy coins: coin stack + word
    s = SVG(260, 96)
    button_rect(s, 4, 4, 252, 82, "green")
    for i, (x, y) in enumerate(((40, 56), (52, 48), (40, 38))):
        coin(s, x, y, 20, mark=(i == 2))
    s.text("BUY", 150, 42, 30, fill=word_fill(s), outline=pal("green")[4])
    s.circle(216, 42, 16, fill="#ffffff", stroke="#0b3506", stroke_width=4)
    icon_stroke(s, "M208 42L224 42M216 34L216 50", 14, col="#3cb521", ol="#ffffff", scale=0.8)
    save(s, G, "buy_coins")


def toggles():
    for name, on in (("toggle_on", True), ("toggle_off", False)):
        s = SVG(120, 60)
        s.rect(2, 6, 116, 50, rx=25, fill="#000000", opacity=0.3)
        s.rect(2, 2, 116, 52, rx=26, fill="#1a1030")
        col = pal("green") if on else pal("grey")
        s.rect(6, 6, 108, 44, rx=22, fill=s.lin([(0, col[3]), (1, col[1])]))
        gloss_rect(s, 6, 6, 108, 44, 22, 0.35)
        kx = 86 if on else 34
        s.circle(kx, 30, 21, fill="#1a1030")
        s.circle(kx, 29, 18, fill=s.rad([(0, "#ffffff"), (0.7, "#e8e8f0"), (1, "#a0a4b8")], 0.4, 0.3, 0.8))
        if on:
            icon_stroke(s, "M22 30L30 38L44 22", 20, scale=0.6)
        else:
            icon_stroke(s, "M78 22L94 38M94 22L78 38", 20, col="#e8e8f0", ol="#5d6577", scale=0.6)
        save(s, G, name)
    s = SVG(400, 32)
    s.rect(2, 4, 396, 24, rx=12, fill="#1a1030")
    s.rect(6, 8, 388, 16, rx=8, fill=s.lin([(0, "#08040f"), (1, "#3a2a5a")]))
    save(s, G, "slider_track")
    s = SVG(400, 32)
    s.rect(6, 8, 388, 16, rx=8, fill=s.lin([(0, "#ffe066"), (0.5, "#f5b301"), (1, "#b86e00")]))
    s.rect(12, 10, 376, 5, rx=2.5, fill="#ffffff", opacity=0.5)
    save(s, G, "slider_fill")
    s = SVG(56, 56)
    button_circle(s, 28, 27, 25, "gold", border=3)
    s.circle(28, 27, 8, fill=pal("gold")[3], opacity=0.6)
    save(s, G, "slider_handle")
    for name, on in (("checkbox", False), ("checkbox_on", True)):
        s = SVG(64, 64)
        s.rect(4, 8, 56, 52, rx=12, fill="#000000", opacity=0.3)
        s.rect(4, 4, 56, 54, rx=12, fill="#1a1030")
        s.rect(9, 9, 46, 44, rx=9, fill=s.lin([(0, "#e8e8f0"), (1, "#ffffff")]))
        if on:
            icon_stroke(s, "M16 30L28 42L50 14", 26, col="#3cb521", ol="#0b3506", scale=0.85)
        save(s, G, name)


def panel_back(svg, x, y, w, h, rx=36, color="purple"):
    hi, li, mid, dk, ol = pal(color)
    svg.rect(x, y + 10, w, h, rx=rx, fill="#000000", opacity=0.35)
    svg.rect(x, y, w, h, rx=rx, fill="#3a2200")
    svg.rect(x + 6, y + 6, w - 12, h - 12, rx=rx - 6, fill=svg.lin([(0, "#fff3a0"), (0.3, "#f5b301"), (0.7, "#c98400"), (1, "#ffe066")]))
    svg.rect(x + 16, y + 16, w - 32, h - 32, rx=rx - 14, fill=ol)
    svg.rect(x + 19, y + 19, w - 38, h - 38, rx=rx - 16, fill=svg.lin([(0, li), (0.2, mid), (1, dk)]))
    svg.rect(x + 19, y + 19, w - 38, h - 38, rx=rx - 16, fill=svg.rad([(0, "#ffffff", 0.25), (1, "#ffffff", 0)], 0.5, 0.15, 0.6))
    # rivets
    for px, py in ((x + 11, y + 11), (x + w - 11, y + 11), (x + 11, y + h - 11), (x + w - 11, y + h - 11)):
        svg.circle(px, py, 6, fill="#fff6c0", stroke="#8a5200", stroke_width=2)


def panels():
    s = SVG(800, 600)
    panel_back(s, 4, 4, 792, 580)
    save(s, G, "panel")
    s = SVG(600, 300)
    panel_back(s, 4, 4, 592, 284, rx=30, color="blue")
    save(s, G, "board")
    # top bar
    s = SVG(1280, 100)
    s.rect(0, 0, 1280, 92, fill=s.lin([(0, "#5a1f9a"), (0.6, "#3a1070"), (1, "#220840")]))
    s.rect(0, 0, 1280, 40, fill=s.lin([(0, "#ffffff", 0.2), (1, "#ffffff", 0)]))
    s.rect(0, 88, 1280, 12, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    s.rect(0, 86, 1280, 3, fill="#3a2200")
    save(s, G, "top_bar")
    s = SVG(1280, 140)
    s.rect(0, 0, 1280, 12, fill=s.lin([(0, "#8a5200"), (0.5, "#f5b301"), (1, "#fff3a0")]))
    s.rect(0, 11, 1280, 3, fill="#3a2200")
    s.rect(0, 14, 1280, 126, fill=s.lin([(0, "#5a1f9a"), (0.5, "#3a1070"), (1, "#1a0632")]))
    s.rect(0, 14, 1280, 40, fill=s.lin([(0, "#ffffff", 0.18), (1, "#ffffff", 0)]))
    save(s, G, "bottom_bar")
    # value plate (balance, bet, win fields)
    s = SVG(300, 70)
    s.rect(2, 4, 296, 62, rx=31, fill="#000000", opacity=0.3)
    s.rect(2, 2, 296, 62, rx=31, fill=s.lin([(0, "#fff3a0"), (1, "#8a5200")]))
    s.rect(7, 7, 286, 52, rx=26, fill=s.lin([(0, "#0a0418"), (1, "#2c1650")]))
    s.rect(16, 10, 268, 14, rx=7, fill="#ffffff", opacity=0.08)
    save(s, G, "value_plate")
    # a choice plate (the phone panel's country): the value plate's look at its
    # own width, with the drop-down's arrow at the right end
    s = SVG(780, 84)
    s.rect(2, 5, 776, 76, rx=38, fill="#000000", opacity=0.3)
    s.rect(2, 2, 776, 76, rx=38, fill=s.lin([(0, "#fff3a0"), (1, "#8a5200")]))
    s.rect(7, 7, 766, 66, rx=33, fill=s.lin([(0, "#0a0418"), (1, "#2c1650")]))
    s.rect(16, 11, 660, 16, rx=8, fill="#ffffff", opacity=0.08)
    s.rect(694, 12, 3, 56, fill="#fff3a0", opacity=0.35)
    s.circle(736, 40, 26, fill=s.lin([(0, "#c27bff"), (1, "#4a1282")]), stroke="#fff3a0", stroke_width=3)
    s.poly([(722, 33), (750, 33), (736, 51)], fill="#ffffff", stroke="#3a1500", stroke_width=3, stroke_linejoin="round")
    save(s, G, "select_plate")
    # ribbon
    s = SVG(700, 140)
    red = pal("red")
    for side in (1, -1):
        x0 = 350 + side * 262
        pts = [(x0, 36), (x0 + side * 80, 36), (x0 + side * 54, 82), (x0 + side * 80, 128), (x0, 128)]
        s.poly(pts, fill=red[3], stroke=red[4], stroke_width=5, stroke_linejoin="round")
        s.poly([(x0, 108), (x0, 128), (x0 - side * 26, 108)], fill=red[4])
    d = "M66 18 Q350 -2 634 18 L634 112 Q350 92 66 112 Z"
    s.path(d, fill=red[4], stroke=red[4], stroke_width=10, stroke_linejoin="round")
    s.path(d, fill=s.lin([(0, red[1]), (0.5, red[2]), (1, red[3])]))
    s.path("M76 26 Q350 7 624 26 L624 52 Q350 33 76 52 Z", fill="#ffffff", opacity=0.3)
    s.path("M66 24 Q350 4 634 24", fill="none", stroke="#ffe066", stroke_width=4)
    s.path("M66 106 Q350 86 634 106", fill="none", stroke="#ffe066", stroke_width=4)
    save(s, G, "alert_ribbon")
    # title plate
    s = SVG(500, 110)
    s.rect(4, 12, 492, 92, rx=46, fill="#000000", opacity=0.3)
    s.rect(4, 4, 492, 92, rx=46, fill="#3a2200")
    s.rect(9, 9, 482, 82, rx=41, fill=s.lin([(0, "#fff3a0"), (0.5, "#f5b301"), (1, "#8a5200")]))
    s.rect(17, 17, 466, 66, rx=33, fill=s.lin([(0, "#c27bff"), (0.5, "#8a2be2"), (1, "#4a1282")]))
    gloss_rect(s, 17, 17, 466, 66, 33, 0.45)
    save(s, G, "title_plate")
    # progress bar
    s = SVG(400, 40)
    s.rect(2, 4, 396, 34, rx=17, fill="#000000", opacity=0.3)
    s.rect(2, 2, 396, 34, rx=17, fill="#3a2200")
    s.rect(6, 6, 388, 26, rx=13, fill=s.lin([(0, "#08040f"), (1, "#2c1650")]))
    save(s, G, "progress_bar_back")
    s = SVG(400, 40)
    s.rect(6, 6, 388, 26, rx=13, fill=s.lin([(0, "#b8ff8a"), (0.5, "#3cb521"), (1, "#1c6e10")]))
    s.rect(14, 9, 372, 8, rx=4, fill="#ffffff", opacity=0.5)
    save(s, G, "progress_bar_fill")
    s = SVG(96, 96)
    star(s, 48, 50, 44, 20, color="gold", ow=5)
    gloss_ellipse(s, 42, 34, 14, 8, 0.6)
    save(s, G, "xp_star")


def reel_frame():
    W, H, m = 1280, 800, 40
    s = SVG(W, H)
    outer = "M0 30Q0 0 30 0L%d 0Q%d 0 %d 30L%d %dQ%d %d %d %dL30 %dQ0 %d 0 %dZ" % (
        W - 30, W, W, W, H - 30, W, H, W - 30, H, H, H, H - 30)
    inner = "M%d %dL%d %dL%d %dL%d %dZ" % (m, m, m, H - m, W - m, H - m, W - m, m)  # reverse winding
    s.path(outer + inner, fill="#2a1400", fill_rule="evenodd")
    o2 = "M6 34Q6 6 34 6L%d 6Q%d 6 %d 34L%d %dQ%d %d %d %dL34 %dQ6 %d 6 %dZ" % (
        W - 34, W - 6, W - 6, W - 6, H - 34, W - 6, H - 6, W - 34, H - 6, H - 6, H - 6, H - 34)
    i2 = "M%d %dL%d %dL%d %dL%d %dZ" % (m - 6, m - 6, m - 6, H - m + 6, W - m + 6, H - m + 6, W - m + 6, m - 6)
    s.path(o2 + i2, fill=s.lin([(0, "#fff3a0"), (0.25, "#f5b301"), (0.5, "#ffe066"), (0.75, "#c98400"), (1, "#8a5200")]), fill_rule="evenodd")
    s.path(outer.replace("Z", "") + "Z", fill="none", stroke="#ffffff", stroke_opacity=0.25, stroke_width=2)
    # inner lip
    s.rect(m - 4, m - 4, W - 2 * m + 8, H - 2 * m + 8, fill="none", stroke="#3a2200", stroke_width=6)
    # lights along the frame
    for i in range(24):
        x = 60 + i * (W - 120) / 23.0
        for y in (18, H - 18):
            s.circle(x, y, 7, fill=s.rad([(0, "#ffffff"), (0.5, "#fff27a"), (1, "#ff9a00")]), stroke="#6b3a00", stroke_width=1.5)
    for i in range(14):
        y = 60 + i * (H - 120) / 13.0
        for x in (18, W - 18):
            s.circle(x, y, 7, fill=s.rad([(0, "#ffffff"), (0.5, "#fff27a"), (1, "#ff9a00")]), stroke="#6b3a00", stroke_width=1.5)
    save(s, G, "reel_frame")
    # reel window background: five columns
    s = SVG(1200, 720)
    s.rect(0, 0, 1200, 720, fill="#120a22")
    for c in range(5):
        x = c * 240
        s.rect(x + 3, 0, 234, 720, fill=s.lin([(0, "#2a1d48"), (0.5, "#fdfcff"), (1, "#2a1d48")], 0, 0, 0, 1) if False else
               s.lin([(0, "#d8d2ea"), (0.12, "#ffffff"), (0.88, "#ffffff"), (1, "#d8d2ea")], 0, 0, 1, 0))
        s.rect(x + 3, 0, 234, 720, fill=s.lin([(0, "#000000", 0.35), (0.2, "#000000", 0), (0.8, "#000000", 0), (1, "#000000", 0.35)]))
    save(s, G, "reel_background")
    # per-cell win highlight frame
    s = SVG(240, 240)
    s.rect(6, 6, 228, 228, rx=22, fill="none", stroke="#5a2e00", stroke_width=14)
    s.rect(6, 6, 228, 228, rx=22, fill="none", stroke=s.lin([(0, "#fff6b0"), (0.5, "#ffc400"), (1, "#ff8a00")]), stroke_width=8)
    s.rect(10, 10, 220, 220, rx=19, fill="none", stroke="#ffffff", stroke_opacity=0.6, stroke_width=2)
    save(s, G, "win_frame")
    s = SVG(60, 60)
    s.circle(30, 32, 27, fill="#000000", opacity=0.3)
    s.circle(30, 30, 27, fill="#3a2200")
    s.circle(30, 30, 23, fill=ball_grad(s, "red"))
    gloss_ellipse(s, 30, 20, 14, 8, 0.6)
    save(s, G, "line_marker")
    # numbered markers, one per pay line, in the line's colour
    for n in range(1, LINE_COUNT + 1):
        s = SVG(60, 60)
        s.circle(30, 32, 27, fill="#000000", opacity=0.3)
        s.circle(30, 30, 27, fill=line_color(n, -1))
        s.circle(30, 30, 23, fill=s.rad([(0, line_color(n, 0.6)), (0.6, line_color(n)), (1, line_color(n, -1))], 0.4, 0.3, 0.8))
        gloss_ellipse(s, 30, 19, 14, 7, 0.5)
        s.text(str(n), 30, 31, 20 if n < 10 else 18, fill="#ffffff", outline=line_color(n, -1), weight=0.26,
               spacing=2.5)
        save(s, G, "line_marker_%d" % n, role="line_marker", line=n, color=line_color(n))


def celebration():
    s = SVG(800, 260)
    rays(s, 400, 130, 380, n=20, clip=(0, 0, 800, 260), opacity=0.45)
    s.path("M80 70 Q400 10 720 70 L700 200 Q400 150 100 200 Z", fill="#3a0a00", opacity=0.0)
    s.text("BIG", 400, 60, 70, fill=s.lin([(0, "#ffffff"), (0.4, "#fff176"), (1, "#ff9800")]), outline="#6b0000", weight=0.26)
    s.text("WIN!", 400, 175, 110, fill=s.lin([(0, "#ffffff"), (0.4, "#fff176"), (1, "#ff6f00")]), outline="#6b0000", weight=0.26)
    for x, y, r in ((110, 60, 26), (700, 80, 30), (660, 220, 18), (150, 210, 20)):
        sparkle(s, x, y, r)
    save(s, G, "big_win_title")
    s = SVG(800, 260)
    rays(s, 400, 130, 380, n=20, clip=(0, 0, 800, 260), opacity=0.45, color="#c8f0ff")
    s.text("MEGA", 400, 60, 70, fill=s.lin([(0, "#ffffff"), (0.4, "#9ff0ff"), (1, "#1e7fe0")]), outline="#061c45", weight=0.26)
    s.text("WIN!", 400, 175, 110, fill=s.lin([(0, "#ffffff"), (0.4, "#9ff0ff"), (1, "#1e7fe0")]), outline="#061c45", weight=0.26)
    for x, y, r in ((110, 60, 26), (700, 80, 30), (660, 220, 18), (150, 210, 20)):
        sparkle(s, x, y, r)
    save(s, G, "mega_win_title")
    s = SVG(800, 260)
    rays(s, 400, 130, 380, n=20, clip=(0, 0, 800, 260), opacity=0.5, color="#ffc8f4")
    s.text("EPIC", 400, 60, 70, fill=s.lin([(0, "#ffffff"), (0.4, "#ff9cf0"), (1, "#9b1ee0")]), outline="#2e0645", weight=0.26)
    s.text("WIN!", 400, 175, 110, fill=s.lin([(0, "#ffffff"), (0.4, "#ff9cf0"), (1, "#9b1ee0")]), outline="#2e0645", weight=0.26)
    for x, y, r in ((110, 60, 26), (700, 80, 30), (660, 220, 18), (150, 210, 20), (400, 240, 14)):
        sparkle(s, x, y, r)
    save(s, G, "epic_win_title")
    s = SVG(300, 600)
    g = s.lin([(0, "#ffffff", 0), (0.35, "#ffffff", 0.15), (0.5, "#ffffff", 0.75), (0.65, "#ffffff", 0.15), (1, "#ffffff", 0)], 0, 0, 1, 0)
    s.poly([(110, 0), (230, 0), (190, 600), (70, 600)], fill=g)
    save(s, G, "shine")
    s = SVG(64, 64)
    s.circle(32, 32, 20, fill=s.rad([(0, "#fff8c0", 0.9), (1, "#ffd000", 0)]))
    sparkle(s, 32, 32, 30, "#ffffff")
    sparkle(s, 32, 32, 14, "#fff27a")
    save(s, G, "sparkle")
    s = SVG(600, 600)
    rays(s, 300, 300, 300, n=18, opacity=0.55)
    s.circle(300, 300, 120, fill=s.rad([(0, "#ffffff", 0.6), (1, "#fff6b0", 0)]))
    save(s, G, "rays")


def titles():
    # headings drawn as art, so alerts need no font for them
    words = {
        "title_you_win": (["YOU WIN!"], "gold"),
        "title_free_spins": (["FREE SPINS"], "green"),
        "title_bonus_game": (["BONUS GAME"], "purple"),
        "title_total_win": (["TOTAL WIN"], "gold"),
        "title_level_up": (["LEVEL UP!"], "blue"),
        "title_daily_bonus": (["DAILY BONUS"], "orange"),
        "title_welcome": (["WELCOME!"], "pink"),
        "title_bonus_wheel": (["BONUS WHEEL"], "red"),
        "title_gamble": (["GAMBLE"], "red"),
        "title_settings": (["SETTINGS"], "blue"),
        "title_store": (["COIN STORE"], "green"),
        "title_higher_wins": (["PICK A HIGHER CARD"], "purple"),
    }
    for name, (lines, color) in words.items():
        s = SVG(640, 130)
        hi, li, mid, dk, ol = pal(color)
        word = lines[0]
        size = 64
        while text_width(word, size) > 600:
            size *= 0.94
        s.text(word, 320, 66, size, fill=s.lin([(0, "#ffffff"), (0.45, li), (1, mid)]), outline=ol, weight=0.27)
        save(s, G, name)


def badges():
    # plates for the win board: multiplier, free spins, expanding wild (numbers are written by the game)
    s = SVG(160, 160)
    rays(s, 80, 80, 80, n=12, color="#f0d8ff", opacity=0.6)
    star(s, 80, 82, 74, 50, n=10, color="purple", ow=5)
    s.circle(80, 82, 44, fill=s.rad([(0, "#ffffff", 0.25), (1, "#ffffff", 0)]))
    save(s, G, "multiplier_badge")
    s = SVG(160, 160)
    button_circle(s, 80, 78, 70, "green", border=5)
    chase_arrows(s, 80, 78, 50, col="#ffffff", ol="#0b3506", w=6)
    save(s, G, "free_spins_badge")
    s = SVG(200, 120)
    button_rect(s, 4, 4, 192, 104, "gold", rx=24)
    s.text("EXPANDING", 100, 38, 16, fill="#ffffff", outline="#5a2e00", weight=0.27)
    s.text("WILD", 100, 72, 30, fill=s.lin([(0, "#ff6b6b"), (1, "#b00a20")]), outline="#ffffff", weight=0.28)
    save(s, G, "expand_wild_badge")
    for n in range(1, 7):
        s = SVG(160, 140)
        spots = [(80, 110), (50, 114), (110, 114), (64, 96), (96, 96), (80, 80), (34, 100), (126, 100), (48, 82),
                 (112, 82), (64, 66), (96, 66), (80, 52), (30, 84), (130, 84), (80, 36)]
        count = [3, 5, 7, 10, 13, 16][n - 1]
        if n >= 4:
            rays(s, 80, 80, 80, n=12, color="#fff6b0", opacity=0.5)
        shadow_ellipse(s, 80, 126, 70, 10)
        for x, y in sorted(spots[:count], key=lambda p: p[1]):
            coin(s, x, y - 4, 22)
        save(s, G, "coin_pack_%d" % n)


def icons():
    def icon(name, draw, color="purple"):
        s = SVG(88, 88)
        button_circle(s, 44, 42, 40, color, border=4)
        draw(s)
        save(s, G, name)

    def speaker(s, on):
        s.path("M22 34 L34 34 L48 22 L48 62 L34 50 L22 50Z", fill="#ffffff", stroke="#3a1500", stroke_width=4, stroke_linejoin="round")
        if on:
            s.path("M56 32 Q62 42 56 52 M62 26 Q72 42 62 58", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round")
        else:
            s.path("M56 32 L70 52 M70 32 L56 52", fill="none", stroke="#ff4a5a", stroke_width=6, stroke_linecap="round")

    def note(s, on):
        s.path("M36 58 L36 24 L62 18 L62 52", fill="none", stroke="#ffffff", stroke_width=6, stroke_linejoin="round")
        s.ellipse(30, 58, 9, 7, fill="#ffffff", stroke="#3a1500", stroke_width=2)
        s.ellipse(56, 52, 9, 7, fill="#ffffff", stroke="#3a1500", stroke_width=2)
        if not on:
            s.path("M22 20 L68 64", stroke="#ff4a5a", stroke_width=7, stroke_linecap="round")

    def mail(s):
        s.rect(20, 26, 48, 34, rx=5, fill="#ffffff", stroke="#3a1500", stroke_width=4)
        s.path("M22 28 L44 46 L66 28", fill="none", stroke="#3a1500", stroke_width=4, stroke_linejoin="round")

    def menu(s):
        for y in (28, 42, 56):
            s.path("M26 %d L62 %d" % (y, y), stroke="#3a1500", stroke_width=11, stroke_linecap="round")
            s.path("M26 %d L62 %d" % (y, y), stroke="#ffffff", stroke_width=6, stroke_linecap="round")

    def user(s):
        s.circle(44, 32, 11, fill="#ffffff", stroke="#3a1500", stroke_width=4)
        s.path("M24 62 Q24 46 44 46 Q64 46 64 62Z", fill="#ffffff", stroke="#3a1500", stroke_width=4, stroke_linejoin="round")

    def phone(s):
        s.rect(32, 18, 24, 46, rx=5, fill="#ffffff", stroke="#3a1500", stroke_width=4)
        s.rect(36, 24, 16, 30, fill="#5ec8ff")
        s.circle(44, 59, 2.5, fill="#3a1500")

    def restore(s):
        s.path("M30 30 A18 18 0 1 1 28 52", fill="none", stroke="#3a1500", stroke_width=11, stroke_linecap="round")
        s.path("M30 30 A18 18 0 1 1 28 52", fill="none", stroke="#ffffff", stroke_width=6, stroke_linecap="round")
        s.poly([(22, 22), (38, 24), (26, 38)], fill="#ffffff", stroke="#3a1500", stroke_width=3, stroke_linejoin="round")

    def share(s):
        for x, y in ((60, 26), (28, 42), (60, 58)):
            s.circle(x, y, 8, fill="#ffffff", stroke="#3a1500", stroke_width=3)
        s.path("M34 39 L54 29 M34 45 L54 55", stroke="#ffffff", stroke_width=4)

    icon("icon_sound_on", lambda s: speaker(s, True), "blue")
    icon("icon_sound_off", lambda s: speaker(s, False), "grey")
    icon("icon_music_on", lambda s: note(s, True), "blue")
    icon("icon_music_off", lambda s: note(s, False), "grey")
    icon("icon_mail", mail, "orange")
    icon("icon_menu", menu, "purple")
    icon("icon_user", user, "green")
    icon("icon_phone", phone, "teal")
    icon("icon_restore", restore, "orange")
    icon("icon_share", share, "blue")

    # the sign-in methods, as the settings sign-in button names them in its captions
    def friends(s):
        s.circle(56, 32, 9, fill="#ffffff", stroke="#3a1500", stroke_width=4)
        s.path("M42 60 Q42 46 56 46 Q70 46 70 60Z", fill="#ffffff", stroke="#3a1500", stroke_width=4, stroke_linejoin="round")
        s.circle(34, 34, 11, fill="#ffffff", stroke="#3a1500", stroke_width=4)
        s.path("M16 64 Q16 48 34 48 Q52 48 52 64Z", fill="#ffffff", stroke="#3a1500", stroke_width=4, stroke_linejoin="round")

    icon("icon_set_1", phone, "teal")
    icon("icon_set_3", friends, "blue")
    icon("icon_set_4", mail, "orange")
    # card gamble: an empty card place and the glow of a picked card
    s = SVG(200, 280)
    s.rect(4, 4, 192, 272, rx=16, fill="#000000", fill_opacity=0.3, stroke="#ffffff", stroke_opacity=0.6, stroke_width=4)
    save(s, G, "card_slot")
    s = SVG(240, 320)
    s.rect(4, 4, 232, 312, rx=34, fill=s.rad([(0, "#fff6a0", 0.0), (0.7, "#fff27a", 0.7), (1, "#ffc400", 0)]))
    save(s, G, "card_glow")


def main():
    titles()
    badges()
    icons()
    coin_icon()
    spin_buttons()
    small_buttons()
    wide_buttons()
    toggles()
    panels()
    reel_frame()
    celebration()


if __name__ == "__main__":
    main()
