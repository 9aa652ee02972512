"""Building blocks shared by weapon handling and impacts: metal clicks, slides, cloth, thumps."""
from dsp import biquad, bp, fade, curve, env_exp, hp, lp, modes, mul, n_of, osc, pink, white, zeros

_CLICK_RATIOS = (1.0, 1.47, 2.09, 2.56, 3.31, 4.12)


def noise_burst(rng, dur, tau, color="white", attack=0.0005):
    n = n_of(dur)
    src = white(n, rng) if color == "white" else pink(n, rng)
    return fade(mul(src, env_exp(n, tau, attack)), 0.0, dur * 0.2)


def click(rng, f=3000.0, tau=0.012, noise=0.5, gain=1.0):
    """A small metallic click: a few inharmonic partials that die in milliseconds."""
    parts = []
    for k, r in enumerate(_CLICK_RATIOS):
        fr = f * r * (1.0 + 0.03 * (rng.random() - 0.5))
        parts.append((fr, 1.0 / (1 + k * 0.7), tau / (1 + k * 0.5)))
    dur = tau * 6 + 0.01
    out = modes(parts, dur, rng)
    out = [v * 0.35 for v in out]
    if noise:
        nb = hp(noise_burst(rng, 0.006, 0.0012), f * 0.6)
        for i, v in enumerate(nb):
            out[i] += v * noise
    return [v * gain for v in out]


def thump(rng, f0=180.0, f1=60.0, tau=0.03, dur=None, gain=1.0):
    """A pitched low knock: a sine that drops in pitch as it dies away."""
    dur = dur or tau * 9
    n = n_of(dur)
    fr = curve([(0.0, f0), (tau * 2.5, f1)], n, exp=True)
    return fade([a * b * gain for a, b in zip(osc(fr, n), env_exp(n, tau, 0.001))], 0.0, dur * 0.3)


def clack(rng, f=1500.0, low=400.0, gain=1.0, tau=0.02):
    """A part seating hard against another: click + knocked body + a little low thump."""
    out = click(rng, f, tau * 0.6, 0.6)
    body = bp(noise_burst(rng, tau * 5, tau), low, 1.5)
    th = thump(rng, low * 0.5, low * 0.3, tau * 0.8, gain=0.5)
    n = max(len(out), len(body), len(th))
    res = zeros(n)
    for s, g in ((out, 1.0), (body, 1.6), (th, 0.8)):
        for i, v in enumerate(s):
            res[i] += v * g
    return [v * gain for v in res]


def slide(rng, dur=0.12, f0=1500.0, f1=2500.0, rough=0.6, q=3.5, gain=1.0):
    """Metal sliding over metal: a swept narrow band of noise chopped into a grainy rattle."""
    n = n_of(dur)
    src = white(n, rng)
    fr = curve([(0.0, f0), (dur, f1)], n, exp=True)
    band = biquad(biquad(src, "bp", fr, q), "bp", [f * 1.5 for f in fr], q * 0.7)
    grain = lp([abs(v) ** 3 for v in white(n, rng)], 320.0)
    m = max(grain) or 1.0
    shape = curve([(0.0, 0.0), (dur * 0.2, 1.0), (dur * 0.7, 0.8), (dur, 0.0)], n)
    return [b * s * ((1.0 - rough) + rough * g / m) * gain * 4.0
            for b, s, g in zip(band, shape, grain)]


def rustle(rng, dur=0.15, f=1400.0, gain=1.0):
    """Cloth or strap movement: soft low-passed noise in irregular puffs."""
    n = n_of(dur)
    src = lp(pink(n, rng), f)
    src = hp(src, 200.0)
    puffs = lp([abs(v) ** 2 for v in white(n, rng)], 25.0)
    m = max(puffs) or 1.0
    shape = curve([(0.0, 0.0), (dur * 0.3, 1.0), (dur, 0.0)], n)
    return [s * e * (0.3 + 0.7 * p / m) * gain * 2.0 for s, e, p in zip(src, shape, puffs)]


def rattle(rng, dur=0.3, count=6, f=2500.0, gain=0.5):
    """Loose small parts settling: a handful of quiet random clicks."""
    out = zeros(n_of(dur) + n_of(0.08))
    for _ in range(count):
        t = rng.random() * dur * rng.random()
        c = click(rng, f * (0.7 + 0.6 * rng.random()), 0.006, 0.4, gain * (0.3 + 0.7 * rng.random()))
        i0 = n_of(t)
        for i, v in enumerate(c):
            if i0 + i < len(out):
                out[i0 + i] += v
    return out

