"""Small helpers shared by the art generators: an SVG builder that only emits what
SDL2_image's nanosvg renders (shapes, paths, linear/radial gradients, transforms),
a stroke font for the few words and numbers drawn on the art, and glossy pieces."""
import math
import os

ART_DIR = os.path.dirname(os.path.abspath(__file__))

# name -> (highlight, light, mid, dark, outline)
PALETTE = {
    "gold": ("#fffbd0", "#ffe066", "#f5b301", "#b86e00", "#5a2e00"),
    "red": ("#ffd0d0", "#ff6b6b", "#e3162b", "#8e0a18", "#3f0008"),
    "green": ("#e0ffd0", "#8eea4e", "#3cb521", "#1c6e10", "#0b3506"),
    "blue": ("#d6f0ff", "#5ec8ff", "#1e7fe0", "#0d3f8f", "#061c45"),
    "purple": ("#f0d8ff", "#c27bff", "#8a2be2", "#4a1282", "#22073f"),
    "orange": ("#ffe6c8", "#ffaa40", "#f57c00", "#a34800", "#4a1f00"),
    "pink": ("#ffe0f0", "#ff8ccf", "#ec3f9c", "#94145a", "#450528"),
    "teal": ("#d0fff6", "#4fe3c8", "#14a88c", "#0a5e4f", "#032c25"),
    "grey": ("#ffffff", "#e4e8f0", "#a9b1c2", "#5d6577", "#23272f"),
    "dark": ("#8a90b0", "#4a4f70", "#2a2d45", "#15172a", "#07080f"),
    "brown": ("#ffe2c0", "#d99a5b", "#a5652d", "#643815", "#2c1606"),
    "lime": ("#f4ffd0", "#d8f55a", "#9ccc12", "#5b7a05", "#283600"),
}


def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def pct(v):
    return fmt(round(v * 100.0, 2)) + "%"


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (k, fmt(v)))
    return " ".join(out)


class SVG:
    def __init__(self, w, h, prefix="g"):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.prefix = prefix

    def _id(self):
        self.n += 1
        return "%s%d" % (self.prefix, self.n)

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            if op == 1:
                out.append('<stop offset="%s" stop-color="%s"/>' % (fmt(off), col))
            else:
                out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(off), col, fmt(op)))
        return "".join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, transform=None):
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        tr = ' gradientTransform="%s"' % transform if transform else ""
        c = (lambda v: fmt(v)) if user else pct  # nanosvg reads unitless box coordinates as pixels
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s%s>%s</linearGradient>' % (
            gid, c(x1), c(y1), c(x2), c(y2), units, tr, self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = (lambda v: fmt(v)) if user else pct
        fxy = ""
        if fx is not None:
            fxy = ' fx="%s" fy="%s"' % (c(fx), c(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
            gid, c(cx), c(cy), c(r), fxy, units, self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, s):
        self.body.append(s)
        return self

    # shapes
    def rect(self, x, y, w, h, rx=0, **kw):
        return self.add("<rect %s/>" % attrs(x=x, y=y, width=w, height=h, rx=rx or None, ry=rx or None, **kw))

    def circle(self, cx, cy, r, **kw):
        return self.add("<circle %s/>" % attrs(cx=cx, cy=cy, r=r, **kw))

    def ellipse(self, cx, cy, rx, ry, **kw):
        return self.add("<ellipse %s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **kw))

    def path(self, d, **kw):
        return self.add("<path %s/>" % attrs(d=d, **kw))

    def poly(self, pts, **kw):
        return self.add("<polygon %s/>" % attrs(points=" ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in pts), **kw))

    def line(self, x1, y1, x2, y2, **kw):
        return self.add("<line %s/>" % attrs(x1=x1, y1=y1, x2=x2, y2=y2, **kw))

    def open(self, transform=None, **kw):
        return self.add("<g %s>" % attrs(transform=transform, **kw))

    def close(self):
        return self.add("</g>")

    def text(self, *a, **kw):
        text(self, *a, **kw)
        return self

    def tostring(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%dpx" height="%dpx" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


MANIFEST = {}


def save(svg, group, name, role=None, label=None, **extra):
    d = os.path.join(ART_DIR, group)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name + ".svg"), "w") as f:
        f.write(svg.tostring())
    entry = {"file": "%s/%s.svg" % (group, name), "width": svg.w, "height": svg.h}
    if role:
        entry["role"] = role
    if label:
        entry["label"] = label
    entry.update(extra)
    MANIFEST["%s/%s" % (group, name)] = entry


# ---------------------------------------------------------------- stroke font
# Glyphs on a grid 16 units tall (y down); value = (advance width, path).
GLYPHS = {
    "0": (10, "M5 0C8.5 0 10 3.5 10 8C10 12.5 8.5 16 5 16C1.5 16 0 12.5 0 8C0 3.5 1.5 0 5 0Z"),
    "1": (6, "M1 3.5L5.5 0L5.5 16"),
    "2": (10, "M0.5 4C0.5 1.5 2.5 0 5 0C7.5 0 9.5 1.5 9.5 4.2C9.5 7 7 8.5 4.5 10.5L0.5 16L10 16"),
    "3": (10, "M0.5 2C2 0.6 3.5 0 5 0C7.8 0 9.5 1.6 9.5 4C9.5 6.3 7.6 7.6 5 7.6C8 7.6 10 9.2 10 11.8C10 14.5 7.8 16 5 16C3 16 1.3 15.3 0 14"),
    "4": (10, "M7.5 16L7.5 0L0 11L10 11"),
    "5": (10, "M9 0L1.5 0L0.8 7C2 6.3 3.5 6 5 6C8 6 10 7.8 10 10.8C10 14 7.8 16 4.8 16C3 16 1.3 15.3 0 14"),
    "6": (10, "M8.5 1C7.5 0.3 6.3 0 5.2 0C2 0 0 3.5 0 8.5C0 13.5 2 16 5 16C8 16 10 14 10 11C10 8 8 6.2 5.2 6.2C3 6.2 1 7.5 0.2 9.5"),
    "7": (10, "M0 0L10 0L4 16"),
    "8": (10, "M5 7.4C2.5 7.4 1 6 1 3.7C1 1.4 2.7 0 5 0C7.3 0 9 1.4 9 3.7C9 6 7.5 7.4 5 7.4C2 7.4 0 9.2 0 11.7C0 14.3 2.2 16 5 16C7.8 16 10 14.3 10 11.7C10 9.2 8 7.4 5 7.4Z"),
    "9": (10, "M1.5 15C2.5 15.7 3.7 16 4.8 16C8 16 10 12.5 10 7.5C10 2.5 8 0 5 0C2 0 0 2 0 5C0 8 2 9.8 4.8 9.8C7 9.8 9 8.5 9.8 6.5"),
    "A": (11, "M0 16L5.5 0L11 16M2.2 10.5L8.8 10.5"),
    "B": (10, "M0 0L0 16M0 0L5 0C7.5 0 9 1.5 9 3.8C9 6 7.5 7.5 5 7.5L0 7.5M5 7.5C8 7.5 10 9 10 11.7C10 14.4 8 16 5 16L0 16"),
    "C": (10, "M10 2.5C8.8 0.8 7 0 5.3 0C2 0 0 3.5 0 8C0 12.5 2 16 5.3 16C7 16 8.8 15.2 10 13.5"),
    "D": (10, "M0 0L0 16L4 16C8 16 10 12.5 10 8C10 3.5 8 0 4 0Z"),
    "E": (9, "M9 0L0 0L0 16L9 16M0 8L7 8"),
    "F": (9, "M9 0L0 0L0 16M0 8L7 8"),
    "G": (10, "M10 2.5C8.8 0.8 7 0 5.3 0C2 0 0 3.5 0 8C0 12.5 2 16 5.3 16C8 16 10 14 10 10L10 9L5.5 9"),
    "H": (10, "M0 0L0 16M10 0L10 16M0 8L10 8"),
    "I": (0, "M0 0L0 16"),
    "J": (8, "M8 0L8 11.5C8 14.5 6.5 16 4 16C1.8 16 0.5 14.8 0 13"),
    "K": (10, "M0 0L0 16M10 0L0 10M3.2 6.8L10 16"),
    "L": (9, "M0 0L0 16L9 16"),
    "M": (12, "M0 16L0 0L6 11L12 0L12 16"),
    "N": (10, "M0 16L0 0L10 16L10 0"),
    "O": (12, "M6 0C10 0 12 3.5 12 8C12 12.5 10 16 6 16C2 16 0 12.5 0 8C0 3.5 2 0 6 0Z"),
    "P": (10, "M0 16L0 0L5 0C8 0 10 1.8 10 4.5C10 7.2 8 9 5 9L0 9"),
    "Q": (12, "M6 0C10 0 12 3.5 12 8C12 12.5 10 16 6 16C2 16 0 12.5 0 8C0 3.5 2 0 6 0ZM7.5 11.5L12 16.5"),
    "R": (10, "M0 16L0 0L5 0C8 0 10 1.8 10 4.5C10 7.2 8 9 5 9L0 9M5 9L10 16"),
    "S": (10, "M9.5 2.5C8.5 0.8 7 0 5 0C2.3 0 0.5 1.6 0.5 4C0.5 9 10 7 10 12C10 14.5 8 16 5 16C2.8 16 1 15 0 13.3"),
    "T": (10, "M0 0L10 0M5 0L5 16"),
    "U": (10, "M0 0L0 10.5C0 14 2 16 5 16C8 16 10 14 10 10.5L10 0"),
    "V": (11, "M0 0L5.5 16L11 0"),
    "W": (14, "M0 0L3.5 16L7 4L10.5 16L14 0"),
    "X": (10, "M0 0L10 16M10 0L0 16"),
    "Y": (10, "M0 0L5 8L10 0M5 8L5 16"),
    "Z": (10, "M0 0L10 0L0 16L10 16"),
    "+": (10, "M0 8L10 8M5 3L5 13"),
    "-": (8, "M0 8L8 8"),
    "!": (0, "M0 0L0 10M0 15.6L0 16"),
    "x": (9, "M0 5L9 16M9 5L0 16"),
    " ": (5, ""),
}


def text_width(s, size, spacing=None, weight=0.22):
    k = size / 16.0
    sp = spacing if spacing is not None else 4.5 + weight * 16
    w = 0
    for i, ch in enumerate(s):
        w += GLYPHS[ch][0]
        if i < len(s) - 1:
            w += sp
    return w * k + weight * 16 * k  # stroke overhang


def text(svg, s, x, y, size, fill="#ffffff", outline="#3a1500", weight=0.22, outline_w=None,
         anchor="middle", spacing=None, highlight=True, shadow=True):
    """Draw s with its cap height `size`, baseline-centered at (x, y) = centre of the word."""
    k = size / 16.0
    sw = weight * 16  # stroke width in glyph units
    sp = spacing if spacing is not None else 4.5 + sw
    total = sum(GLYPHS[c][0] for c in s) + sp * (len(s) - 1)
    if anchor == "middle":
        x0 = -total / 2.0
    elif anchor == "start":
        x0 = sw / 2
    else:
        x0 = -total - sw / 2
    parts = []
    cx = x0
    for ch in s:
        adv, d = GLYPHS[ch]
        if d:
            parts.append((cx, d))
        cx += adv + sp
    ow = outline_w if outline_w is not None else sw * 0.75
    d_all = ""
    for ox, d in parts:
        d_all += _shift_path(d, ox, -8)
    tr = "translate(%s %s) scale(%s)" % (fmt(float(x)), fmt(float(y)), fmt(k))
    svg.open(transform=tr)
    cap = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    if shadow:
        svg.path(d_all, stroke="#000000", stroke_opacity=0.35, stroke_width=sw + 2 * ow, transform="translate(0 1.3)", **cap)
    if outline:
        svg.path(d_all, stroke=outline, stroke_width=sw + 2 * ow, **cap)
    svg.path(d_all, stroke=fill, stroke_width=sw, **cap)
    if highlight:
        svg.path(d_all, stroke="#ffffff", stroke_opacity=0.45, stroke_width=sw * 0.28, transform="translate(-%s -%s)" % (fmt(sw * 0.18), fmt(sw * 0.2)), **cap)
    svg.close()


def _shift_path(d, dx, dy):
    # shift absolute path coordinates (glyph paths use only absolute M L C Z)
    out = []
    num = ""
    vals = []
    cmd = None

    def flush():
        nonlocal vals
        if cmd is None:
            return
        pts = []
        for i, v in enumerate(vals):
            pts.append(fmt(round(v + (dx if i % 2 == 0 else dy), 3)))
        out.append(cmd + " ".join(pts))
        vals = []

    token = ""
    for ch in d + " ":
        if ch.isalpha():
            if token:
                vals.append(float(token))
                token = ""
            flush()
            cmd = ch
            if ch in "Zz":
                out.append("Z")
                cmd = None
        elif ch in " ,":
            if token:
                vals.append(float(token))
                token = ""
        elif ch == "-" and token:
            vals.append(float(token))
            token = "-"
        else:
            token += ch
    if token:
        vals.append(float(token))
    flush()
    return "".join(out)


# ---------------------------------------------------------------- pieces
def pal(name):
    return PALETTE[name]


def body_grad(svg, color, vertical=True):
    hi, li, mid, dk, _ = pal(color)
    if vertical:
        return svg.lin([(0, li), (0.5, mid), (1, dk)])
    return svg.lin([(0, li), (0.5, mid), (1, dk)], 0, 0, 1, 0)


def ball_grad(svg, color, cx=0.38, cy=0.32):
    hi, li, mid, dk, _ = pal(color)
    return svg.rad([(0, hi), (0.25, li), (0.65, mid), (1, dk)], cx, cy, 0.75, cx, cy)


def gloss_rect(svg, x, y, w, h, rx, opacity=0.55):
    g = svg.lin([(0, "#ffffff", opacity), (1, "#ffffff", 0)])
    svg.rect(x + w * 0.06, y + h * 0.06, w * 0.88, h * 0.45, rx=max(1, min(rx, h * 0.22)), fill=g)


def gloss_ellipse(svg, cx, cy, rx, ry, opacity=0.6):
    g = svg.lin([(0, "#ffffff", opacity), (1, "#ffffff", 0)])
    svg.ellipse(cx, cy, rx, ry, fill=g)


def shadow_ellipse(svg, cx, cy, rx, ry, opacity=0.3):
    g = svg.rad([(0, "#000000", opacity), (1, "#000000", 0)])
    svg.ellipse(cx, cy, rx, ry, fill=g)


def button_rect(svg, x, y, w, h, color="green", rx=None, border=5):
    """A glossy pill/rounded button body."""
    hi, li, mid, dk, ol = pal(color)
    rx = h * 0.32 if rx is None else rx
    svg.rect(x, y + h * 0.06, w, h, rx=rx, fill="#000000", opacity=0.3)
    svg.rect(x, y, w, h, rx=rx, fill=ol)
    b = border
    svg.rect(x + b, y + b, w - 2 * b, h - 2 * b, rx=max(1, rx - b), fill=svg.lin([(0, li), (1, dk)]))
    svg.rect(x + b + 3, y + b + 3, w - 2 * b - 6, h - 2 * b - 10, rx=max(1, rx - b - 3),
             fill=svg.lin([(0, li), (0.45, mid), (1, mid)]))
    gloss_rect(svg, x + b, y + b, w - 2 * b, h - 2 * b, rx - b, 0.6)


def button_circle(svg, cx, cy, r, color="green", border=5):
    hi, li, mid, dk, ol = pal(color)
    svg.circle(cx, cy + r * 0.07, r, fill="#000000", opacity=0.3)
    svg.circle(cx, cy, r, fill=ol)
    svg.circle(cx, cy, r - border, fill=svg.lin([(0, li), (1, dk)]))
    svg.circle(cx, cy - 1.5, r - border - 4, fill=svg.rad([(0, li), (0.7, mid), (1, dk)], 0.5, 0.3, 0.8))
    gloss_ellipse(svg, cx, cy - r * 0.42, r * 0.62, r * 0.36, 0.65)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(svg, cx, cy, r_out, r_in, n=5, color="gold", outline=None, ow=5, rot=-90):
    hi, li, mid, dk, ol = pal(color)
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    svg.poly(pts, fill=ball_grad(svg, color, 0.4, 0.3), stroke=outline or ol, stroke_width=ow, stroke_linejoin="round")


def sparkle(svg, cx, cy, r, color="#ffffff", opacity=1.0):
    """Four-pointed twinkle."""
    t = r * 0.18
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %sZ" % tuple(fmt(float(v)) for v in (
        cx, cy - r, cx + t, cy - t, cx + r, cy, cx + t, cy + t, cx, cy + r, cx - t, cy + t, cx - r, cy, cx - t, cy - t, cx, cy - r))
    svg.path(d, fill=color, opacity=opacity)


def clip_poly(pts, box):
    """Sutherland-Hodgman clip of a polygon to box = (x0, y0, x1, y1); nanosvg has no clip paths."""
    x0, y0, x1, y1 = box
    edges = [(lambda p: p[0] >= x0, lambda a, b: _ix(a, b, x0, True)),
             (lambda p: p[0] <= x1, lambda a, b: _ix(a, b, x1, True)),
             (lambda p: p[1] >= y0, lambda a, b: _ix(a, b, y0, False)),
             (lambda p: p[1] <= y1, lambda a, b: _ix(a, b, y1, False))]
    out = list(pts)
    for inside, inter in edges:
        if not out:
            break
        src, out = out, []
        for i, cur in enumerate(src):
            prev = src[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(inter(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(inter(prev, cur))
    return out


def _ix(a, b, v, vertical):
    if vertical:
        t = (v - a[0]) / ((b[0] - a[0]) or 1e-9)
        return (v, a[1] + t * (b[1] - a[1]))
    t = (v - a[1]) / ((b[1] - a[1]) or 1e-9)
    return (a[0] + t * (b[0] - a[0]), v)


def rays(svg, cx, cy, r, n=16, color="#fff6b0", opacity=0.35, width_deg=None, rot=0, clip=None):
    wd = width_deg if width_deg is not None else 180.0 / n
    g = svg.rad([(0, color, opacity), (1, color, 0)], cx, cy, r, user=True)
    d = ""
    for i in range(n):
        a0 = math.radians(rot + i * 360.0 / n - wd / 2)
        a1 = math.radians(rot + i * 360.0 / n + wd / 2)
        pts = [(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))]
        if clip:
            pts = clip_poly(pts, clip)
        if len(pts) >= 3:
            d += poly_path(pts)
    if d:
        svg.path(d, fill=g)


def coin(svg, cx, cy, r, mark=True):
    """Gold coin seen face on, with a rim and a star mark."""
    svg.circle(cx, cy, r, fill="#6b3a00")
    svg.circle(cx, cy, r * 0.93, fill=svg.lin([(0, "#fff3a0"), (0.5, "#f7c21a"), (1, "#b8700a")]))
    svg.circle(cx, cy, r * 0.74, fill=svg.lin([(0, "#c07a08"), (1, "#ffe36a")]))
    svg.circle(cx, cy, r * 0.68, fill=svg.rad([(0, "#fff6b8"), (0.6, "#ffcf2e"), (1, "#e79a06")], 0.4, 0.35, 0.7))
    if mark:
        pts = star_points(cx, cy + r * 0.02, r * 0.45, r * 0.2)
        svg.poly(pts, fill="#a35f00", stroke="#a35f00", stroke_width=max(1, r * 0.08), stroke_linejoin="round")
        pts2 = star_points(cx - r * 0.02, cy - r * 0.03, r * 0.45, r * 0.2)
        svg.poly(pts2, fill=svg.lin([(0, "#fffdf0"), (1, "#ffc21a")]))
    gloss_ellipse(svg, cx - r * 0.15, cy - r * 0.45, r * 0.5, r * 0.25, 0.55)


def rounded_poly_path(pts, r):
    """Path through pts with corners rounded by radius r (quadratic)."""
    n = len(pts)
    d = ""
    for i in range(n):
        p0 = pts[i - 1]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]

        def towards(a, b, dist):
            dx, dy = b[0] - a[0], b[1] - a[1]
            L = math.hypot(dx, dy) or 1
            dist = min(dist, L / 2)
            return (a[0] + dx / L * dist, a[1] + dy / L * dist)
        a = towards(p1, p0, r)
        b = towards(p1, p2, r)
        d += ("M" if i == 0 else "L") + "%s %s" % (fmt(a[0]), fmt(a[1]))
        d += "Q%s %s %s %s" % (fmt(float(p1[0])), fmt(float(p1[1])), fmt(b[0]), fmt(b[1]))
    return d + "Z"


def layered(svg, d, fill, ring=None, ol="#2a0a00", ring_w=12, ol_w=8, shadow=True, transform=None):
    """A filled path with a dark outline and an optional coloured ring (casino sticker look)."""
    j = dict(stroke_linejoin="round", stroke_linecap="round", transform=transform)
    if shadow:
        svg.path(d, fill="#000000", opacity=0.28, stroke="#000000", stroke_width=ring_w + ol_w if ring else ol_w,
                 stroke_opacity=0.28, stroke_linejoin="round",
                 transform=("translate(4 7) " + transform) if transform else "translate(4 7)")
    if ring:
        svg.path(d, fill=ol, stroke=ol, stroke_width=ring_w + ol_w * 2, **j)
        svg.path(d, fill=ring, stroke=ring, stroke_width=ring_w, **j)
    else:
        svg.path(d, fill=ol, stroke=ol, stroke_width=ol_w, **j)
    svg.path(d, fill=fill, **j)


def circle_path(cx, cy, r):
    return "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % (
        fmt(cx - r), fmt(cy), fmt(r), fmt(r), fmt(cx + r), fmt(cy), fmt(r), fmt(r), fmt(cx - r), fmt(cy))


def ellipse_path(cx, cy, rx, ry):
    return "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % (
        fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx + rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx - rx), fmt(cy))


def poly_path(pts):
    return "M" + "L".join("%s %s" % (fmt(float(x)), fmt(float(y))) for x, y in pts) + "Z"


def expand_frames(group, badge, col_top, col_bot, ring="#ffd54a", ol="#3a1500", ray="#fff6b0"):
    """Frames of a wild growing from the middle cell over its whole reel (240x720 each),
    then two frames of the expanded wild that alternate."""
    W, H = 240, 720

    def column(s, h, badge_scale, ray_rot, ray_op, sparkles):
        top = (H - h) / 2.0
        s.rect(4, top + 4, W - 8, h - 8, rx=26, fill=ol)
        s.rect(8, top + 8, W - 16, h - 16, rx=22, fill=ring)
        s.rect(14, top + 14, W - 28, h - 28, rx=18, fill=s.lin([(0, col_top), (0.5, col_bot), (1, col_top)]))
        if ray_op > 0:
            rays(s, W / 2, H / 2, 330, n=14, color=ray, opacity=ray_op, rot=ray_rot, clip=(14, top + 14, W - 14, top + h - 14))
        s.rect(14, top + 14, W - 28, min(90, h * 0.2), rx=18, fill=s.lin([(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
        s.open(transform="translate(120 360) scale(%s) translate(-120 -120)" % fmt(badge_scale))
        badge(s)
        s.close()
        for (x, y, r) in sparkles:
            sparkle(s, x, y, r)

    spark_sets = [
        [], [(60, 300, 12)], [(190, 250, 14), (50, 420, 10)], [(60, 200, 16), (190, 470, 12)],
        [(180, 140, 16), (50, 560, 14), (200, 400, 10)], [(60, 90, 18), (190, 620, 16), (40, 330, 10)]]
    for i in range(6):
        s = SVG(W, H)
        t = i / 5.0
        column(s, 240 + (H - 240) * t, 1.0 + 0.15 * math.sin(t * math.pi), i * 8, 0.15 + 0.35 * t, spark_sets[i])
        save(s, group, "wild_expand_%d" % i, role="wild_expand", frame=i)
    for i in range(2):
        s = SVG(W, H)
        sp = [(60, 90, 18), (190, 620, 16), (200, 200, 12)] if i == 0 else [(190, 110, 16), (50, 600, 18), (40, 300, 12)]
        column(s, H, 1.08 if i == 0 else 1.0, 12 * i, 0.5, sp)
        save(s, group, "wild_expand_stay_%d" % i, role="wild_expand_stay", frame=i)
        if i == 0:  # the still picture of an expanded reel
            save(s, group, "wild_expand_stay", role="wild_expand_stay")


def lobby_tile(group, name, bg, logo, hero):
    """Lobby tile (360x480): framed backdrop, a hero symbol and the machine logo."""
    s = SVG(360, 480)
    s.rect(4, 12, 352, 464, rx=34, fill="#000000", opacity=0.35)
    s.rect(4, 4, 352, 464, rx=34, fill="#3a2200")
    s.rect(10, 10, 340, 452, rx=29, fill=s.lin([(0, "#fff3a0"), (0.3, "#f5b301"), (0.7, "#b86e00"), (1, "#ffe066")]))
    s.rect(20, 20, 320, 432, rx=22, fill="#2a1400")
    s.open(transform="translate(23 23)")
    bg(s, 314, 426)
    s.close()
    s.open(transform="translate(60 70) scale(1)")
    hero(s)
    s.close()
    s.open(transform="translate(20 300) scale(0.5333)")
    logo(s)
    s.close()
    gloss_rect(s, 23, 23, 314, 426, 20, 0.25)
    save(s, group, name)


def eye(svg, cx, cy, r, look=(0.15, 0.1), lid=None):
    svg.circle(cx, cy, r, fill="#ffffff", stroke="#1a0a00", stroke_width=max(1.5, r * 0.18))
    svg.circle(cx + r * look[0] * 2, cy + r * look[1] * 2, r * 0.55, fill="#1a0a00")
    svg.circle(cx + r * look[0] * 2 - r * 0.2, cy + r * look[1] * 2 - r * 0.22, r * 0.2, fill="#ffffff")
    if lid:
        svg.path("M%s %sQ%s %s %s %sZ" % (fmt(cx - r), fmt(cy), fmt(cx), fmt(cy - r * 1.5), fmt(cx + r), fmt(cy)), fill=lid)


def wood_plank(svg, x, y, w, h, rx=10, color=("#d99a5b", "#a5652d", "#643815"), ol="#2c1606"):
    svg.rect(x, y + 5, w, h, rx=rx, fill="#000000", opacity=0.3)
    svg.rect(x, y, w, h, rx=rx, fill=ol)
    svg.rect(x + 4, y + 4, w - 8, h - 8, rx=max(1, rx - 4), fill=svg.lin([(0, color[0]), (0.5, color[1]), (1, color[2])]))
    for i in range(1, 4):
        yy = y + h * i / 4.0
        svg.path("M%s %sQ%s %s %s %s" % (fmt(x + 10), fmt(yy), fmt(x + w / 2), fmt(yy + 4), fmt(x + w - 10), fmt(yy - 2)),
                 fill="none", stroke=color[2], stroke_width=2, opacity=0.5)
    svg.rect(x + 8, y + 6, w - 16, h * 0.18, rx=h * 0.09, fill="#ffffff", opacity=0.2)


LINE_COUNT = 25


def line_color(n, light=0.0):
    """Colour of pay line n (1-based): hues spread so that neighbouring numbers differ."""
    import colorsys
    h = ((n - 1) * 7 % LINE_COUNT) / float(LINE_COUNT)
    r, g, b = colorsys.hsv_to_rgb(h, 0.85 - light * 0.5, 0.95 if light else 0.85)
    if light < 0:
        r, g, b = colorsys.hsv_to_rgb(h, 0.95, 0.35)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


# ---------------------------------------------------------------- win animations
# A winning symbol plays WIN_FRAMES pictures, <name>_win_0 .. <name>_win_<N-1>, and then
# its still picture: the frames rise from rest to a peak and settle back, so the
# animation starts and ends on the symbol as it stands on the reel. Each frame is the
# symbol's own drawing under one motion, with a glow, rays and twinkles around it.
WIN_FRAMES = 10
WIN_GLOW = "#ffb300"  # warm gold: it shows on the reels' light cells and on dark ones
MOTIONS = ("bounce", "swing", "pulse", "wobble", "spin")


def _win_phase(i):
    t = (i + 1) / float(WIN_FRAMES + 1)  # 0 and 1 are the still picture
    return t, math.sin(math.pi * t)


def _motion_transform(motion, t, e):
    """The SVG transform of the symbol's drawing at phase t (envelope e) of its win."""
    if motion == "bounce":  # a hop with a stretch at the top, feet at y = 220
        return "translate(120 220) scale(%s %s) translate(-120 -220) translate(0 %s)" % (
            fmt(1 - 0.05 * e), fmt(1 + 0.07 * e), fmt(-26 * e))
    if motion == "swing":  # a pendulum from the top
        return "rotate(%s 120 34)" % fmt(16 * math.sin(2 * math.pi * t) * (0.4 + 0.6 * e))
    if motion == "pulse":
        return "translate(120 120) scale(%s) translate(-120 -120)" % fmt(1 + 0.15 * e)
    if motion == "wobble":  # a jelly shake that grows and fades
        return "translate(120 120) rotate(%s) scale(%s %s) translate(-120 -120)" % (
            fmt(9 * math.sin(4 * math.pi * t) * e), fmt(1 + 0.1 * e), fmt(1 + 0.1 * e * math.cos(4 * math.pi * t)))
    if motion == "spin":  # a five-fold star turns by one point and grows
        return "translate(120 120) rotate(%s) scale(%s) translate(-120 -120)" % (fmt(72 * t), fmt(1 + 0.1 * e))
    raise ValueError("unknown motion " + motion)


def _twinkles(s, t, e, color):
    # four twinkles round the symbol, each flaring at its own moment
    for k, (x, y) in enumerate(((38, 46), (204, 70), (196, 200), (44, 186))):
        flare = max(0.0, math.sin(math.pi * (2 * t - k * 0.22)))
        if flare * e > 0.05:
            sparkle(s, x, y, 6 + 16 * flare * e, color, min(1.0, 0.35 + flare))


def win_frame(s, draw, motion, i, glow, rays_on=False):
    """One frame of a symbol's win: glow and rays behind, the moving symbol, twinkles."""
    t, e = _win_phase(i)
    s.circle(120, 122, 96 + 18 * e, fill=s.rad([(0, glow, 0.7 * e), (0.6, glow, 0.35 * e), (1, glow, 0)]))
    if rays_on:
        rays(s, 120, 122, 124, n=12, color=glow, opacity=0.55 * e, rot=t * 45, clip=(0, 0, 240, 240))
    s.open(transform=_motion_transform(motion, t, e))
    draw(s)
    s.close()
    _twinkles(s, t, e, "#ffffff")


def win_frames(group, name, draw, motion, glow, rays_on=False):
    for i in range(WIN_FRAMES):
        s = SVG(240, 240)
        win_frame(s, draw, motion, i, glow, rays_on)
        save(s, group, "%s_win_%d" % (name, i), role="win", symbol=name, frame=i)


def default_motion(role, kind):
    """Wilds pulse, scatters wobble, the others take turns so neighbours differ."""
    if role == "wild":
        return "pulse"
    if role == "scatter":
        return "wobble"
    return ("bounce", "swing", "pulse", "wobble")[kind % 4]


def machine_art(group, symbols, badge, col_top, col_bot, ray, background, logo):
    """A machine's symbols (kind = the symbol type number: 1 wild, 2 scatter, 3.. ordinary
    symbols from the richest down) with their win frames, its expanding wild, backdrop
    and logo. A symbol is (name, role, label, draw) or (name, role, label, draw, motion),
    motion one of MOTIONS (default_motion otherwise)."""
    for kind, entry in enumerate(symbols, start=1):
        name, role, label, draw = entry[:4]
        motion = entry[4] if len(entry) > 4 else default_motion(role, kind)
        s = SVG(240, 240)
        draw(s)
        save(s, group, name, role=role, label=label, kind=kind)
        win_frames(group, name, draw, motion, WIN_GLOW, rays_on=role in ("wild", "scatter"))
    expand_frames(group, badge, col_top, col_bot, ray=ray)
    s = SVG(1280, 720)
    background(s)
    save(s, group, "background")
    s = SVG(600, 220)
    logo(s)
    save(s, group, "logo")


def machine_tiles(group, background, logo, hero):
    """The machine's tile, kept with its art and again in the lobby's group."""
    lobby_tile(group, "tile", lambda s, w, h: background(s, w, h), logo, hero)
    lobby_tile("lobby", "tile_" + group, lambda s, w, h: background(s, w, h), logo, hero)
