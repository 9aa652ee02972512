"""Gunshots, reloads, chambering and aiming for every weapon.

A shot is layered: a bright crack, a coloured noise blast that darkens as it dies, a pitched
low thump, sometimes the action cycling, then the space (room reverb, or distant echoes for
the rifles). Families differ in those proportions; each weapon nudges pitch, colour and length.
"""
from dsp import (brown, curve, echoes, env_exp, fade, hp, lp, mix, mul, n_of, pink, reverb,
                 soft_clip, white, zeros)
from mech import clack, click, rustle, slide, thump

# family defaults; per-weapon entries below override a few of them
_FAMILY = {
    "pistol": dict(crack_hp=2600, crack=0.9, body_lp=3800, body_tau=0.035, color="white",
                   thump=(160, 55, 0.04, 0.8), mech=(0.06, 2600, 0.5), drive=2.2,
                   room=0.72, size=0.7, wet=0.22, tail=0.35, dur=0.55, echo=None),
    "smg": dict(crack_hp=3400, crack=0.8, body_lp=5200, body_tau=0.018, color="white",
                thump=(200, 95, 0.02, 0.55), mech=(0.034, 3200, 0.45), drive=2.6,
                room=0.6, size=0.5, wet=0.14, tail=0.18, dur=0.3, echo=None),
    "shotgun": dict(crack_hp=1800, crack=0.6, body_lp=1900, body_tau=0.11, color="brown",
                    thump=(95, 36, 0.12, 1.3), mech=None, drive=2.8,
                    room=0.86, size=1.25, wet=0.34, tail=1.0, dur=1.45, echo=None),
    "rifle": dict(crack_hp=3000, crack=1.4, body_lp=3000, body_tau=0.07, color="pink",
                  thump=(120, 42, 0.08, 1.0), mech=None, drive=3.0,
                  room=0.9, size=1.5, wet=0.3, tail=1.3,
                  dur=2.0, echo=((0.19, 0.5, 2200), (0.43, 0.34, 1500), (0.78, 0.2, 1000))),
}

# pitch scales every frequency; the rest override the family
SHOTS = {
    "手枪开火": ("pistol", dict(pitch=1.0)),
    "Pistol01": ("pistol", dict(pitch=1.08, body_tau=0.03)),
    "Pistol02": ("pistol", dict(pitch=0.94, body_tau=0.04, color="pink", mech=(0.07, 2300, 0.5))),
    "Pistol03": ("pistol", dict(pitch=0.82, body_tau=0.05, body_lp=3000, drive=2.8,
                                 thump=(130, 45, 0.055, 1.1), dur=0.7)),  # a heavy revolver
    "Pistol04": ("pistol", dict(pitch=1.18, body_tau=0.026, crack=1.1, mech=(0.05, 3000, 0.4))),
    "SMG01": ("smg", dict(pitch=1.0)),
    "SMG02": ("smg", dict(pitch=1.12, body_tau=0.015, body_lp=6000)),
    "SMG03": ("smg", dict(pitch=0.9, body_tau=0.022, color="pink", mech=(0.04, 2700, 0.5))),
    "SMG04": ("smg", dict(pitch=0.96, body_tau=0.02, drive=3.2, thump=(180, 80, 0.025, 0.7))),
    "ShotGun01": ("shotgun", dict(pitch=1.0)),
    "ShotGun02": ("shotgun", dict(pitch=0.9, body_tau=0.13, body_lp=1600)),
    "ShotGun03": ("shotgun", dict(pitch=1.1, body_tau=0.09, color="pink", body_lp=2400)),
    "ShotGun04": ("shotgun", dict(pitch=0.82, body_tau=0.14, thump=(80, 30, 0.14, 1.5), dur=1.6)),
    "ShotGun05": ("shotgun", dict(pitch=1.04, body_tau=0.1, drive=3.4, size=1.1)),
    "SR01": ("rifle", dict(pitch=1.0)),
    "SR02": ("rifle", dict(pitch=1.1, body_tau=0.06, crack=1.6)),
    "SR03": ("rifle", dict(pitch=0.9, body_tau=0.08, body_lp=2600, size=1.7)),
    "SR04": ("rifle", dict(pitch=0.8, body_tau=0.09, thump=(100, 34, 0.1, 1.3), crack=1.2)),
    "SR05": ("rifle", dict(pitch=1.05, body_tau=0.065, color="white", body_lp=3600,
                            echo=((0.24, 0.45, 2000), (0.55, 0.3, 1300), (0.95, 0.16, 850)))),
}


def _noise(rng, n, color):
    if color == "brown":
        b, p = brown(n, rng), pink(n, rng)
        return [x * 1.6 + y * 0.6 for x, y in zip(b, p)]
    if color == "pink":
        return pink(n, rng)
    return white(n, rng)


def gunshot(rng, family, **over):
    p = dict(_FAMILY[family])
    p.update(over)
    k = p.get("pitch", 1.0)
    n = n_of(p["dur"])
    out = zeros(n)

    # supersonic crack: a short N-wave, then a hiss of bright noise
    crack_n = n_of(0.006)
    nw = n_of(0.0006)
    for i in range(nw):
        out[i] += p["crack"] * (1.0 - 2.0 * i / nw)
    cr = hp(mul(white(crack_n, rng), env_exp(crack_n, 0.0015, 0.0002)), p["crack_hp"] * k)
    mix(out, cr, 0.0, p["crack"] * 0.8)

    # muzzle blast: coloured noise whose top end closes as it decays
    tau = p["body_tau"]
    bn = n_of(min(p["dur"], tau * 8))
    cut = curve([(0.0, p["body_lp"] * k), (tau * 3, p["body_lp"] * k * 0.25)], bn, exp=True)
    blast = lp(mul(_noise(rng, bn, p["color"]), env_exp(bn, tau, 0.0008)), cut)
    mix(out, blast, 0.0005, 1.0)

    f0, f1, ttau, tg = p["thump"]
    mix(out, thump(rng, f0 * k, f1 * k, ttau), 0.0, tg)

    if p["mech"]:
        t, f, g = p["mech"]
        mix(out, click(rng, f * k, 0.01, 0.5), t / k ** 0.5, g)

    out = soft_clip(out, p["drive"])
    out = out[:n]
    if p["echo"]:
        # slap-backs off distant terrain come before the diffuse tail
        out = echoes(out, [(d, g, f * k) for d, g, f in p["echo"]])
    out = reverb(out, room=p["room"], damp=0.35, wet=p["wet"], size=p["size"], tail=0.0)
    return fade(out[:n], 0.0, p["dur"] * 0.35)


def shot(name):
    family, over = SHOTS[name]
    return lambda rng: gunshot(rng, family, **over)


# ---------------------------------------------------------------- handling

def _seq(events, dur):
    out = zeros(n_of(dur))
    for t, sig, g in events:
        mix(out, sig, t, g)
    return out


def _reload_mag(rng, k, heavy=False, charge=True, speed=1.0):
    """Magazine out, magazine in and seated, then the slide or charging handle."""
    s = 1.0 / speed
    ev = [
        (0.0, click(rng, 2800 * k, 0.01, 0.6), 0.8),
        (0.03 * s, slide(rng, 0.08 * s, 1900 * k, 1200 * k, 0.75), 0.35),
        (0.38 * s, slide(rng, 0.07 * s, 1200 * k, 1900 * k, 0.75), 0.35),
        (0.46 * s, clack(rng, 1500 * k, (330 if heavy else 420) * k, tau=0.024 if heavy else 0.018), 1.0),
    ]
    end = 0.7 * s
    if charge:
        ev += [
            (0.76 * s, slide(rng, 0.06 * s, 2100 * k, 3000 * k, 0.8), 0.4),
            (0.82 * s, click(rng, 3300 * k, 0.012, 0.6), 0.7),
            (0.9 * s, clack(rng, 2200 * k, 520 * k, tau=0.016), 1.0),
        ]
        end = 1.1 * s
    return _seq(ev, end + 0.1)


def _shell_inserts(rng, k, count):
    ev = []
    t = 0.02
    for _ in range(count):
        ev.append((t, slide(rng, 0.05, 1300 * k, 2100 * k, 0.4), 0.35))
        ev.append((t + 0.05, click(rng, 2500 * k * (0.95 + 0.1 * rng.random()), 0.014, 0.5), 0.8))
        ev.append((t + 0.05, thump(rng, 320 * k, 200 * k, 0.012), 0.5))
        t += 0.26 + 0.04 * rng.random()
    return _seq(ev, t + 0.15)


def _pump(rng, k):
    """Fore-end racked back and driven home."""
    return _seq([
        (0.0, slide(rng, 0.09, 950 * k, 620 * k, 0.75, q=1.5), 0.6),
        (0.085, clack(rng, 1150 * k, 260 * k, tau=0.03), 1.0),
        (0.2, slide(rng, 0.07, 620 * k, 950 * k, 0.75, q=1.5), 0.6),
        (0.265, clack(rng, 1450 * k, 320 * k, tau=0.026), 1.0),
    ], 0.5)


def _bolt(rng, k):
    """Bolt handle up, back, forward (chambers a round), down."""
    return _seq([
        (0.0, click(rng, 2300 * k, 0.014, 0.5), 0.8),
        (0.06, slide(rng, 0.13, 2100 * k, 1400 * k, 0.55), 0.55),
        (0.19, clack(rng, 1800 * k, 450 * k, tau=0.018), 0.9),
        (0.34, slide(rng, 0.1, 1400 * k, 2100 * k, 0.55), 0.55),
        (0.44, clack(rng, 1600 * k, 380 * k, tau=0.022), 1.0),
        (0.56, click(rng, 2600 * k, 0.012, 0.5), 0.9),
    ], 0.72)


_PITCH = {name: over.get("pitch", 1.0) for name, (_, over) in SHOTS.items()}


def reload(name):
    family = SHOTS[name][0]
    k = _PITCH[name] ** 0.5
    if family == "pistol":
        return lambda rng: _reload_mag(rng, k, speed=k)  # small pistols handle a bit quicker
    if family == "smg":
        return lambda rng: _reload_mag(rng, k * 0.95, heavy=True, speed=0.92)
    if family == "shotgun":
        count = 3 if name in ("ShotGun01", "ShotGun03", "ShotGun05") else 2
        return lambda rng: _shell_inserts(rng, k, count)
    return lambda rng: _reload_mag(rng, k * 0.9, heavy=True, charge=False, speed=0.9)


def chamber(name):
    family = SHOTS[name][0]
    k = _PITCH[name] ** 0.5
    if family == "shotgun":
        return lambda rng: _pump(rng, k)
    return lambda rng: _bolt(rng, k)


def aim(rng):
    """Raising the sight: a brush of cloth and the click of the optic settling."""
    return _seq([
        (0.0, rustle(rng, 0.16, 1500), 0.7),
        (0.12, click(rng, 2200, 0.008, 0.5), 0.8),
        (0.165, click(rng, 2900, 0.006, 0.4), 0.45),
    ], 0.3)
