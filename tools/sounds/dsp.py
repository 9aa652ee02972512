"""Small mono DSP kit for the clip generator: signals are plain lists of floats at SR.

Everything is pure standard-library Python; the loops are written with local bindings because
they run over every sample.
"""
import array
import cmath
import math
import sys
import wave

SR = 22050
TAU = 2.0 * math.pi
NYQ = SR / 2.0


def n_of(sec):
    return max(0, int(round(sec * SR)))


def zeros(n):
    return [0.0] * n


# ---------------------------------------------------------------- mixing

def mix(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds, growing dst when src runs past its end."""
    i0 = n_of(at)
    end = i0 + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    seg = dst[i0:end]
    dst[i0:end] = [a + b * gain for a, b in zip(seg, src)]
    return dst


def mix_wrap(dst, src, at_sample, gain=1.0):
    """Adds src into a loop buffer; whatever runs past the end wraps to the start."""
    n = len(dst)
    i = at_sample % n
    pos = 0
    while pos < len(src):
        take = min(n - i, len(src) - pos)
        seg = dst[i:i + take]
        dst[i:i + take] = [a + b * gain for a, b in zip(seg, src[pos:pos + take])]
        pos += take
        i = 0
    return dst


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(x, g):
    return [v * g for v in x]


# ---------------------------------------------------------------- curves and envelopes

def curve(points, n, exp=False):
    """Piecewise curve through (seconds, value) points, held flat outside them.

    With exp=True the segments are geometric, which suits frequencies and gains."""
    out = [0.0] * n
    pts = sorted(points)
    if not pts:
        return out
    idx = 0
    for k in range(len(pts) + 1):
        if k == 0:
            t1, v1 = pts[0]
            end = min(n, n_of(t1))
            for i in range(idx, end):
                out[i] = v1
            idx = end
            continue
        t0, v0 = pts[k - 1]
        if k == len(pts):
            for i in range(idx, n):
                out[i] = v0
            break
        t1, v1 = pts[k]
        end = min(n, n_of(t1))
        span = max(1, n_of(t1) - n_of(t0))
        start = n_of(t0)
        if exp and v0 > 0 and v1 > 0:
            lr = math.log(v1 / v0)
            for i in range(idx, end):
                out[i] = v0 * math.exp(lr * (i - start) / span)
        else:
            d = v1 - v0
            for i in range(idx, end):
                out[i] = v0 + d * (i - start) / span
        idx = end
    return out


def env_exp(n, tau, attack=0.0005):
    """Fast linear attack then exponential decay with time constant tau (seconds)."""
    na = max(1, n_of(attack))
    k = math.exp(-1.0 / (tau * SR))
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        if i < na:
            out[i] = (i + 1) / na
        else:
            g *= k
            out[i] = g
    return out


def env_adsr(n, a, d, s, r, hold=None):
    """ADSR that always reaches zero by sample n: the release starts at `hold` seconds, or
    early enough to finish in time."""
    dur = n / SR
    rs = max(0.0, dur - r) if hold is None else max(0.0, min(hold, dur - r))
    body = curve([(0.0, 0.0), (a, 1.0), (a + d, s)], n)
    rel = curve([(rs, 1.0), (rs + r, 0.0)], n)
    return [x * y for x, y in zip(body, rel)]


def fade(x, fin=0.0, fout=0.0):
    n = len(x)
    ni, no = min(n, n_of(fin)), min(n, n_of(fout))
    y = list(x)
    for i in range(ni):
        y[i] *= i / ni
    for i in range(no):
        y[n - 1 - i] *= i / no
    return y


# ---------------------------------------------------------------- sources

def white(n, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def pink(n, rng):
    """Pink noise by the usual three-pole approximation."""
    r = rng.random
    b0 = b1 = b2 = 0.0
    out = [0.0] * n
    for i in range(n):
        w = 2.0 * r() - 1.0
        b0 = 0.99765 * b0 + w * 0.0990460
        b1 = 0.96300 * b1 + w * 0.2965164
        b2 = 0.57000 * b2 + w * 1.0526913
        out[i] = (b0 + b1 + b2 + w * 0.1848) * 0.2
    return out


def brown(n, rng):
    """Red noise falling 6 dB an octave above ~60 Hz; flat below, so no inaudible sub-bass
    drift eats the headroom."""
    r = rng.random
    y = 0.0
    out = [0.0] * n
    for i in range(n):
        y = 0.983 * y + 0.12 * (2.0 * r() - 1.0)
        out[i] = y
    return hp1(out, 30.0)


def _freqs(freq, n):
    return freq if isinstance(freq, list) else [float(freq)] * n


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(freq, n, shape="sine", phase=0.0, width=0.5):
    """Oscillator; freq is a number or a per-sample list. saw and square are band-limited."""
    f = _freqs(freq, n)
    out = [0.0] * n
    p = phase % 1.0
    sin = math.sin
    if shape == "sine":
        for i in range(n):
            out[i] = sin(TAU * p)
            p += f[i] / SR
            p -= int(p)
    elif shape == "tri":
        for i in range(n):
            out[i] = 4.0 * abs(p - 0.5) - 1.0
            p += f[i] / SR
            p -= int(p)
    elif shape == "saw":
        for i in range(n):
            dt = f[i] / SR
            out[i] = 2.0 * p - 1.0 - _blep(p, dt)
            p += dt
            p -= int(p)
    elif shape in ("square", "pulse"):
        w = 0.5 if shape == "square" else width
        for i in range(n):
            dt = f[i] / SR
            v = 1.0 if p < w else -1.0
            v += _blep(p, dt)
            q = p - w
            if q < 0:
                q += 1.0
            v -= _blep(q, dt)
            out[i] = v
            p += dt
            p -= int(p)
    else:
        raise ValueError(shape)
    return out


def supersaw(freq, n, rng, voices=5, detune=0.012, shape="saw"):
    out = [0.0] * n
    for k in range(voices):
        d = 1.0 + detune * (k - (voices - 1) / 2) / max(1, (voices - 1) / 2)
        f = [v * d for v in freq] if isinstance(freq, list) else freq * d
        o = osc(f, n, shape, phase=rng.random())
        for i in range(n):
            out[i] += o[i]
    g = 1.0 / math.sqrt(voices)
    return [v * g for v in out]


def modes(partials, dur, rng=None, attack=0.0):
    """Sum of exponentially decaying sines: partials are (freq Hz, amplitude, decay seconds).

    The resonant core of every struck object here (metal, glass, wood, bells, coins)."""
    n = n_of(dur)
    out = [0.0] * n
    for f, a, tau in partials:
        if f >= NYQ * 0.95 or a == 0.0:
            continue
        ph = rng.random() * TAU if rng else 0.0
        z = a * cmath.exp(1j * ph)
        rot = math.exp(-1.0 / (tau * SR)) * cmath.exp(1j * TAU * f / SR)
        for i in range(n):
            out[i] += z.imag
            z *= rot
    na = n_of(attack)
    for i in range(min(na, n)):
        out[i] *= i / na
    # whatever still rings at the end is faded, never cut (a cut is an audible click)
    return fade(out, 0.0, dur * 0.15)


def fm(carrier, ratio, index, n, amp=None):
    """Two-operator FM; index may be a per-sample list (brightness envelope)."""
    idx = _freqs(index, n)
    fc = _freqs(carrier, n)
    out = [0.0] * n
    pc = pm = 0.0
    sin = math.sin
    for i in range(n):
        out[i] = sin(TAU * pc + idx[i] * sin(TAU * pm))
        pc += fc[i] / SR
        pm += fc[i] * ratio / SR
        pc -= int(pc)
        pm -= int(pm)
    if amp is not None:
        out = [a * b for a, b in zip(out, amp)]
    return out


def pluck(freq, dur, rng, decay=0.996, bright=0.5):
    """Karplus-Strong string: a noise burst circulating through an averaging delay line."""
    n = n_of(dur)
    period = max(2, int(round(SR / freq - 0.5)))
    line = white(period, rng)
    if bright < 1.0:
        line = lp1(line, 600 + 9000 * bright)
    out = [0.0] * n
    idx = 0
    h = 0.5 * decay
    for i in range(n):
        v = line[idx]
        j = idx + 1
        if j == period:
            j = 0
        line[idx] = h * (v + line[j])
        out[i] = v
        idx = j
    return out


# ---------------------------------------------------------------- filters

def lp1(x, fc):
    a = math.exp(-TAU * min(fc, NYQ * 0.99) / SR)
    b = 1.0 - a
    y = 0.0
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y = b * v + a * y
        out[i] = y
    return out


def hp1(x, fc):
    low = lp1(x, fc)
    return [a - b for a, b in zip(x, low)]


def _coefs(kind, f, q, gain_db):
    f = min(max(f, 10.0), NYQ * 0.98)
    w = TAU * f / SR
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2.0 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "bp":  # peak gain 1
        b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    elif kind == "peak":
        A = 10 ** (gain_db / 40.0)
        b0, b1, b2 = 1 + alpha * A, -2 * cw, 1 - alpha * A
        a0, a1, a2 = 1 + alpha / A, -2 * cw, 1 - alpha / A
    else:
        raise ValueError(kind)
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, f, q=0.7071, gain_db=0.0):
    """RBJ biquad; f may be a per-sample list (coefficients refreshed every 32 samples)."""
    n = len(x)
    out = [0.0] * n
    z1 = z2 = 0.0
    sweep = isinstance(f, list)
    b0, b1, b2, a1, a2 = _coefs(kind, f[0] if sweep else f, q, gain_db)
    for i in range(n):
        if sweep and (i & 31) == 0:
            b0, b1, b2, a1, a2 = _coefs(kind, f[i], q, gain_db)
        v = x[i]
        y = b0 * v + z1
        z1 = b1 * v - a1 * y + z2
        z2 = b2 * v - a2 * y
        out[i] = y
    return out


def lp(x, f, q=0.7071):
    return biquad(x, "lp", f, q)


def hp(x, f, q=0.7071):
    return biquad(x, "hp", f, q)


def bp(x, f, q=1.0):
    return biquad(x, "bp", f, q)


# ---------------------------------------------------------------- space

_COMBS = (1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617)
_ALLPASS = (556, 441, 341, 225)


def reverb(x, room=0.8, damp=0.3, wet=0.3, size=1.0, tail=1.0):
    """Mono Schroeder-Moorer reverb (8 damped combs, 4 all-passes); appends `tail` seconds.

    room is the comb feedback (decay), damp darkens the tail, size scales the delay lengths."""
    src = list(x) + [0.0] * n_of(tail)
    n = len(src)
    acc = [0.0] * n
    scale_sr = SR / 44100.0 * size
    fb = room
    for d0 in _COMBS:
        d = max(1, int(d0 * scale_sr))
        line = [0.0] * d
        idx = 0
        filt = 0.0
        for i in range(n):
            o = line[idx]
            filt = o * (1.0 - damp) + filt * damp
            line[idx] = src[i] * 0.015 + filt * fb
            idx += 1
            if idx == d:
                idx = 0
            acc[i] += o
    for d0 in _ALLPASS:
        d = max(1, int(d0 * scale_sr))
        line = [0.0] * d
        idx = 0
        for i in range(n):
            b = line[idx]
            v = acc[i]
            acc[i] = b - v
            line[idx] = v + b * 0.5
            idx += 1
            if idx == d:
                idx = 0
    return [s * (1.0 - wet * 0.5) + a * wet * 3.0 for s, a in zip(src, acc)]


def reverb_loop(x, **kw):
    """Reverb for a loop: run it over two copies and keep the second, so the tail of the end
    is already ringing at the start and the loop seam stays inaudible."""
    n = len(x)
    y = reverb(x + x, tail=0.0, **kw)
    return y[n:]


def echoes(x, taps, tail=0.0):
    """Discrete echoes: taps are (delay s, gain, low-pass Hz or None)."""
    out = list(x) + [0.0] * n_of(tail)
    for d, g, f in taps:
        e = lp(lp(x, f), f) if f else x
        mix(out, e, d, g)
    return out


# ---------------------------------------------------------------- shaping

def soft_clip(x, drive=1.0):
    t = math.tanh
    k = 1.0 / t(drive)
    return [t(drive * v) * k for v in x]


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def normalize(x, db=-1.0):
    p = peak(x)
    if p <= 0.0:
        return list(x)
    g = 10 ** (db / 20.0) / p
    return [v * g for v in x]


def loudest_db(x, win=0.1):
    """Loudest RMS over any `win`-second window (half-overlapping), in dBFS."""
    w = max(1, n_of(win))
    best = 0.0
    for i in range(0, max(1, len(x) - w + 1), max(1, w // 2)):
        seg = x[i:i + w]
        best = max(best, sum(v * v for v in seg) / len(seg))
    return 10.0 * math.log10(best) if best > 0 else -200.0


def trim_tail(x, thresh_db=-60.0, fout=0.02, keep=0.02):
    """Drops the silent end of a clip (relative to its peak) with a short fade."""
    p = peak(x)
    if p <= 0:
        return list(x)
    th = p * 10 ** (thresh_db / 20.0)
    last = len(x) - 1
    while last > 0 and abs(x[last]) < th:
        last -= 1
    end = min(len(x), last + 1 + n_of(keep))
    return fade(x[:end], 0.0, fout)


def trim_head(x, thresh_db=-50.0, keep=0.005):
    p = peak(x)
    if p <= 0:
        return list(x)
    th = p * 10 ** (thresh_db / 20.0)
    i = 0
    while i < len(x) and abs(x[i]) < th:
        i += 1
    return x[max(0, i - n_of(keep)):]


def dc_block(x, fc=20.0):
    return hp1(x, fc)


# ---------------------------------------------------------------- notes

_NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4', 'F#3', 'Bb2' -> MIDI number."""
    n = _NOTE[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return n + 12 * (int(rest) + 1)


def hz(note):
    m = midi(note) if isinstance(note, str) else note
    return 440.0 * 2 ** ((m - 69) / 12.0)


# ---------------------------------------------------------------- output

def write_wav(path, x, sr=SR):
    data = array.array("h", [int(round(max(-1.0, min(1.0, v)) * 32767.0)) for v in x])
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())
