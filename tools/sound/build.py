"""Synthesises the game's sounds with sox and writes them as Ogg Vorbis to assets/sounds/.

    /usr/bin/python3 tools/sound/build.py

Every sound is built from sox's own generators (`sox -n ... synth`); nothing is sampled. sox runs
in repeatable mode (-R), so the same sox version gives the same bytes on every run.
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "sounds")
RATE = "44100"

NOTE_INDEX = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6,
              "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def hz(note):
    """'A4' -> 440.0, 'C#5' -> 554.37."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTE_INDEX[name] + 12 * (octave + 1) - 69
    return 440.0 * 2 ** (semis / 12.0)


def sox(*args):
    subprocess.run(["sox", "-R", "-V2"] + [str(a) for a in args], check=True)


class Work:
    def __init__(self, tmp):
        self.tmp = tmp
        self.n = 0

    def path(self):
        self.n += 1
        return os.path.join(self.tmp, "p%04d.wav" % self.n)

    def tone(self, dur, layers, fade_in=0.004, fade_out=None, gain=0.0, extra=()):
        """A mono tone of `dur` seconds mixing `layers`: (kind, frequency, level) tuples."""
        p = self.path()
        synth = []
        for kind, freq, _ in layers:
            synth += [kind, "%.3f" % freq]
        mix = ",".join("%dv%.3f" % (i + 1, lv) for i, (_, _, lv) in enumerate(layers))
        fade_out = dur * 0.9 if fade_out is None else fade_out
        sox("-r", RATE, "-c", len(layers), "-n", "-c", 1, p, "synth", "%.4f" % dur, *synth,
            "remix", mix, "gain", gain - 3, *extra, "fade", "q", fade_in, dur, fade_out)
        return p

    def rest(self, dur):
        p = self.path()
        sox("-n", "-r", RATE, "-c", 1, p, "trim", 0, "%.4f" % dur)
        return p

    def cat(self, parts):
        p = self.path()
        sox(*parts, p)
        return p

    def mix(self, parts):
        p = self.path()
        sox("-m", *parts, p)
        return p

    def delayed(self, part, delay):
        p = self.path()
        sox(part, p, "pad", "%.4f" % delay)
        return p


def bell(w, note, dur, gain=0.0):
    f = hz(note)
    return w.tone(dur, [("sine", f, 0.7), ("sine", 2 * f, 0.18), ("sine", 3.01 * f, 0.07)],
                  fade_in=0.006, fade_out=dur - 0.006, gain=gain)


def finish(src, name, quality, peak_db, extra=(), tail=True):
    """Applies `extra`, normalises to `peak_db` dBFS and encodes; `tail` fades the last 60 ms
    so that a reverb tail never stops with a click."""
    dst = os.path.join(OUT, name + ".ogg")
    mid = src[:-4] + "-f.wav"
    sox(src, "-c", 1, mid, "gain", -6, *extra)
    end = ()
    if tail:
        length = float(subprocess.run(["soxi", "-D", mid], capture_output=True, text=True,
                                      check=True).stdout)
        end = ("fade", "q", 0, "%.4f" % length, 0.06)
    sox(mid, "-C", quality, dst, *end, "gain", "-n", peak_db)
    return dst


def sound_button(w):
    # A soft wooden tick: a falling sine blip over a pinch of filtered noise.
    body = w.tone(0.07, [("sine", 1100, 0.8)], fade_in=0.001, fade_out=0.068, gain=-6,
                  extra=("bend", "0,-700,0.05"))
    tick = w.tone(0.02, [("pinknoise", 0, 0.5)], fade_in=0.0005, fade_out=0.019,
                  extra=("highpass", 2000))
    return finish(w.mix([body, tick]), "sound_button", 3, -6, ("lowpass", 6000))


def sound_correct2(w):
    # Two quick bell notes a fifth apart, the second ringing on.
    a = bell(w, "E6", 0.35)
    b = w.delayed(bell(w, "B6", 0.75), 0.09)
    return finish(w.mix([a, b]), "sound_correct2", 3, -2, ("pad", 0, 0.3, "reverb", 30, 50, 40))


def sound_error(w):
    # A short low buzz: two detuned square waves, low-passed.
    buzz = w.tone(0.26, [("square", 98, 0.5), ("square", 103.5, 0.5)], fade_in=0.005,
                  fade_out=0.12, extra=("lowpass", 900))
    return finish(buzz, "sound_error", 3, -3)


def sound_victory2(w):
    # A rising arpeggio into a held major chord.
    notes = [w.tone(0.12, [("triangle", hz(n), 0.6), ("sine", 2 * hz(n), 0.2)],
                    fade_in=0.008, fade_out=0.08) for n in ("C5", "E5", "G5", "C6")]
    chord = [w.tone(1.3, [("triangle", hz(n), 0.5), ("sine", 2 * hz(n), 0.12)],
                    fade_in=0.01, fade_out=1.1) for n in ("C5", "E5", "G5", "C6")]
    phrase = w.mix([w.cat(notes + [chord[0]])] +
                   [w.delayed(c, 0.48) for c in chord[1:]])
    return finish(phrase, "sound_victory2", 3, -2, ("pad", 0, 0.4, "reverb", 40, 50, 60))


def sound_lose2(w):
    # A slow descending phrase, the last note held and fading.
    notes = [w.tone(d, [("triangle", hz(n), 0.7), ("sine", hz(n) / 2, 0.3)], fade_in=0.01,
                    fade_out=d * 0.5) for n, d in (("G4", 0.28), ("F#4", 0.28), ("F4", 0.28),
                                                   ("E4", 0.6))]
    return finish(w.cat(notes), "sound_lose2", 3, -3,
                  ("lowpass", 2500, "pad", 0, 0.3, "reverb", 30, 50, 50))


# Music: 8 bars of 4 beats at 80 beats a minute (24 s), a calm progression with a plucked
# arpeggio over a soft pad and a sine bass.
BEAT = 0.75
CHORDS = [("C3", ["C4", "E4", "G4", "B4"]), ("A2", ["A3", "C4", "E4", "G4"]),
          ("F2", ["F3", "A3", "C4", "E4"]), ("G2", ["G3", "B3", "D4", "G4"]),
          ("C3", ["C4", "E4", "G4", "B4"]), ("A2", ["A3", "C4", "E4", "G4"]),
          ("D3", ["D4", "F4", "A4", "C5"]), ("G2", ["G3", "B3", "D4", "F4"])]
ARP = [0, 1, 2, 3, 2, 1, 2, 1]          # chord tone per eighth note


def up_octave(note):
    return note[:-1] + str(int(note[-1]) + 1)


def sound_background(w):
    bar = 4 * BEAT
    arp, pad, bass = [], [], []
    for i, (root, tones) in enumerate(CHORDS):
        for k, idx in enumerate(ARP):
            n = up_octave(tones[idx])
            level = 0.55 if k % 2 == 0 else 0.4
            arp.append(w.tone(BEAT / 2, [("pluck", hz(n), level)], fade_in=0.002,
                              fade_out=BEAT / 2 * 0.6))
        pad.append(w.tone(bar, [("triangle", hz(t), 0.22) for t in tones[:3]] +
                          [("sine", hz(tones[3]), 0.12)], fade_in=0.4, fade_out=0.6,
                          extra=("lowpass", 1200)))
        bass.append(w.tone(bar, [("sine", hz(root), 0.8), ("sine", 2 * hz(root), 0.1)],
                           fade_in=0.02, fade_out=bar - 0.3))
    arp_t, pad_t, bass_t = w.cat(arp), w.cat(pad), w.cat(bass)
    soft = w.path()
    sox(arp_t, soft, "lowpass", 2600, "lowpass", 4000)   # a mellow pluck, not a harpsichord
    arp_t = soft
    seg = w.path()
    sox("-m", "-v", 0.6, arp_t, "-v", 0.5, pad_t, "-v", 0.45, bass_t, seg)
    # Played twice through the reverb; the second pass carries the first one's tail at its
    # start, so the kept copy loops without a seam.
    length = len(CHORDS) * bar
    looped = w.path()
    sox(seg, seg, looped, "gain", -6, "reverb", 55, 50, 90, "trim", "%.4f" % length, "%.4f" % length)
    return finish(looped, "sound_background", 2, -4, ("rate", "-v", "32k"), tail=False)


def main():
    if not shutil.which("sox"):
        sys.exit("sox is needed (apt-get install sox libsox-fmt-all)")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        w = Work(tmp)
        for make in (sound_button, sound_correct2, sound_error, sound_victory2, sound_lose2,
                     sound_background):
            print(make(w))


if __name__ == "__main__":
    main()
