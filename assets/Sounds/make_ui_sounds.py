#!/usr/bin/env python3
"""Synthesises the shell's own sounds into assets/Sounds (standard library only).

    WheelTick.wav    the prize wheel's tick as a slice passes the pointer
    WheelLand.wav    the prize wheel's landing
    RevealBip.wav    the game-selection ring's bip on each icon the sweep enters
    RevealFinal.wav  the game-selection ring's final burst
    ShellMusic.wav   the shell's background music, a seamless 8-second loop

All are mono 16-bit; the effects at 22050 Hz, the music at 11025 Hz to keep it
small. Noise comes from a seeded generator, so a re-run writes the same files.

Run from anywhere:  python3 assets/Sounds/make_ui_sounds.py
"""

import math
import os
import random
import struct
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
FX_RATE = 22050
MUSIC_RATE = 11025


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


# Semitones from A4 of the notes used below.
C3, E3, F3, G3, A3 = -21, -17, -16, -14, -12
C4, D4, E4, F4, G4, A4, B4 = -9, -7, -5, -4, -2, 0, 2
C5, D5, E5, G5, A5 = 3, 5, 7, 10, 12
C6, E6, G6 = 15, 19, 22


def write(name, samples, rate, peak=0.8):
    """Normalises `samples` (floats) to `peak` and writes a mono 16-bit WAV."""
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top
    frames = b"".join(
        struct.pack("<h", max(-32767, min(32767, int(round(s * scale * 32767))))) for s in samples
    )
    path = os.path.join(HERE, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames)
    print(f"{name}: {len(samples) / rate:.2f} s, {os.path.getsize(path)} bytes")


def env_ad(t, attack, decay):
    """A fast linear attack then an exponential decay with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def fade_tail(samples, rate, seconds):
    """Fades the last `seconds` to silence so a clip never ends on a click."""
    n = min(len(samples), int(seconds * rate))
    for i in range(n):
        samples[len(samples) - 1 - i] *= i / n
    return samples


def bell(hz, t):
    """A small bell: a fundamental with inharmonic partials that die faster."""
    return (
        math.sin(2 * math.pi * hz * t)
        + 0.45 * math.sin(2 * math.pi * hz * 2.76 * t) * math.exp(-t * 9)
        + 0.25 * math.sin(2 * math.pi * hz * 5.4 * t) * math.exp(-t * 18)
    )


def wheel_tick():
    rng = random.Random(11)
    n = int(0.035 * FX_RATE)
    out = []
    for i in range(n):
        t = i / FX_RATE
        click = math.sin(2 * math.pi * 2600 * t) * env_ad(t, 0.0008, 0.006)
        body = math.sin(2 * math.pi * 900 * t) * env_ad(t, 0.001, 0.010) * 0.5
        noise = (rng.random() * 2 - 1) * env_ad(t, 0.0003, 0.002) * 0.6
        out.append(click + body + noise)
    return fade_tail(out, FX_RATE, 0.004)


def wheel_land():
    # A rising major arpeggio of bells over a short low thump.
    n = int(0.9 * FX_RATE)
    out = [0.0] * n
    for k, (semi, start) in enumerate(((C5, 0.0), (E5, 0.07), (G5, 0.14), (C6, 0.21))):
        hz = note_hz(semi)
        s0 = int(start * FX_RATE)
        for i in range(s0, n):
            t = (i - s0) / FX_RATE
            out[i] += bell(hz, t) * env_ad(t, 0.004, 0.22 + 0.06 * k) * (0.7 if k < 3 else 1.0)
    for i in range(int(0.15 * FX_RATE)):
        t = i / FX_RATE
        out[i] += 0.8 * math.sin(2 * math.pi * (140 - 300 * t) * t) * env_ad(t, 0.002, 0.04)
    return fade_tail(out, FX_RATE, 0.05)


def reveal_bip():
    n = int(0.07 * FX_RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / FX_RATE
        hz = 1250 + 1500 * t  # a slight upward glide
        phase += 2 * math.pi * hz / FX_RATE
        tone = math.sin(phase) + 0.2 * math.sin(2 * phase)
        out.append(tone * env_ad(t, 0.003, 0.02))
    return fade_tail(out, FX_RATE, 0.01)


def reveal_final():
    # A filtered-noise swell into a bright major chord that rings out.
    rng = random.Random(23)
    n = int(1.3 * FX_RATE)
    out = [0.0] * n
    low = 0.0
    swell = 0.25
    for i in range(n):
        t = i / FX_RATE
        white = rng.random() * 2 - 1
        cutoff = 0.02 + 0.25 * min(1.0, t / swell)
        low += cutoff * (white - low)
        if t < swell:
            level = (t / swell) ** 2
        else:
            level = math.exp(-(t - swell) / 0.12)
        out[i] += low * level * 1.2
    start = int(swell * FX_RATE)
    for semi in (C5, E5, G5, C6, E6):
        hz = note_hz(semi)
        for i in range(start, n):
            t = (i - start) / FX_RATE
            out[i] += 0.35 * bell(hz, t) * env_ad(t, 0.006, 0.35)
    return fade_tail(out, FX_RATE, 0.1)


def shell_music():
    """Four bars at 120 bpm (I vi IV V in C): a soft pad, a bass and a plucked
    arpeggio. Notes are rendered into a ring buffer of the loop's length, so
    the tails of the last bar ring on into the first and the loop is seamless."""
    bpm = 120
    beat = 60.0 / bpm
    bars = 4
    n = int(round(bars * 4 * beat * MUSIC_RATE))
    out = [0.0] * n

    def add(semi, start, length, level, voice):
        hz = note_hz(semi)
        s0 = int(round(start * MUSIC_RATE))
        count = int((length + 0.6) * MUSIC_RATE)
        for j in range(count):
            t = j / MUSIC_RATE
            out[(s0 + j) % n] += level * voice(hz, t, length)

    def pad(hz, t, length):
        # A triangle pair, slightly detuned, with a slow attack and release.
        tri = lambda f: 2 / math.pi * math.asin(math.sin(2 * math.pi * f * t))
        level = min(1.0, t / 0.25) * (1.0 if t < length else math.exp(-(t - length) / 0.2))
        return (tri(hz) + tri(hz * 1.004)) * 0.5 * level

    def bass(hz, t, length):
        level = env_ad(t, 0.01, 0.5) * (1.0 if t < length else math.exp(-(t - length) / 0.05))
        return (math.sin(2 * math.pi * hz * t) + 0.3 * math.sin(4 * math.pi * hz * t)) * level

    def pluck(hz, t, length):
        return bell(hz, t) * env_ad(t, 0.003, 0.18)

    chords = [
        (C3, (C4, E4, G4), (C5, E5, G5, E5)),
        (A3 - 12, (A3, C4, E4), (A4, C5, E5, C5)),
        (F3 - 12, (F3, A3, C4), (F4, A4, C5, A4)),
        (G3 - 12, (G3, B4 - 12, D4), (G4, B4, D5, B4)),
    ]
    for bar, (root, triad, arp) in enumerate(chords):
        t0 = bar * 4 * beat
        for semi in triad:
            add(semi, t0, 4 * beat - 0.1, 0.16, pad)
        add(root + 12, t0, 1.5 * beat, 0.45, bass)
        add(root + 12, t0 + 2 * beat, 1.5 * beat, 0.35, bass)
        for step in range(8):
            add(arp[step % 4], t0 + step * beat / 2, beat / 2, 0.22 if step % 2 == 0 else 0.15, pluck)
    return out


def main():
    write("WheelTick.wav", wheel_tick(), FX_RATE, peak=0.7)
    write("WheelLand.wav", wheel_land(), FX_RATE, peak=0.8)
    write("RevealBip.wav", reveal_bip(), FX_RATE, peak=0.6)
    write("RevealFinal.wav", reveal_final(), FX_RATE, peak=0.8)
    write("ShellMusic.wav", shell_music(), MUSIC_RATE, peak=0.45)


if __name__ == "__main__":
    main()
