"""The three music loops: menu, battle and bonus level.

Each is written into a buffer exactly one loop long; a note that rings past the end wraps to
the start, and the reverb runs over two passes of the loop, so the files loop without a seam.
"""
import math

from dsp import (SR, TAU, bp, curve, env_adsr, env_exp, fm, hp, hz, lp, mix_wrap, mul, n_of, normalize, osc,
                 pluck, reverb_loop, soft_clip, supersaw, white, zeros)


class Loop:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beats = bars * beats_per_bar
        self.spb = 60.0 / bpm
        self.n = int(round(self.beats * self.spb * SR))
        self.bus = {}

    def sec(self, beats):
        return beats * self.spb

    def put(self, bus, beat, sig, gain=1.0):
        b = self.bus.setdefault(bus, zeros(self.n))
        mix_wrap(b, sig, int(round(beat * self.n / self.beats)), gain)

    def get(self, bus):
        return self.bus.get(bus, zeros(self.n))


# ---------------------------------------------------------------- drums

def kick(rng, f0=150.0, f1=45.0, tau=0.12):
    n = n_of(tau * 5)
    fr = curve([(0, f0), (0.06, f1)], n, exp=True)
    body = mul(osc(fr, n), env_exp(n, tau, 0.001))
    click = mul(hp(white(n_of(0.004), rng), 2000), env_exp(n_of(0.004), 0.001))
    for i, v in enumerate(click):
        body[i] += 0.3 * v
    return body


def snare(rng, tone=190.0, tau=0.07, bright=2200.0):
    n = n_of(tau * 5)
    nz = bp(white(n, rng), bright, 0.8)
    body = mul(osc(curve([(0, tone * 1.4), (0.02, tone)], n, exp=True), n), env_exp(n, tau * 0.6))
    return [a * e * 1.6 + b * 0.6 for a, e, b in zip(nz, env_exp(n, tau), body)]


def hat(rng, tau=0.018, f=7000.0):
    n = n_of(tau * 5)
    return mul(hp(white(n, rng), f), env_exp(n, tau))


def shaker(rng, dur=0.07):
    n = n_of(dur)
    return mul(hp(white(n, rng), 5500), curve([(0, 0), (dur * 0.4, 1), (dur, 0)], n))


def clap(rng):
    n = n_of(0.2)
    out = zeros(n)
    for k, t in enumerate((0.0, 0.011, 0.022)):
        b = mul(bp(white(n_of(0.1), rng), 1300, 1.2), env_exp(n_of(0.1), 0.008 if k < 2 else 0.04))
        i0 = n_of(t)
        for i, v in enumerate(b):
            if i0 + i < n:
                out[i0 + i] += v
    return out


def tom(rng, f=110.0):
    n = n_of(0.4)
    fr = curve([(0, f * 1.5), (0.1, f)], n, exp=True)
    return [v * e for v, e in zip(osc(fr, n), env_exp(n, 0.1))]


# ---------------------------------------------------------------- pitched

def bass(rng, f, dur, cutoff=5.0, shape="saw", sub=0.6, decay=0.25):
    n = n_of(dur)
    x = osc(f, n, shape)
    s = osc(f, n, "sine")
    cut = curve([(0, f * cutoff * 2), (decay, f * cutoff * 0.6)], n, exp=True)
    x = lp(x, cut, 1.1)
    env = env_adsr(n, 0.004, decay, 0.6, 0.03)
    return [(a + sub * b) * e for a, b, e in zip(x, s, env)]


def pad(rng, notes, dur, cutoff=1400.0, attack=0.6, release=0.8):
    n = n_of(dur)
    out = zeros(n)
    for note in notes:
        x = supersaw(hz(note), n, rng, 3, 0.008)
        for i, v in enumerate(x):
            out[i] += v
    out = lp(lp(out, cutoff), cutoff * 1.3)
    env = env_adsr(n, attack, 0.3, 0.8, release)
    g = 1.0 / len(notes)
    return [v * e * g for v, e in zip(out, env)]


def epiano(rng, f, dur):
    """FM electric piano: the modulation dies faster than the tone, so it mellows."""
    n = n_of(dur + 0.6)
    idx = curve([(0, 1.8), (0.4, 0.35), (dur + 0.6, 0.1)], n, exp=True)
    tone = fm(f, 1.0, idx, n)
    bell = fm(f * 2, 7.0, curve([(0, 0.8), (0.1, 0.0001)], n, exp=True), n)
    env = env_adsr(n, 0.003, 0.8, 0.35, 0.5, hold=dur)
    return [(a + 0.12 * b) * e for a, b, e in zip(tone, bell, env)]


def lead(rng, f, dur, shape="square", vib=0.006, cutoff=6.0, attack=0.01):
    n = n_of(dur)
    fr = [f * (1.0 + vib * math.sin(TAU * 5.5 * i / SR) * min(1.0, i / (0.2 * SR))) for i in range(n)]
    x = lp(osc(fr, n, shape), f * cutoff)
    return [v * e for v, e in zip(x, env_adsr(n, attack, 0.08, 0.75, min(0.06, dur * 0.3)))]


def strings_stab(rng, f, dur):
    n = n_of(dur)
    x = supersaw(f, n, rng, 3, 0.01)
    x = lp(x, curve([(0, f * 8), (dur, f * 3)], n, exp=True))
    return [v * e for v, e in zip(x, env_adsr(n, 0.005, dur * 0.5, 0.4, dur * 0.4))]


def _melody(loop, bus, bars, inst, gain, start_bar=0):
    beat = start_bar * 4
    for bar in bars:
        for note, length in bar:
            if note:
                loop.put(bus, beat, inst(hz(note), loop.sec(length) * 0.95), gain)
            beat += length


def _mixdown(loop, dry, wet, verb):
    n = loop.n
    send = zeros(n)
    for name, g in wet.items():
        for i, v in enumerate(loop.get(name)):
            send[i] += v * g
    out = reverb_loop(send, **verb)
    for name, g in dry.items():
        for i, v in enumerate(loop.get(name)):
            out[i] += v * g
    # gentle glue on the peaks only: bring the mix to full scale first, then round it off
    return soft_clip(normalize(out, 0.0), 1.2)


# ---------------------------------------------------------------- menu: calm, F major

def menu(rng):
    loop = Loop(92, 8)
    chords = [
        (("F3", "A3", "C4", "E4"), "F2"), (("E3", "A3", "C4", "G4"), "A2"),
        (("D3", "F3", "Bb3", "A4"), "Bb2"), (("E3", "G3", "C4", "G4"), "C3"),
        (("D3", "F3", "A3", "C4"), "D3"), (("E3", "G3", "A3", "C4"), "A2"),
        (("D3", "F3", "G3", "Bb3"), "G2"), (("E3", "G3", "Bb3", "C4"), "C3"),
    ]
    for bar, (notes, root) in enumerate(chords):
        b0 = bar * 4
        loop.put("pad", b0, pad(rng, notes, loop.sec(4) + 0.4, 1200, 0.7, 0.9), 0.5)
        r = hz(root)
        loop.put("bass", b0, bass(rng, r, loop.sec(1.5), 3.0, "tri", 0.8, 0.5), 0.55)
        loop.put("bass", b0 + 1.5, bass(rng, r * 1.5, loop.sec(1.0), 3.0, "tri", 0.8, 0.4), 0.4)
        loop.put("bass", b0 + 2.5, bass(rng, r, loop.sec(1.5), 3.0, "tri", 0.8, 0.5), 0.45)
        # plucked arpeggio in eighths, up then down through the chord
        tones = [hz(x) * 2 for x in notes] + [hz(notes[0]) * 4]
        order = (0, 1, 2, 3, 4, 3, 2, 1)
        for k, j in enumerate(order):
            loop.put("pluck", b0 + k * 0.5, pluck(tones[j], 1.2, rng, 0.993, 0.35), 0.3 + 0.05 * (k % 2 == 0))
        # soft rhythm: kick, side stick, shaker
        loop.put("drums", b0, kick(rng, 110, 45, 0.1), 0.5)
        loop.put("drums", b0 + 2.5, kick(rng, 110, 45, 0.1), 0.35)
        for k in (1, 3):
            loop.put("drums", b0 + k, snare(rng, 400, 0.025, 3000), 0.15)
        for k in range(8):
            loop.put("drums", b0 + k * 0.5, shaker(rng), 0.08 if k % 2 else 0.05)
    tune = [
        [("C5", 1), ("A4", 0.5), ("C5", 0.5), ("F5", 1.5), ("E5", 0.5)],
        [("E5", 1.5), ("D5", 0.5), ("C5", 2)],
        [("D5", 1), ("C5", 0.5), ("D5", 0.5), ("F5", 1.5), ("D5", 0.5)],
        [("E5", 1.5), ("D5", 0.5), ("C5", 2)],
        [("A4", 1), ("C5", 0.5), ("D5", 0.5), ("F5", 1.5), ("E5", 0.5)],
        [("E5", 1), ("C5", 1), ("A4", 2)],
        [("Bb4", 1), ("D5", 0.5), ("F5", 1), ("D5", 0.5), ("Bb4", 1)],
        [("C5", 1.5), ("E5", 0.5), ("G5", 1), ("E5", 1)],
    ]
    _melody(loop, "keys", tune, lambda f, d: epiano(rng, f, d), 0.4)
    return _mixdown(loop,
                    dry={"pad": 0.7, "bass": 1.0, "pluck": 0.7, "keys": 0.8, "drums": 1.0},
                    wet={"pad": 0.5, "pluck": 0.6, "keys": 0.7, "drums": 0.2},
                    verb=dict(room=0.86, damp=0.35, wet=0.5, size=1.2))


# ---------------------------------------------------------------- battle: driving, D minor

def battle(rng):
    loop = Loop(116, 8)
    prog = [("D2", ("D4", "F4", "A4")), ("D2", ("D4", "F4", "A4")), ("Bb1", ("D4", "F4", "Bb4")),
            ("C2", ("E4", "G4", "C5")), ("D2", ("D4", "F4", "A4")), ("D2", ("D4", "F4", "A4")),
            ("Bb1", ("D4", "F4", "Bb4")), ("A1", ("C#4", "E4", "A4"))]
    octave = (0, 0, 12, 0, 0, 12, 0, 7, 0, 0, 12, 0, 0, 12, 7, 12)
    for bar, (root, triad) in enumerate(prog):
        b0 = bar * 4
        r = hz(root)
        for k, step in enumerate(octave):  # sixteenth-note ostinato bass
            f = r * 2 ** (step / 12.0)
            loop.put("bass", b0 + k * 0.25, bass(rng, f, loop.sec(0.24), 6.0, "saw", 0.5, 0.08),
                     0.55 if k % 4 == 0 else 0.4)
        for k in range(8):  # staccato strings on the off-eighths
            f = hz(triad[(k + bar) % 3])
            loop.put("str", b0 + k * 0.5, strings_stab(rng, f, loop.sec(0.3)), 0.35 if k % 2 else 0.22)
        # drums: kick on the beat, snare on 2 and 4, sixteenth hats with accents
        for k in range(4):
            loop.put("drums", b0 + k, kick(rng, 140, 48, 0.09), 0.8)
        loop.put("drums", b0 + 2.75, kick(rng, 140, 48, 0.07), 0.45)
        for k in (1, 3):
            loop.put("drums", b0 + k, snare(rng, 200, 0.07, 2200), 0.6)
        for k in range(16):
            loop.put("drums", b0 + k * 0.25, hat(rng, 0.016 if k % 2 else 0.03), 0.16 if k % 4 == 2 else 0.09)
        loop.put("pad", b0, pad(rng, [t.replace("4", "3").replace("5", "4") for t in triad],
                                loop.sec(4) + 0.3, 900, 0.3, 0.4), 0.35)
    for k, f in enumerate((196.0, 165.0, 131.0, 110.0)):  # tom fill into the loop start
        loop.put("drums", 31 + k * 0.25, tom(rng, f), 0.5)
    tune = [
        [("D5", 1.5), ("A4", 0.5), ("D5", 0.5), ("E5", 0.5), ("F5", 1)],
        [("E5", 1.5), ("D5", 0.5), ("C5", 1), ("A4", 1)],
        [("Bb4", 1.5), ("D5", 0.5), ("F5", 1), ("D5", 1)],
        [("C5", 1.5), ("E5", 0.5), ("G5", 1), ("E5", 1)],
        [("F5", 1.5), ("E5", 0.5), ("D5", 0.5), ("E5", 0.5), ("F5", 1)],
        [("A5", 2), ("G5", 1), ("F5", 1)],
        [("F5", 1.5), ("D5", 0.5), ("Bb4", 1), ("D5", 1)],
        [("C#5", 1.5), ("E5", 0.5), ("A5", 1), ("G5", 0.5), ("E5", 0.5)],
    ]
    _melody(loop, "lead", tune, lambda f, d: lead(rng, f, d, "saw", 0.008, 4.0, 0.02), 0.28)
    return _mixdown(loop,
                    dry={"bass": 1.0, "str": 0.8, "drums": 1.0, "pad": 0.6, "lead": 0.8},
                    wet={"str": 0.4, "lead": 0.6, "pad": 0.4, "drums": 0.15},
                    verb=dict(room=0.78, damp=0.4, wet=0.4, size=1.0))


# ---------------------------------------------------------------- bonus: bouncy, G major

def bonus(rng):
    loop = Loop(120, 8)
    prog = [("G2", ("G3", "B3", "D4")), ("D2", ("F#3", "A3", "D4")), ("E2", ("G3", "B3", "E4")),
            ("C2", ("G3", "C4", "E4")), ("G2", ("G3", "B3", "D4")), ("D2", ("F#3", "A3", "D4")),
            ("C2", ("G3", "C4", "E4")), ("D2", ("F#3", "A3", "D4"))]
    for bar, (root, triad) in enumerate(prog):
        b0 = bar * 4
        r = hz(root)
        for k in range(8):  # octave-bouncing bass
            f = r * (2.0 if k % 2 else 1.0)
            loop.put("bass", b0 + k * 0.5, bass(rng, f, loop.sec(0.45), 4.0, "square", 0.6, 0.12), 0.4)
        for k in range(4):  # off-beat chord stabs
            for note in triad:
                loop.put("chords", b0 + k + 0.5,
                         lead(rng, hz(note) * 2, loop.sec(0.22), "pulse", 0.0, 5.0, 0.003), 0.12)
        for k in range(4):
            loop.put("drums", b0 + k, kick(rng, 160, 50, 0.08), 0.75)
            loop.put("drums", b0 + k + 0.5, hat(rng, 0.03), 0.18)
        for k in (1, 3):
            loop.put("drums", b0 + k, clap(rng), 0.5)
    tune = [
        [("D5", .5), ("B4", .5), ("G4", .5), ("B4", .5), ("D5", 1), ("G5", 1)],
        [("F#5", .5), ("E5", .5), ("D5", .5), ("A4", .5), ("D5", 1.5), (None, .5)],
        [("E5", .5), ("G5", .5), ("B5", .5), ("G5", .5), ("E5", 1), ("B4", 1)],
        [("C5", .5), ("E5", .5), ("G5", 1), ("E5", .5), ("D5", .5), ("C5", 1)],
        [("B4", .5), ("D5", .5), ("G5", 1), ("B5", .5), ("A5", .5), ("G5", 1)],
        [("A5", .5), ("F#5", .5), ("D5", 1), ("F#5", .5), ("E5", .5), ("D5", 1)],
        [("E5", .5), ("G5", .5), ("C6", .5), ("B5", .5), ("A5", .5), ("G5", .5), ("E5", 1)],
        [("F#5", 1), ("A5", .5), ("F#5", .5), ("D5", 1), ("A4", 1)],
    ]
    _melody(loop, "lead", tune, lambda f, d: lead(rng, f, d, "square", 0.007, 5.0), 0.3)
    _melody(loop, "bell", tune, lambda f, d: epiano(rng, f * 2, min(d, 0.2)), 0.1)
    return _mixdown(loop,
                    dry={"bass": 1.0, "chords": 1.0, "drums": 1.0, "lead": 0.8, "bell": 0.7},
                    wet={"chords": 0.3, "lead": 0.4, "bell": 0.5},
                    verb=dict(room=0.7, damp=0.35, wet=0.35, size=0.8))


TRACKS = {"主界面BGM": menu, "bgm": battle, "奖励关音乐": bonus}
