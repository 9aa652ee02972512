"""Animal cries by source and filter, roughly as a throat makes them: a buzzing source with a
pitch contour, jitter and roughness, shaped by moving resonances (the mouth), plus breath."""
import math

from dsp import (SR, TAU, biquad, bp, curve, env_exp, lp, mix, mul, n_of, osc, reverb,
                 soft_clip, white, zeros)


def _wobble(rng, n, rate):
    """Slow random signal in -1..1, for jitter and irregular roughness."""
    w = lp(lp(white(n, rng), rate), rate)
    m = max((abs(v) for v in w), default=1.0) or 1.0
    return [v / m for v in w]


def voice(rng, dur, f0, bands, amp, shape="saw", jitter=0.01, vib=(0.0, 0.0), rough=(0.0, 0.0),
          breath=0.1, sub=0.0, drive=1.0, bright=None):
    """f0 and amp are (seconds, value) points; bands are (points Hz, q, gain) resonances;
    vib is (rate Hz, depth); rough is (rate Hz, depth) of irregular amplitude flutter."""
    n = n_of(dur)
    fr = curve(f0, n, exp=True)
    jit = _wobble(rng, n, 25.0)
    vr, vd = vib
    fr = [f * (1.0 + jitter * j + vd * math.sin(TAU * vr * i / SR)) for i, (f, j) in enumerate(zip(fr, jit))]
    src = osc(fr, n, shape)
    if sub:
        s = osc([f * 0.5 for f in fr], n, shape)
        src = [a + sub * b for a, b in zip(src, s)]
    if bright:
        src = lp(src, bright)
    if rough[1]:
        rr, rd = rough
        w = _wobble(rng, n, rr * 2.0)
        saw = osc(rr, n, "sine")
        src = [v * (1.0 - rd + rd * (0.5 + 0.5 * (0.6 * s + 0.4 * x))) for v, s, x in zip(src, saw, w)]
    if breath:
        br = lp(white(n, rng), 5000.0)
        src = [v + breath * b * 2.5 for v, b in zip(src, br)]
    out = zeros(n)
    for pts, q, g in bands:
        y = biquad(src, "bp", curve(pts, n, exp=True), q)
        for i, v in enumerate(y):
            out[i] += g * v
    env = curve(amp, n)
    out = [v * e for v, e in zip(out, env)]
    return soft_clip(out, drive) if drive > 1.0 else out


def squeak(rng):
    out = zeros(n_of(0.6))
    for t, d in ((0.0, 0.09), (0.16, 0.07), (0.3, 0.12)):
        sq = voice(rng, d, [(0, 1500), (d * 0.4, 2300), (d, 1700)],
                   [([(0, 2600)], 3.0, 1.0), ([(0, 4800)], 4.0, 0.4)],
                   [(0, 0), (d * 0.2, 1), (d * 0.7, 0.8), (d, 0)], jitter=0.02, breath=0.05)
        mix(out, sq, t, 1.0)
    return out


def fox_yips(rng):
    """Short high barks, each breaking upward then falling."""
    out = zeros(n_of(0.75))
    for t, d in ((0.0, 0.11), (0.22, 0.1), (0.46, 0.14)):
        k = 0.95 + 0.1 * rng.random()
        y = voice(rng, d, [(0, 620 * k), (d * 0.3, 820 * k), (d, 480 * k)],
                  [([(0, 900), (d * 0.4, 1300), (d, 900)], 3.0, 1.0), ([(0, 2600)], 4.0, 0.5)],
                  [(0, 0), (0.01, 1), (d * 0.5, 0.7), (d, 0)], jitter=0.03, rough=(60.0, 0.3),
                  breath=0.25, drive=2.0)
        mix(out, y, t, 1.0)
    return out


def chitter(rng):
    """A hare's or fox kit's agitated chatter: quick squeaks in a run."""
    out = zeros(n_of(0.8))
    t = 0.0
    for i in range(9):
        d = 0.035 + 0.015 * rng.random()
        f = 1700 + 500 * rng.random()
        sq = voice(rng, d, [(0, f), (d * 0.5, f * 1.25), (d, f * 0.9)],
                   [([(0, 2800)], 2.5, 1.0), ([(0, 5200)], 3.0, 0.3)],
                   [(0, 0), (d * 0.2, 1), (d, 0)], jitter=0.03, breath=0.1)
        mix(out, sq, t, 0.7 + 0.3 * rng.random())
        t += 0.06 + 0.02 * rng.random()
    return out


def deer_bleat(rng):
    d = 0.5
    return voice(rng, d, [(0, 520), (0.12, 610), (d, 450)],
                 [([(0, 750), (d, 650)], 5.0, 1.0), ([(0, 2300)], 6.0, 0.6), ([(0, 3500)], 6.0, 0.3)],
                 [(0, 0), (0.04, 1), (0.3, 0.8), (d, 0)], jitter=0.015, breath=0.08, drive=1.5)


def goat_bleat(rng):
    d = 0.9
    out = voice(rng, d, [(0, 330), (0.2, 350), (d, 300)],
                [([(0, 600), (0.2, 700), (d, 550)], 4.0, 1.0), ([(0, 1800)], 5.0, 0.7),
                 ([(0, 2700)], 6.0, 0.35)],
                [(0, 0), (0.05, 1), (0.6, 0.8), (d, 0)], jitter=0.02, vib=(8.0, 0.03),
                rough=(8.0, 0.75), breath=0.06, drive=1.4)
    return out


def antelope_snort(rng):
    """Alarm call: a harsh nasal bark and a blown snort."""
    out = zeros(n_of(0.7))
    d = 0.18
    bark = voice(rng, d, [(0, 260), (0.04, 300), (d, 210)],
                 [([(0, 700)], 3.0, 1.0), ([(0, 1600)], 4.0, 0.6), ([(0, 2800)], 5.0, 0.3)],
                 [(0, 0), (0.01, 1), (0.1, 0.6), (d, 0)], jitter=0.04, rough=(45.0, 0.5),
                 breath=0.5, drive=2.2)
    mix(out, bark, 0.0, 1.0)
    n = n_of(0.3)
    snort = mul(bp(white(n, rng), curve([(0, 1800), (0.3, 900)], n, exp=True), 1.2),
                curve([(0, 0), (0.02, 1), (0.1, 0.6), (0.3, 0)], n))
    mix(out, snort, 0.3, 0.6)
    return out


def lion_roar(rng):
    d = 1.8
    out = voice(rng, d, [(0, 110), (0.3, 165), (0.9, 135), (d, 70)],
                [([(0, 450), (0.3, 700), (1.0, 600), (d, 380)], 3.0, 1.0),
                 ([(0, 1000), (0.3, 1250), (d, 800)], 4.0, 0.6),
                 ([(0, 2500)], 5.0, 0.25)],
                [(0, 0), (0.18, 1), (0.9, 0.85), (d, 0)], jitter=0.03, rough=(28.0, 0.5),
                breath=0.35, sub=0.5, drive=2.2)
    return reverb(out, 0.75, 0.4, 0.15, 1.0, 0.3)


def bear_growl(rng):
    d = 1.6
    out = voice(rng, d, [(0, 70), (0.5, 86), (d, 60)],
                [([(0, 330), (0.6, 420), (d, 300)], 2.5, 1.0), ([(0, 850)], 3.0, 0.5),
                 ([(0, 2100)], 4.0, 0.2)],
                [(0, 0), (0.25, 1), (1.1, 0.9), (d, 0)], jitter=0.05, rough=(22.0, 0.85),
                breath=0.45, sub=0.6, drive=2.6)
    return reverb(out, 0.7, 0.45, 0.12, 0.9, 0.25)


def wolf_howl(rng):
    d = 2.1
    out = voice(rng, d, [(0, 380), (0.35, 610), (1.3, 640), (d, 460)],
                [([(0, 700), (0.4, 900), (d, 650)], 1.5, 1.0), ([(0, 1600)], 3.0, 0.2)],
                [(0, 0), (0.25, 0.9), (1.4, 1.0), (d, 0)], shape="tri", jitter=0.008,
                vib=(5.0, 0.012), breath=0.02)
    return reverb(out, 0.85, 0.3, 0.25, 1.3, 0.5)


def stag_bellow(rng):
    """A moose or bison: two guttural bellows."""
    out = zeros(n_of(1.6))
    for t, d in ((0.0, 0.55), (0.7, 0.8)):
        b = voice(rng, d, [(0, 120), (d * 0.3, 135), (d, 90)],
                  [([(0, 300), (d * 0.4, 620), (d, 400)], 3.0, 1.0), ([(0, 1000)], 3.5, 0.5),
                   ([(0, 2300)], 5.0, 0.2)],
                  [(0, 0), (0.08, 1), (d * 0.7, 0.8), (d, 0)], jitter=0.04, rough=(30.0, 0.6),
                  breath=0.3, sub=0.3, drive=2.3)
        mix(out, b, t, 1.0)
    return reverb(out, 0.8, 0.4, 0.15, 1.1, 0.3)


def boar_squeal(rng):
    """An angry boar: grunts building into a shrill squeal."""
    out = zeros(n_of(1.3))
    for t, d, f in ((0.0, 0.14, 100), (0.2, 0.14, 92)):
        g = voice(rng, d, [(0, f * 1.15), (d, f * 0.8)],
                  [([(0, 420)], 2.5, 1.0), ([(0, 1200)], 3.0, 0.5)],
                  [(0, 0), (0.015, 1), (d * 0.6, 0.7), (d, 0)], jitter=0.05, rough=(38.0, 0.8),
                  breath=0.4, sub=0.4, drive=2.5)
        mix(out, g, t, 1.0)
    d = 0.7
    sq = voice(rng, d, [(0, 600), (0.15, 1050), (0.5, 950), (d, 700)],
               [([(0, 1300), (0.2, 1700)], 3.0, 1.0), ([(0, 2900)], 4.0, 0.6), ([(0, 4200)], 5.0, 0.3)],
               [(0, 0), (0.05, 1), (0.45, 0.8), (d, 0)], jitter=0.03, rough=(55.0, 0.5),
               breath=0.3, drive=2.8)
    mix(out, sq, 0.42, 0.8)
    return out


def leopard_rasp(rng):
    """The sawing call: harsh rasps, breathed in and out."""
    out = zeros(n_of(1.6))
    t = 0.0
    for i in range(5):
        d = 0.16 if i % 2 == 0 else 0.12
        f = 105 if i % 2 == 0 else 90
        r = voice(rng, d, [(0, f * 1.1), (d, f * 0.85)],
                  [([(0, 550)], 2.0, 1.0), ([(0, 1300)], 3.0, 0.7), ([(0, 2600)], 3.5, 0.4)],
                  [(0, 0), (0.02, 1), (d * 0.6, 0.8), (d, 0)], jitter=0.05, rough=(35.0, 0.7),
                  breath=0.8, sub=0.3, drive=2.6)
        mix(out, r, t, 1.0 - 0.1 * i)
        t += d + 0.1
    return reverb(out, 0.65, 0.45, 0.1, 0.8, 0.2)


def rhino(rng):
    """Snort, then a deep grunting bellow."""
    out = zeros(n_of(1.9))
    n = n_of(0.35)
    snort = mul(bp(white(n, rng), curve([(0, 1400), (0.35, 600)], n, exp=True), 1.0),
                curve([(0, 0), (0.03, 1), (0.15, 0.5), (0.35, 0)], n))
    mix(out, snort, 0.0, 0.7)
    d = 1.4
    b = voice(rng, d, [(0, 80), (0.4, 96), (d, 70)],
              [([(0, 250), (0.5, 480), (d, 320)], 3.0, 1.0), ([(0, 700), (0.5, 900), (d, 650)], 4.0, 0.6),
               ([(0, 2000)], 5.0, 0.15)],
              [(0, 0), (0.15, 1), (1.0, 0.85), (d, 0)], jitter=0.04, rough=(18.0, 0.5),
              breath=0.25, sub=0.5, drive=2.2)
    mix(out, b, 0.3, 1.0)
    return reverb(out, 0.75, 0.45, 0.12, 1.0, 0.3)


def tiger_snarl(rng):
    d = 1.4
    out = voice(rng, d, [(0, 190), (0.2, 150), (d, 100)],
                [([(0, 650), (0.3, 800), (d, 500)], 2.5, 1.0), ([(0, 1350)], 3.5, 0.7),
                 ([(0, 2900)], 4.0, 0.35)],
                [(0, 0), (0.04, 1), (0.5, 0.8), (d, 0)], jitter=0.04, rough=(48.0, 0.6),
                breath=0.7, sub=0.35, drive=2.6)
    return reverb(out, 0.7, 0.4, 0.12, 0.9, 0.25)


def _trumpet(rng, d):
    return voice(rng, d, [(0, 320), (0.1, 480), (0.9 * d / 1.3, 520), (d, 400)],
                 [([(0, 1200)], 2.5, 1.0), ([(0, 2500)], 3.0, 0.8), ([(0, 3800)], 4.0, 0.4),
                  ([(0, 600)], 3.0, 0.3)],
                 [(0, 0), (0.05, 1), (d * 0.75, 0.9), (d, 0)], jitter=0.02, rough=(60.0, 0.3),
                 breath=0.15, drive=3.0)


def elephant(rng):
    """The biggest beast: a blaring trumpet over a ground-shaking roar."""
    d = 2.4
    out = voice(rng, d, [(0, 50), (0.4, 78), (1.5, 64), (d, 40)],
                [([(0, 280), (0.4, 520), (1.6, 420), (d, 240)], 2.2, 1.0),
                 ([(0, 800), (0.5, 950), (d, 650)], 3.0, 0.6), ([(0, 1800)], 4.0, 0.3)],
                [(0, 0), (0.3, 1), (1.6, 0.9), (d, 0)], jitter=0.04, rough=(24.0, 0.6),
                breath=0.45, sub=1.0, drive=2.8)
    mix(out, _trumpet(rng, 1.5), 0.12, 0.85)
    n = n_of(0.8)
    thud = mul(osc(curve([(0, 70), (0.3, 35)], n, exp=True), n), env_exp(n, 0.2, 0.01))
    mix(out, thud, 0.0, 0.6)
    return reverb(out, 0.88, 0.45, 0.25, 1.5, 0.5)


CRIES = {
    "cry_00": squeak, "cry_01": fox_yips, "cry_02": chitter,
    "cry_03": deer_bleat, "cry_04": goat_bleat, "cry_05": antelope_snort, "cry_06": stag_bellow,
    "cry_07": lion_roar, "cry_08": bear_growl, "cry_09": wolf_howl, "cry_10": boar_squeal,
    "cry_11": leopard_rasp, "cry_12": tiger_snarl, "cry_13": rhino, "cry_14": elephant,
}
