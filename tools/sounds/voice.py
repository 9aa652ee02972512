"""Announcer lines: espeak-ng speaks them, sox warms, levels and places them in a small hall."""
import array
import subprocess
import sys
import tempfile
from pathlib import Path

from dsp import SR, normalize, soft_clip, trim_head

# a lower, even male voice; slower than the default so single words come out clearly
ESPEAK = ["espeak-ng", "-v", "en-us+m3", "-p", "36", "-s", "140", "-a", "120", "-g", "2"]
# cut the rumble, lift presence, even out the level, then a short bright room
SOX_CHAIN = [
    "gain", "-10", "highpass", "90", "equalizer", "220", "1.2q", "2", "equalizer", "3000", "1.0q", "4",
    "compand", "0.003,0.1", "6:-50,-40,-30,-14,-12,-7,0,-4", "-3", "-60", "0.01",
    "pad", "0", "0.35", "reverb", "22", "45", "35", "100", "8", "-5", "channels", "1",
]


def speak(text):
    with tempfile.TemporaryDirectory(prefix="tw-voice-") as tmp:
        raw = Path(tmp) / "raw.wav"
        subprocess.run(ESPEAK + ["-w", str(raw), "--", text], check=True)
        # -R: fixed seeds inside sox; -D: no dither, so reruns are identical
        res = subprocess.run(["sox", "-R", "-D", str(raw), "-t", "f32", "-r", str(SR), "-c", "1", "-"]
                             + SOX_CHAIN, check=True, stdout=subprocess.PIPE)
    x = array.array("f")
    x.frombytes(res.stdout)
    if sys.byteorder != "little":
        x.byteswap()
    # round the plosive peaks off so the words, not the pops, set the level
    return soft_clip(normalize(trim_head(list(x), -45.0, 0.01), 0.0), 1.8)


def line(text):
    return lambda rng: speak(text)
