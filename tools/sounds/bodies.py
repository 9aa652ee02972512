"""The animals' body sounds: footfalls by foot kind, bullets striking fur or hide, falls at
death by cry class, strikes, and the birds' wing beats and hits. Built from short noise bursts
through filters (soil, grass, feathers), decaying sines (the body's thump) and the throat
model of the cries for the groans and snarls."""
from creatures import voice
from dsp import (SR, bp, brown, curve, env_exp, hp, lp, mix, mul, n_of, osc, reverb, white, zeros)


def _thump(rng, dur, f0, f1, tau, attack=0.002):
    """A body landing: a sine falling from f0 to f1 with an exponential decay."""
    n = n_of(dur)
    return mul(osc(curve([(0, f0), (dur, f1)], n, exp=True), n), env_exp(n, tau, attack))


def _burst(rng, dur, lo, hi, tau, attack=0.001, q=0.9):
    """Filtered noise with its centre sliding from hi to lo: scuffs, slaps, feathers."""
    n = n_of(dur)
    return mul(bp(white(n, rng), curve([(0, hi), (dur, lo)], n, exp=True), q), env_exp(n, tau, attack))


def _crunch(rng, dur, f, grains, gain=1.0):
    """Soil or dry grass giving under a foot: a run of tiny clicks."""
    out = zeros(n_of(dur))
    for _ in range(grains):
        g = _burst(rng, 0.012, f * 0.7, f * 1.3, 0.003, q=1.5)
        mix(out, g, rng.random() * dur * 0.7, gain * (0.4 + 0.6 * rng.random()))
    return out


# ---------------------------------------------------------------- footfalls

def paw_small(rng):
    """A rabbit's or fox's light pad on grass."""
    out = _burst(rng, 0.08, 300, 900, 0.015, attack=0.003)
    mix(out, _thump(rng, 0.06, 180, 110, 0.012), 0.0, 0.6)
    mix(out, _crunch(rng, 0.07, 3500, 5, 0.35), 0.005)
    return out


def hoof_light(rng):
    """A deer's or goat's hoof: a dry click with a little thud and grit."""
    out = _burst(rng, 0.05, 1800, 3200, 0.006, q=1.4)
    mix(out, _thump(rng, 0.09, 220, 120, 0.02), 0.0, 0.8)
    mix(out, _crunch(rng, 0.08, 2600, 6, 0.4), 0.006)
    return out


def hoof_heavy(rng):
    """A bison's or moose's hoof: a deep knock into the ground and a scatter of soil."""
    out = _thump(rng, 0.18, 120, 60, 0.045)
    mix(out, _burst(rng, 0.06, 900, 1800, 0.01, q=1.2), 0.0, 0.6)
    mix(out, lp(_crunch(rng, 0.14, 1800, 9, 0.5), 3000), 0.01)
    return out


def pad_big(rng):
    """A big cat's, bear's or wolf's pad: a soft, heavy press with a brush of fur and grass."""
    out = _thump(rng, 0.16, 95, 55, 0.04, attack=0.006)
    n = n_of(0.14)
    brush = mul(lp(brown(n, rng), 700), curve([(0, 0), (0.02, 1), (0.05, 0.5), (0.14, 0)], n))
    mix(out, brush, 0.0, 0.9)
    mix(out, hp(_crunch(rng, 0.1, 2500, 4, 0.25), 1200), 0.015)
    return out


def elephant_thud(rng):
    """The elephant's foot: a slow low thud the ground carries, dust settling after it."""
    out = _thump(rng, 0.55, 60, 32, 0.13, attack=0.012)
    n = n_of(0.4)
    mix(out, mul(lp(brown(n, rng), 260), env_exp(n, 0.09, 0.01)), 0.0, 0.9)
    mix(out, lp(_crunch(rng, 0.3, 1400, 10, 0.3), 2500), 0.03)
    return reverb(out, 0.6, 0.6, 0.12, 0.9, 0.2)


# ---------------------------------------------------------------- bullet hits

def hit_fur(rng):
    """A bullet into fur and flesh: a sharp slap, a wet thwack, the body's short knock."""
    out = _burst(rng, 0.02, 4000, 7000, 0.002, q=0.8)
    mix(out, _burst(rng, 0.12, 350, 900, 0.03, attack=0.001, q=0.8), 0.002, 1.0)
    mix(out, _thump(rng, 0.15, 160, 80, 0.035), 0.002, 0.8)
    return out


def hit_hide(rng):
    """A bullet into a thick hide: a harder crack, a deep thump, a drum-like body."""
    out = _burst(rng, 0.025, 2500, 5000, 0.003, q=1.0)
    mix(out, _burst(rng, 0.16, 250, 600, 0.04, q=0.9), 0.002, 0.9)
    mix(out, _thump(rng, 0.3, 110, 55, 0.07), 0.002, 1.0)
    return out


# ---------------------------------------------------------------- deaths, one per cry class

def _collapse(rng, f0, f1, tau, grit):
    out = _thump(rng, tau * 5, f0, f1, tau, attack=0.004)
    mix(out, lp(_crunch(rng, tau * 4, grit, 12, 0.45), 3500), 0.01)
    return out


def death_small(rng):
    """A small animal: a thin squeal falling away, then a light flop."""
    d = 0.4
    out = voice(rng, d, [(0, 1900), (0.08, 2100), (d, 750)],
                [([(0, 2600), (d, 1600)], 3.0, 1.0), ([(0, 4600)], 4.0, 0.3)],
                [(0, 0), (0.02, 1), (0.25, 0.5), (d, 0)], jitter=0.03, breath=0.15)
    mix(out, _collapse(rng, 200, 110, 0.03, 2800), 0.42, 0.9)
    return out


def death_hoofed(rng):
    """A deer, goat or moose: a broken, sinking groan and the body going down."""
    d = 0.75
    out = voice(rng, d, [(0, 300), (0.1, 320), (d, 140)],
                [([(0, 700), (d, 450)], 4.0, 1.0), ([(0, 1800), (d, 1300)], 5.0, 0.5)],
                [(0, 0), (0.05, 1), (0.5, 0.6), (d, 0)], jitter=0.04, rough=(20.0, 0.5),
                breath=0.3, drive=1.6)
    mix(out, _collapse(rng, 110, 55, 0.06, 2000), 0.62, 1.0)
    mix(out, _collapse(rng, 90, 50, 0.05, 1800), 0.8, 0.6)
    return reverb(out, 0.6, 0.5, 0.1, 0.7, 0.2)


def death_beast(rng):
    """A predator or a boar: a rough groan running down to a rattle, a heavy collapse."""
    d = 1.0
    out = voice(rng, d, [(0, 120), (0.15, 130), (d, 55)],
                [([(0, 420), (d, 280)], 2.5, 1.0), ([(0, 950), (d, 700)], 3.0, 0.5),
                 ([(0, 2200)], 4.0, 0.15)],
                [(0, 0), (0.08, 1), (0.6, 0.6), (d, 0)], jitter=0.05, rough=(16.0, 0.8),
                breath=0.5, sub=0.5, drive=2.2)
    mix(out, _collapse(rng, 80, 40, 0.09, 1500), 0.85, 1.1)
    return reverb(out, 0.7, 0.45, 0.12, 0.8, 0.25)


def death_giant(rng):
    """The elephant: a long groan, a failing trumpet, the ground shaking under its fall."""
    d = 1.4
    out = voice(rng, d, [(0, 60), (0.3, 70), (d, 32)],
                [([(0, 300), (d, 200)], 2.2, 1.0), ([(0, 800), (d, 550)], 3.0, 0.5)],
                [(0, 0), (0.2, 1), (1.0, 0.6), (d, 0)], jitter=0.04, rough=(14.0, 0.6),
                breath=0.4, sub=1.0, drive=2.4)
    d2 = 0.6
    tr = voice(rng, d2, [(0, 460), (d2, 260)],
               [([(0, 1200)], 2.5, 1.0), ([(0, 2500)], 3.0, 0.6)],
               [(0, 0), (0.04, 1), (d2, 0)], jitter=0.03, rough=(40.0, 0.4), breath=0.2, drive=2.2)
    mix(out, tr, 0.1, 0.5)
    mix(out, _collapse(rng, 55, 28, 0.16, 1200), 1.2, 1.3)
    return reverb(out, 0.85, 0.45, 0.2, 1.2, 0.4)


# ---------------------------------------------------------------- strikes

def attack_nip(rng):
    """A small animal's strike: a quick snarl and the snap of its jaws."""
    d = 0.22
    out = voice(rng, d, [(0, 520), (0.05, 700), (d, 420)],
                [([(0, 1100)], 3.0, 1.0), ([(0, 2600)], 4.0, 0.5)],
                [(0, 0), (0.01, 1), (0.15, 0.7), (d, 0)], jitter=0.05, rough=(55.0, 0.6),
                breath=0.4, drive=2.4)
    mix(out, _burst(rng, 0.03, 2500, 4500, 0.004, q=2.0), 0.2, 1.0)
    return out


def attack_horn(rng):
    """A hoofed animal's charge: a blown snort, then horns or tusks thumping into their mark."""
    out = _burst(rng, 0.3, 700, 1600, 0.09, attack=0.02, q=1.1)
    mix(out, _thump(rng, 0.3, 130, 60, 0.06), 0.28, 1.2)
    crack = _burst(rng, 0.06, 600, 1300, 0.012, q=2.5)
    mix(out, crack, 0.28, 0.8)
    mix(out, lp(_crunch(rng, 0.15, 1600, 8, 0.4), 3000), 0.3)
    return reverb(out, 0.5, 0.5, 0.08, 0.6, 0.15)


def attack_snarl(rng):
    """A predator's lunge: a rising snarl, the rush of the leap, the jaws closing."""
    d = 0.6
    out = voice(rng, d, [(0, 150), (0.2, 230), (d, 120)],
                [([(0, 600), (0.2, 850), (d, 500)], 2.5, 1.0), ([(0, 1400)], 3.5, 0.7),
                 ([(0, 2900)], 4.0, 0.3)],
                [(0, 0), (0.05, 1), (0.4, 0.85), (d, 0)], jitter=0.05, rough=(50.0, 0.7),
                breath=0.8, sub=0.3, drive=2.8)
    n = n_of(0.35)
    rush = mul(bp(white(n, rng), curve([(0, 400), (0.25, 1500), (0.35, 700)], n, exp=True), 0.8),
               curve([(0, 0), (0.2, 1), (0.35, 0)], n))
    mix(out, rush, 0.15, 0.5)
    mix(out, _burst(rng, 0.04, 1800, 3500, 0.006, q=1.8), 0.5, 0.9)
    return reverb(out, 0.6, 0.45, 0.1, 0.6, 0.15)


# ---------------------------------------------------------------- birds

def wing_flap(rng):
    """One wing beat: the down-stroke's whump of air and the rustle of the feathers."""
    n = n_of(0.16)
    air = mul(lp(brown(n, rng), curve([(0, 500), (0.05, 1100), (0.16, 400)], n, exp=True)),
              curve([(0, 0), (0.03, 1), (0.07, 0.6), (0.16, 0)], n))
    out = list(air)
    rustle = mul(bp(white(n, rng), 3200, 0.8), curve([(0, 0), (0.035, 1), (0.1, 0.2), (0.16, 0)], n))
    mix(out, rustle, 0.0, 0.25)
    return out


def bird_hit(rng):
    """A shot bird: a sharp smack, a burst of feathers and a cut-off squawk."""
    out = _burst(rng, 0.02, 4500, 8000, 0.002, q=0.8)
    mix(out, _thump(rng, 0.08, 260, 140, 0.02), 0.001, 0.6)
    n = n_of(0.3)
    feathers = mul(hp(white(n, rng), 2500), env_exp(n, 0.07, 0.004))
    mix(out, feathers, 0.005, 0.5)
    d = 0.16
    sq = voice(rng, d, [(0, 1300), (0.04, 1600), (d, 900)],
               [([(0, 2000)], 3.0, 1.0), ([(0, 3800)], 4.0, 0.4)],
               [(0, 0), (0.01, 1), (d, 0)], jitter=0.04, rough=(70.0, 0.5), breath=0.2, drive=2.0)
    mix(out, sq, 0.03, 0.8)
    return out


def bird_death(rng):
    """A killed bird: the smack, feathers, then a few failing flutters as it drops."""
    out = bird_hit(rng)
    t = 0.3
    for k in range(4):
        mix(out, wing_flap(rng), t, 0.8 * (0.7 ** k))
        t += 0.14 + 0.05 * k
    return out


# name -> (generator, what it is); the index lists them in this order
BODIES = {
    "step_paw_small": (paw_small, "footfall: small paws"),
    "step_hoof_light": (hoof_light, "footfall: light hooves"),
    "step_hoof_heavy": (hoof_heavy, "footfall: heavy hooves"),
    "step_pad_big": (pad_big, "footfall: big pads"),
    "step_elephant": (elephant_thud, "footfall: elephant"),
    "hit_fur": (hit_fur, "bullet hit: fur"),
    "hit_hide": (hit_hide, "bullet hit: heavy hide"),
    "death_0": (death_small, "death: cry class 0, small animals"),
    "death_1": (death_hoofed, "death: cry class 1, hoofed animals"),
    "death_2": (death_beast, "death: cry class 2, predators and big beasts"),
    "death_3": (death_giant, "death: cry class 3, elephant"),
    "attack_nip": (attack_nip, "strike: snarl and snap of a small animal"),
    "attack_horn": (attack_horn, "strike: snort and horn thump"),
    "attack_snarl": (attack_snarl, "strike: a predator's snarling lunge"),
    "wing_flap": (wing_flap, "bird: one wing beat"),
    "bird_hit": (bird_hit, "bird: hit"),
    "bird_death": (bird_death, "bird: death"),
}

# A footfall is padded to the time between steps at a walk, so a controller that loops the
# clip gets a sensible pace from it (twice as fast at a run).
STEP_SECONDS = {
    "step_paw_small": 0.2, "step_hoof_light": 0.3, "step_hoof_heavy": 0.4,
    "step_pad_big": 0.35, "step_elephant": 0.65,
}
