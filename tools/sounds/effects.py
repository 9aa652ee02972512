"""Impacts, battle effects and interface sounds.

Struck objects are modal: a short noise transient excites a handful of decaying partials whose
ratios and decay times say what the material is (long inharmonic rings for metal, quick low
ones for wood, high sparse ones for glass). Interface sounds are small tuned synth gestures.
"""
import math

from dsp import (SR, TAU, bp, brown, curve, echoes, env_adsr, env_exp, fade, fm, hp, hz, lp,
                 mix, modes, mul, n_of, osc, pink, reverb, soft_clip, supersaw, white, zeros)
from mech import clack, click, noise_burst, rattle, slide, thump


def _struck(rng, base, ratios, decays, amps=None, dur=1.0, detune=0.01):
    amps = amps or [1.0 / (1 + 0.5 * k) for k in range(len(ratios))]
    parts = [(base * r * (1 + detune * (rng.random() - 0.5)), a, d)
             for r, d, a in zip(ratios, decays, amps)]
    return modes(parts, dur, rng)


def _hit_transient(rng, dur=0.01, tau=0.002, hpf=1500.0, gain=1.0):
    return [v * gain for v in hp(noise_burst(rng, dur, tau), hpf)]


# ---------------------------------------------------------------- materials

def glass_shatter(rng, dur=1.2, shards=45, crack_gain=1.0, low=False):
    out = zeros(n_of(dur))
    # impact: a bright splash with a cracked low knock underneath
    mix(out, hp(noise_burst(rng, 0.25, 0.04), 2500), 0.0, 0.9)
    mix(out, bp(noise_burst(rng, 0.08, 0.015), 900, 1.2), 0.0, 0.8 * crack_gain)
    if low:
        mix(out, thump(rng, 140, 60, 0.05), 0.0, 0.7)
    # pieces falling and ringing; denser at first, thinning out
    for i in range(shards):
        t = 0.01 + (dur * 0.75) * (rng.random() ** 2.2)
        f = 2200 + 6500 * rng.random()
        ratios = (1.0, 1.0 + 0.37 * rng.random() + 0.6, 2.7 + rng.random())
        shard = modes([(f * r, 1.0 / (1 + k), 0.02 + 0.08 * rng.random()) for k, r in enumerate(ratios)],
                      0.35, rng)
        g = (0.25 + 0.55 * rng.random()) * (1.0 - 0.6 * t / dur)
        mix(out, shard, t, g)
        if rng.random() < 0.4:
            mix(out, hp(noise_burst(rng, 0.02, 0.003), 4000), t, g * 0.5)
    return reverb(out, room=0.6, damp=0.4, wet=0.12, size=0.5, tail=0.2)


def fruit_splat(rng):
    out = zeros(n_of(0.6))
    mix(out, thump(rng, 130, 70, 0.03), 0.0, 0.8)
    mix(out, lp(noise_burst(rng, 0.12, 0.03, "pink"), 1800), 0.0, 1.2)
    # wet squelches: short band-passed bursts at random pitches
    for _ in range(7):
        t = 0.01 + 0.14 * rng.random()
        f = 350 + 1300 * rng.random()
        mix(out, bp(noise_burst(rng, 0.06, 0.012), f, 4.0), t, 1.5 + rng.random())
    # droplets: tiny sines sweeping upward
    for _ in range(6):
        t = 0.12 + 0.35 * rng.random()
        n = n_of(0.04)
        f0 = 700 + 900 * rng.random()
        drop = mul(osc(curve([(0, f0), (0.03, f0 * 2.2)], n, exp=True), n), env_exp(n, 0.008))
        mix(out, drop, t, 0.12 + 0.15 * rng.random())
    return out


def box_break(rng):
    out = zeros(n_of(0.9))
    mix(out, thump(rng, 170, 80, 0.04), 0.0, 1.0)
    mix(out, _struck(rng, 210, (1.0, 2.35, 4.1, 6.7), (0.05, 0.035, 0.02, 0.012), dur=0.3), 0.0, 0.8)
    # splinters: dense crackle of small band-passed cracks, thinning out over half a second
    for _ in range(70):
        t = 0.6 * rng.random() ** 2.5
        f = 700 + 3800 * rng.random()
        crk = bp(noise_burst(rng, 0.015, 0.002 + 0.003 * rng.random()), f, 2.0)
        mix(out, crk, t, (0.6 + 1.4 * rng.random()) * (1.0 - t))
    for _ in range(5):  # slats landing
        t = 0.2 + 0.45 * rng.random()
        mix(out, _struck(rng, 300 + 300 * rng.random(), (1.0, 2.6, 4.9), (0.04, 0.02, 0.01), dur=0.15),
            t, 0.25)
    # rounding off the first knock lets the crunch come forward
    return reverb(soft_clip(out, 2.0), room=0.55, damp=0.5, wet=0.1, size=0.5, tail=0.15)


def iron_hit(rng):
    """A bullet on a heavy iron object: clank, ring, and a ricochet whining away."""
    out = zeros(n_of(1.1))
    mix(out, _hit_transient(rng, 0.01, 0.002, 1200), 0.0, 1.0)
    mix(out, _struck(rng, 420, (1.0, 2.76, 3.98, 5.4, 7.1), (0.5, 0.35, 0.25, 0.18, 0.12),
                     (1.0, 0.7, 0.5, 0.35, 0.25), dur=1.1), 0.0, 0.7)
    n = n_of(0.5)
    whine = mul(osc(curve([(0, 3200), (0.5, 1700)], n, exp=True), n),
                curve([(0, 0), (0.03, 1), (0.5, 0)], n))
    mix(out, whine, 0.05, 0.22)
    return out


def metal_sheet(rng):
    """Thin sheet: bright, quick ring that wobbles as the sheet flexes."""
    out = zeros(n_of(0.7))
    mix(out, _hit_transient(rng, 0.008, 0.0015, 2500), 0.0, 0.9)
    ring = _struck(rng, 980, (1.0, 1.58, 2.31, 3.12, 4.47, 5.9), (0.25, 0.2, 0.15, 0.12, 0.08, 0.06), dur=0.7)
    n = len(ring)
    wob = [1.0 + 0.35 * math.sin(TAU * 11 * i / SR) * math.exp(-i / (0.2 * SR)) for i in range(n)]
    mix(out, mul(ring, wob), 0.0, 0.8)
    return out


def iron_plate(rng):
    """Steel target plate: a loud clear ping that rings on."""
    out = zeros(n_of(1.4))
    mix(out, _hit_transient(rng, 0.01, 0.002, 1800), 0.0, 0.8)
    mix(out, _struck(rng, 1150, (1.0, 1.51, 2.26, 2.98, 4.1), (0.9, 0.5, 0.35, 0.22, 0.14),
                     (1.0, 0.45, 0.35, 0.2, 0.12), dur=1.4, detune=0.002), 0.0, 0.8)
    mix(out, _struck(rng, 380, (1.0, 2.1), (0.4, 0.25), (0.5, 0.3), dur=1.0), 0.0, 0.5)
    return out


def pole_clang(rng):
    """A metal pole or pipe: free-bar partials, long and slightly beating."""
    out = zeros(n_of(1.2))
    mix(out, _hit_transient(rng, 0.01, 0.002, 1500), 0.0, 0.7)
    ratios = (1.0, 2.756, 5.404, 8.933)
    mix(out, _struck(rng, 520, ratios, (0.8, 0.5, 0.3, 0.18), (1.0, 0.8, 0.5, 0.3), dur=1.2), 0.0, 0.8)
    mix(out, _struck(rng, 523.5, ratios, (0.8, 0.5, 0.3, 0.18), (0.6, 0.5, 0.3, 0.2), dur=1.2), 0.0, 0.5)
    return out


def wood_knock(rng, base=190.0, body=0.06, dur=0.35, splinter=0, hollow=0.0):
    out = zeros(n_of(dur))
    mix(out, bp(noise_burst(rng, 0.02, 0.003), 2200, 1.0), 0.0, 0.8)
    mix(out, _struck(rng, base, (1.0, 2.28, 3.96, 6.1), (body, body * 0.6, body * 0.35, body * 0.2),
                     dur=dur), 0.0, 1.0)
    mix(out, thump(rng, base * 0.8, base * 0.45, body * 0.6), 0.0, 0.6)
    if hollow:
        mix(out, bp(noise_burst(rng, 0.2, 0.05), base * 1.2, 6.0), 0.0, hollow)
    for _ in range(splinter):
        t = 0.15 * rng.random() ** 2
        mix(out, bp(noise_burst(rng, 0.012, 0.002), 1200 + 2500 * rng.random(), 2.0), t, 0.5)
    return out


def concrete(rng):
    out = zeros(n_of(0.7))
    mix(out, thump(rng, 110, 55, 0.035), 0.0, 1.0)
    mix(out, lp(noise_burst(rng, 0.15, 0.025, "pink"), 1500), 0.0, 1.3)
    mix(out, hp(noise_burst(rng, 0.03, 0.005), 2500), 0.0, 0.6)
    # grit: chips and dust skittering down
    for _ in range(40):
        t = 0.5 * rng.random() ** 1.5
        g = (0.15 + 0.5 * rng.random()) * (1.0 - t * 1.5)
        mix(out, bp(noise_burst(rng, 0.006, 0.0012), 1500 + 4500 * rng.random(), 1.5), t, max(0.05, g))
    mix(out, hp(lp(noise_burst(rng, 0.5, 0.15), 5000), 1500), 0.02, 0.12)
    return out



# ---------------------------------------------------------------- battle

def explosion(rng, dur=2.8):
    n = n_of(dur)
    out = zeros(n)
    # blast front: broad noise whose top falls from 5 kHz to a few hundred hertz
    blast = mul(brown(n, rng), env_exp(n, 0.28, 0.002))
    mix(out, lp(blast, curve([(0, 5000), (0.12, 1500), (1.0, 260)], n, exp=True)), 0.0, 2.4)
    mix(out, hp(noise_burst(rng, 0.12, 0.02), 1500), 0.0, 0.5)
    mix(out, thump(rng, 90, 30, 0.22, dur=1.5), 0.0, 1.3)
    # rumbling tail with slow irregular swells, dying away
    rum = lp(lp(brown(n, rng), 220), 220)
    swell = lp([abs(v) for v in white(n, rng)], 5.0)
    m = max(swell) or 1
    shape = curve([(0, 0), (0.08, 1), (0.7, 0.45), (dur, 0)], n)
    mix(out, [r * (0.3 + 0.7 * s / m) * e for r, s, e in zip(rum, swell, shape)], 0.0, 1.8)
    for _ in range(25):  # debris crackle
        t = 0.05 + 1.2 * rng.random() ** 2
        mix(out, bp(noise_burst(rng, 0.02, 0.004), 600 + 2500 * rng.random(), 1.5), t, 0.3 * (1 - t / 1.5))
    out = soft_clip(out, 1.3)
    return fade(reverb(out, room=0.85, damp=0.5, wet=0.25, size=1.3, tail=0.0), 0.0, 0.8)


def rocket_launch(rng):
    dur = 1.6
    n = n_of(dur)
    out = zeros(n)
    mix(out, thump(rng, 120, 45, 0.05), 0.0, 1.2)
    mix(out, lp(noise_burst(rng, 0.2, 0.04, "pink"), 2500), 0.0, 1.0)
    # motor: a roaring band that swells and falls as the rocket flies off
    motor = pink(n, rng)
    centre = curve([(0, 900), (0.15, 2600), (1.6, 600)], n, exp=True)
    band = [a + 0.6 * b for a, b in zip(bp(motor, centre, 2.5), bp(motor, [c * 0.5 for c in centre], 2.0))]
    amp = curve([(0, 0), (0.06, 1.0), (0.35, 0.8), (1.6, 0.0)], n)
    mix(out, mul(band, amp), 0.02, 2.0)
    hiss = hp(white(n, rng), 4000)
    mix(out, mul(hiss, curve([(0, 0), (0.05, 0.4), (0.6, 0.15), (1.4, 0)], n)), 0.02, 0.3)
    return reverb(soft_clip(out, 1.5), room=0.75, damp=0.4, wet=0.18, size=1.0, tail=0.0)


def cannon(rng):
    dur = 2.2
    out = zeros(n_of(dur))
    mix(out, thump(rng, 75, 32, 0.12, dur=1.2), 0.0, 1.6)
    n = n_of(0.8)
    blast = lp(mul(brown(n, rng), env_exp(n, 0.09, 0.001)), curve([(0, 1800), (0.3, 300)], n, exp=True))
    mix(out, blast, 0.0, 2.5)
    mix(out, hp(noise_burst(rng, 0.02, 0.004), 1200), 0.0, 0.8)
    out = soft_clip(out, 2.5)
    out = echoes(out, [(0.32, 0.3, 700), (0.7, 0.15, 500)])
    return fade(reverb(out, room=0.88, damp=0.45, wet=0.3, size=1.4, tail=0.0)[:n_of(dur)], 0.0, 0.6)


def head_shot(rng):
    out = zeros(n_of(1.0))
    # thwack: meaty slap with a hard edge
    mix(out, thump(rng, 190, 85, 0.03), 0.0, 1.0)
    mix(out, lp(noise_burst(rng, 0.08, 0.014, "pink"), 2600), 0.0, 1.5)
    mix(out, hp(noise_burst(rng, 0.006, 0.0012), 3000), 0.0, 0.7)
    # ding: a bright bell right after
    f = hz("E6")
    bell = modes([(f, 1.0, 0.5), (f * 2.0, 0.35, 0.3), (f * 2.76, 0.25, 0.2), (f * 4.07, 0.12, 0.12)],
                 0.9, rng)
    mix(out, bell, 0.07, 0.55)
    return reverb(out, room=0.6, damp=0.3, wet=0.12, size=0.6, tail=0.1)


def coin(rng, f=None, gain=1.0):
    f = f or 2600 + 1600 * rng.random()
    parts = [(f, 1.0, 0.18), (f * 1.52, 0.6, 0.13), (f * 2.24, 0.4, 0.09), (f * 2.91, 0.25, 0.06)]
    c = modes(parts, 0.3, rng)
    t = hp(noise_burst(rng, 0.004, 0.0008), 3000)
    mix(c, t, 0.0, 0.4)
    return [v * gain for v in c]


def coins(rng, count=14, spread=0.6, dur=1.0):
    out = zeros(n_of(dur))
    for _ in range(count):
        t = spread * rng.random() ** 1.6
        mix(out, coin(rng, gain=0.4 + 0.6 * rng.random()), t, 1.0 - 0.5 * t / spread)
    return out


def kill_coins(rng):
    out = zeros(n_of(1.2))
    mix(out, thump(rng, 160, 70, 0.035), 0.0, 0.9)
    mix(out, lp(noise_burst(rng, 0.06, 0.012, "pink"), 2000), 0.0, 0.8)
    mix(out, coins(rng, 18, 0.7, 1.1), 0.05, 0.6)
    return reverb(out, room=0.5, damp=0.3, wet=0.1, size=0.5, tail=0.1)


def thunder(rng):
    dur = 3.0
    n = n_of(dur)
    out = zeros(n)
    # the near strike: a tearing crack
    mix(out, hp(noise_burst(rng, 0.3, 0.06), 800), 0.0, 0.6)
    crack = bp(mul(white(n_of(0.25), rng), env_exp(n_of(0.25), 0.05)), 1500, 0.7)
    mix(out, crack, 0.01, 0.8)
    # rolling: low noise swelling in a few irregular rumbles as the sound comes from farther off
    rum = lp(lp(brown(n, rng), 320), 320)
    rolls = zeros(n)
    t = 0.0
    while t < dur - 0.3:
        length = 0.4 + 0.6 * rng.random()
        g = (0.5 + 0.5 * rng.random()) * (1.0 - t / dur)
        env = env_adsr(n_of(length), length * 0.25, length * 0.3, 0.6, length * 0.4)
        mix(rolls, env, t, g)
        t += 0.25 + 0.45 * rng.random()
    rolls = rolls[:n]
    mix(out, [r * e for r, e in zip(rum, rolls)], 0.05, 6.0)
    out = soft_clip(out, 1.5)
    return fade(reverb(out, room=0.9, damp=0.6, wet=0.3, size=1.5, tail=0.0)[:n], 0.0, 1.0)


def ammo_box(rng):
    """Hitting a steel ammunition can: hollow clank, then the rounds inside rattle."""
    out = zeros(n_of(0.8))
    mix(out, _hit_transient(rng, 0.01, 0.002, 1200), 0.0, 0.9)
    mix(out, _struck(rng, 360, (1.0, 1.73, 2.62, 3.55, 4.9), (0.22, 0.16, 0.12, 0.08, 0.05), dur=0.7), 0.0, 0.9)
    mix(out, bp(noise_burst(rng, 0.12, 0.03), 500, 2.0), 0.0, 1.0)
    mix(out, rattle(rng, 0.35, 10, 2200, 0.6), 0.03, 0.7)
    return out


def bat(rng):
    dur = 1.2
    out = zeros(n_of(dur))
    # wing flaps: soft low-passed puffs about twelve times a second
    t = 0.0
    while t < dur - 0.1:
        flap = lp(noise_burst(rng, 0.06, 0.015, "pink"), 900)
        mix(out, flap, t, 0.9 + 0.3 * rng.random())
        t += 0.075 + 0.02 * rng.random()
    # squeaks: fast falling chirps with a harmonic
    for t in (0.05, 0.3, 0.42, 0.75, 0.95):
        d = 0.035 + 0.03 * rng.random()
        n = n_of(d)
        f0 = 5200 + 1500 * rng.random()
        fr = curve([(0, f0), (d, f0 * 0.55)], n, exp=True)
        e = curve([(0, 0), (d * 0.2, 1), (d, 0)], n)
        s = [a * b for a, b in zip(osc(fr, n), e)]
        mix(out, s, t, 0.5)
        mix(out, [a * b for a, b in zip(osc([f * 0.5 for f in fr], n), e)], t, 0.25)
    return out


# ---------------------------------------------------------------- interface

def _tone(f, dur, shape="sine", a=0.005, d=0.1, s=0.6, r=0.1, gain=1.0, bright=None):
    n = n_of(dur)
    x = osc(f, n, shape)
    if bright:
        x = lp(x, bright)
    return [v * e * gain for v, e in zip(x, env_adsr(n, a, d, s, r))]


def _brass(rng, f, dur, gain=1.0):
    """Synth brass: detuned saws through a filter that opens on the attack."""
    n = n_of(dur)
    x = supersaw(f, n, rng, 3, 0.006)
    cut = curve([(0, f * 1.5), (0.05, f * 7), (dur, f * 3)], n, exp=True)
    x = lp(x, cut, 0.9)
    return [v * e * gain for v, e in zip(x, env_adsr(n, 0.02, 0.1, 0.75, 0.12))]


def _bell(rng, f, dur=0.8, gain=1.0):
    return [v * gain for v in modes([(f, 1.0, dur * 0.5), (f * 2.0, 0.4, dur * 0.3),
                                      (f * 3.0, 0.15, dur * 0.2), (f * 4.2, 0.1, dur * 0.12)], dur, rng)]


def switch(rng):
    n = n_of(0.3)
    x = bp(pink(n, rng), curve([(0, 700), (0.12, 3500), (0.3, 1500)], n, exp=True), 1.5)
    return mul(x, curve([(0, 0), (0.1, 1), (0.3, 0)], n))


def victory(rng):
    out = zeros(n_of(2.0))
    seq = [("G4", 0.0, 0.13), ("G4", 0.14, 0.13), ("G4", 0.28, 0.13), ("C5", 0.42, 0.36),
           ("G4", 0.8, 0.16), ("C5", 0.98, 0.9)]
    for note, t, d in seq:
        mix(out, _brass(rng, hz(note), d), t, 0.5)
        mix(out, _brass(rng, hz(note) * 0.5, d), t, 0.25)
    for note in ("C4", "E4", "G4", "C5", "E5"):  # the final chord
        mix(out, _brass(rng, hz(note), 0.9), 0.98, 0.2)
    mix(out, lp(noise_burst(rng, 0.6, 0.2), 6000), 0.98, 0.15)  # cymbal-ish splash
    return reverb(out, room=0.72, damp=0.35, wet=0.2, size=0.9, tail=0.0)


def failure(rng):
    out = zeros(n_of(2.0))
    seq = [("G4", 0.0, 0.3), ("Eb4", 0.32, 0.3), ("C4", 0.64, 0.3), ("G3", 0.96, 0.8)]
    for note, t, d in seq:
        n = n_of(d)
        f = hz(note)
        sag = 0.04 if note == "G3" else 0.0  # the last note droops as it fades
        vib = [f * (1 - sag * i / n) * (1 + 0.012 * math.sin(TAU * 5.5 * i / SR) * min(1, i / (0.15 * SR)))
               for i in range(n)]
        x = lp(osc(vib, n, "square"), f * 4)
        mix(out, [v * e for v, e in zip(x, env_adsr(n, 0.02, 0.1, 0.7, 0.2))], t, 0.5)
        mix(out, _tone(f / 2, d, "tri", 0.02, 0.1, 0.7, 0.2), t, 0.35)
    return reverb(out, room=0.7, damp=0.4, wet=0.18, size=0.8, tail=0.0)


def trophy(rng):
    out = zeros(n_of(1.6))
    notes = ("C5", "E5", "G5", "C6", "E6", "G6")
    for i, note in enumerate(notes):
        mix(out, _bell(rng, hz(note), 0.9), i * 0.07, 0.5)
        n = n_of(0.4)
        mix(out, fm(hz(note), 2.0, curve([(0, 2.5), (0.4, 0.2)], n), n, env_exp(n, 0.12)), i * 0.07, 0.25)
    for note in ("C6", "E6", "G6"):
        mix(out, _bell(rng, hz(note), 1.1), 0.45, 0.3)
    for _ in range(20):  # sparkle
        t = 0.3 + 0.9 * rng.random()
        mix(out, _bell(rng, 4000 + 4000 * rng.random(), 0.15), t, 0.08)
    return reverb(out, room=0.8, damp=0.2, wet=0.25, size=0.8, tail=0.2)


def money(rng):
    out = zeros(n_of(0.8))
    for i, t in enumerate((0.0, 0.06, 0.13, 0.17, 0.24)):
        mix(out, coin(rng, 2800 + 350 * i + 200 * rng.random()), t, 0.6)
    mix(out, coins(rng, 6, 0.3, 0.6), 0.1, 0.3)
    return out


def button_click(rng):
    out = zeros(n_of(0.12))
    n = n_of(0.03)
    mix(out, mul(osc(curve([(0, 1900), (0.02, 1300)], n, exp=True), n), env_exp(n, 0.006)), 0.0, 0.8)
    mix(out, hp(noise_burst(rng, 0.004, 0.0008), 3000), 0.0, 0.4)
    return out


def star(rng):
    out = zeros(n_of(1.3))
    f = hz("A6")
    mix(out, _bell(rng, f, 1.0), 0.0, 0.6)
    mix(out, _bell(rng, f * 1.5, 0.8), 0.05, 0.3)
    n = n_of(0.6)
    mix(out, fm(f, 3.5, curve([(0, 3.0), (0.6, 0.1)], n), n, env_exp(n, 0.15)), 0.0, 0.2)
    for _ in range(16):  # glitter falling off the star
        t = 0.05 + 0.8 * rng.random()
        mix(out, _bell(rng, 3500 + 5000 * rng.random(), 0.12), t, 0.12 * (1 - t))
    return reverb(out, room=0.75, damp=0.2, wet=0.22, size=0.7, tail=0.1)


def get_bullet(rng):
    out = zeros(n_of(0.7))
    mix(out, slide(rng, 0.05, 1400, 2200, 0.6), 0.0, 0.4)
    mix(out, clack(rng, 1700, 450), 0.05, 0.8)
    mix(out, _bell(rng, hz("E6"), 0.4), 0.12, 0.35)
    mix(out, _bell(rng, hz("B6"), 0.5), 0.2, 0.35)
    return out


def rotate_prize(rng):
    """A prize wheel's pawl ticking over pegs, slowing to a stop."""
    out = zeros(n_of(1.8))
    t = 0.0
    gap = 0.045
    while t < 1.6:
        c = click(rng, 2100 + 200 * rng.random(), 0.008, 0.8)
        mix(out, c, t, 0.7)
        mix(out, thump(rng, 700, 500, 0.006), t, 0.3)
        t += gap
        gap *= 1.07
    return out


def rank(rng):
    out = zeros(n_of(0.9))
    for i, note in enumerate(("C5", "E5", "G5", "C6", "E6")):
        d = 0.09 if i < 4 else 0.35
        mix(out, _tone(hz(note), d, "square", 0.003, 0.03, 0.5, 0.04, bright=hz(note) * 5), i * 0.09, 0.35)
        mix(out, _tone(hz(note) * 2, d, "sine", 0.003, 0.03, 0.4, 0.04), i * 0.09, 0.2)
    return reverb(out, room=0.6, damp=0.3, wet=0.12, size=0.6, tail=0.15)


def buy(rng):
    """Cash register: keys, the drawer sliding out, the bell, a spill of coins."""
    out = zeros(n_of(1.1))
    mix(out, clack(rng, 1300, 380), 0.0, 0.6)
    mix(out, clack(rng, 1500, 420), 0.08, 0.5)
    mix(out, slide(rng, 0.14, 700, 450, 0.8, q=1.2), 0.15, 0.7)
    mix(out, clack(rng, 900, 250, tau=0.03), 0.29, 0.8)
    f = 2093.0
    ding = modes([(f, 1.0, 0.6), (f * 2.4, 0.4, 0.35), (f * 3.9, 0.2, 0.2), (f * 5.3, 0.1, 0.1)], 0.8, rng)
    mix(out, ding, 0.3, 0.6)
    mix(out, coins(rng, 5, 0.25, 0.5), 0.33, 0.35)
    return out


def death(rng):
    dur = 2.2
    out = zeros(n_of(dur))
    mix(out, thump(rng, 70, 30, 0.3, dur=1.8), 0.0, 1.5)
    n = n_of(1.0)
    mix(out, lp(mul(brown(n, rng), env_exp(n, 0.25, 0.002)), 600), 0.0, 2.0)
    # a dark, dissonant low brass stab hanging over the hit
    for note in ("C2", "C3", "Db3", "G3"):
        n = n_of(1.9)
        x = lp(supersaw(hz(note), n, rng, 3, 0.01), curve([(0, 1800), (1.9, 250)], n, exp=True))
        mix(out, [v * e for v, e in zip(x, env_adsr(n, 0.01, 0.3, 0.5, 1.2))], 0.0, 0.3)
    out = soft_clip(out, 1.6)
    return fade(reverb(out, room=0.85, damp=0.4, wet=0.3, size=1.2, tail=0.0), 0.0, 0.5)


def danger(rng):
    out = zeros(n_of(1.35))
    for i in range(3):
        t = i * 0.42
        for j, f in enumerate((988.0, 740.0)):
            mix(out, _tone(f, 0.18, "square", 0.004, 0.02, 0.8, 0.03, bright=4500), t + j * 0.2, 0.4)
    return out


def glass_broken(rng):
    """The player's view cracking: a heavy crack, a snapping web of fractures, then falling glass."""
    out = zeros(n_of(1.6))
    for i in range(6):
        t = 0.015 * i + 0.01 * rng.random()
        mix(out, hp(noise_burst(rng, 0.03, 0.005), 1500 + 800 * i), t, 0.9 - 0.1 * i)
    mix(out, glass_shatter(rng, 1.5, 60, 1.3, True), 0.07, 0.9)
    return out


EFFECTS = {
    "水果破碎": fruit_splat,
    "盒子破碎": box_break,
    "玻璃破碎": glass_shatter,
    "击中铁质物体": iron_hit,
    "击中木制物体": lambda rng: wood_knock(rng, 230, 0.07, 0.4, hollow=1.2),
    "击中木板": lambda rng: wood_knock(rng, 300, 0.045, 0.3),
    "击中金属片": metal_sheet,
    "击中水泥": concrete,
    "木头击中": lambda rng: wood_knock(rng, 150, 0.05, 0.35, splinter=8),
    "子弹击中杆子": pole_clang,
    "子弹击中铁板": iron_plate,
    "GlassBroken": glass_broken,
    "蝙蝠": bat,
    "爆炸": explosion,
    "RPG发射": rocket_launch,
    "开炮": cannon,
    "爆头": head_shot,
    "打死爆金币": kill_coins,
    "打雷": thunder,
    "打中子弹箱子": ammo_box,
    "切换": switch,
    "胜利": victory,
    "失败": failure,
    "奖杯获得": trophy,
    "获得钱": money,
    "按钮点击": button_click,
    "星星达成": star,
    "GetBullet": get_bullet,
    "RotatePrize": rotate_prize,
    "名次": rank,
    "购买": buy,
    "死亡": death,
    "危险": danger,
}
