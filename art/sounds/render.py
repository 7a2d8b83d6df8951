#!/usr/bin/python3
"""Renders the sound clips of the built-in packs into page/assets/packs/media.

    python3 art/sounds/render.py [PART ...]

Needs numpy and scipy; the two instrument clips also need fluidsynth and a General MIDI sound font. Arguments, if
any, choose the clips whose file name contains one of them. Every clip is modelled on its source and drawn from a
fixed seed, so that a render gives the same files again.
"""

import math
import pathlib
import struct
import subprocess
import sys
import tempfile
import wave

import numpy as np
from scipy import ndimage, signal

RATE = 44100
MEDIA_FOLDER = pathlib.Path(__file__).resolve().parents[2] / "page" / "assets" / "packs" / "media"
SOUND_FONTS = [pathlib.Path("/usr/share/sounds/sf2/FluidR3_GM.sf2"), pathlib.Path("/usr/share/sounds/sf2/default-GM.sf2")]

# Every clip is brought to the same loudness (K-weighted and gated, as broadcast meters measure it) and kept below
# the same peak, so that the host never has to reach for the volume between two questions.
TARGET_LOUDNESS = -20.0
PEAK_CEILING = 10 ** (-1.5 / 20)
FADE_IN_SECONDS = 0.03
FADE_OUT_SECONDS = 0.25


def seconds(duration):
    return int(round(duration * RATE))


def timeline(duration):
    return np.arange(seconds(duration)) / RATE


def place(track, sound, start):
    """Adds `sound` into `track` from `start` seconds on, cutting what runs past the end."""
    begin = seconds(start)
    if begin >= len(track):
        return
    end = min(len(track), begin + len(sound))
    track[begin:end] += sound[: end - begin]


def decaying_modes(modes, duration, rng=None, jitter=0.0):
    """A struck body: one damped sine for each (frequency, amplitude, decay time) mode."""
    time = timeline(duration)
    out = np.zeros_like(time)
    for frequency, amplitude, decay in modes:
        if rng is not None and jitter:
            frequency *= 1 + rng.normal(0, jitter)
        phase = rng.uniform(0, 2 * math.pi) if rng is not None else 0.0
        out += amplitude * np.exp(-time / decay) * np.sin(2 * math.pi * frequency * time + phase)
    return out


def band(noise, low, high, order=2):
    sections = signal.butter(order, [low, high], btype="bandpass", fs=RATE, output="sos")
    return signal.sosfilt(sections, noise)


def lowpass(sound, cutoff, order=2):
    return signal.sosfilt(signal.butter(order, cutoff, fs=RATE, output="sos"), sound)


def highpass(sound, cutoff, order=2):
    return signal.sosfilt(signal.butter(order, cutoff, btype="highpass", fs=RATE, output="sos"), sound)


def envelope(points, duration):
    """A piecewise-linear level through (time, level) points."""
    times, levels = zip(*points)
    return np.interp(timeline(duration), times, levels)


def room(sound, rng, decay_time=0.35, level=0.12, brightness=3500):
    """A small room: the dry sound plus a tail of decaying filtered noise."""
    tail_time = timeline(decay_time * 2.5)
    tail = rng.normal(0, 1, len(tail_time)) * np.exp(-tail_time * 6.9 / decay_time)
    tail = lowpass(tail, brightness) * level / math.sqrt(np.sum(tail**2) / RATE * 2)
    tail[: seconds(0.004)] = 0
    wet = signal.fftconvolve(sound, tail)[: len(sound)]
    return sound + wet


# Loudness after the broadcast recommendation: a high shelf and a high pass, then 400 ms blocks, gated.
def k_weighting_sections(rate):
    gain, q, centre = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    k = math.tan(math.pi * centre / rate)
    vh, vb = 10 ** (gain / 20), 10 ** (gain / 40)
    a0 = 1 + k / q + k * k
    shelf = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    q, centre = 0.5003270373238773, 38.13547087602444
    k = math.tan(math.pi * centre / rate)
    a0 = 1 + k / q + k * k
    high_pass = [1.0, -2.0, 1.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return np.array([shelf, high_pass])


def loudness(sound, rate=RATE):
    weighted = signal.sosfilt(k_weighting_sections(rate), sound)
    block, hop = int(0.4 * rate), int(0.1 * rate)
    powers = np.array([np.mean(weighted[start:start + block] ** 2)
                       for start in range(0, max(1, len(weighted) - block + 1), hop)])
    powers = powers[powers > 10 ** ((-70 + 0.691) / 10)]
    relative_gate = np.mean(powers) * 10 ** (-10 / 10)
    return -0.691 + 10 * math.log10(np.mean(powers[powers > relative_gate]))


def limit(sound, ceiling):
    """Holds the peaks under the ceiling with a gain that falls at once and recovers over 80 ms."""
    needed = np.minimum(1.0, ceiling / np.maximum(np.abs(sound), 1e-9))
    needed = ndimage.minimum_filter1d(needed, 2 * seconds(0.003) + 1)  # start reducing 3 ms ahead of a peak
    gain = np.empty_like(needed)
    recovery = math.exp(-1 / (0.08 * RATE))
    current = 1.0
    for index, target in enumerate(needed):
        current = target if target < current else target + (current - target) * recovery
        gain[index] = current
    return sound * gain


def master(sound):
    """Removes any offset, fades both ends, sets the loudness and keeps every peak below the ceiling."""
    sound = highpass(sound - np.mean(sound), 25)
    for length, end in ((seconds(FADE_IN_SECONDS), slice(None, None)), (seconds(FADE_OUT_SECONDS), slice(None, None, -1))):
        ramp = 0.5 - 0.5 * np.cos(np.linspace(0, math.pi, length))
        sound[end][:length] *= ramp
    for _ in range(6):
        sound = sound * 10 ** ((TARGET_LOUDNESS - loudness(sound)) / 20)
        if np.max(np.abs(sound)) <= PEAK_CEILING:
            break
        sound = limit(sound, PEAK_CEILING * 0.97)
    return np.clip(sound, -PEAK_CEILING, PEAK_CEILING)


def write_wav(path, sound, rng):
    dither = (rng.uniform(-0.5, 0.5, len(sound)) + rng.uniform(-0.5, 0.5, len(sound))) / 32768
    samples = np.round(np.clip(sound + dither, -1, 1) * 32767).astype("<i2")
    edge = seconds(0.002)  # the very first and last samples are true silence, dither and all
    samples[:edge] = 0
    samples[-edge:] = 0
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(RATE)
        file.writeframes(samples.tobytes())


# ---------------------------------------------------------------------------------------------------------------
# A clock's escapement: each beat is the tooth striking the pallet and a second, smaller drop just after. The tick
# and the tock come from the two pallets and ring at different heights; the wooden case adds a low knock to both.

def ticking_clock(rng):
    duration = 9.0
    track = np.zeros(seconds(duration))
    pallets = {
        "tick": [(3150, 1.0, 0.006), (4870, 0.7, 0.004), (7300, 0.4, 0.003), (2240, 0.35, 0.009)],
        "tock": [(1980, 1.0, 0.008), (3350, 0.55, 0.005), (5600, 0.3, 0.003), (1320, 0.45, 0.011)],
    }
    case = [(410, 0.5, 0.022), (870, 0.3, 0.014), (230, 0.35, 0.03)]
    beat = 0.5
    for index in range(int((duration - 0.5) / beat)):
        start = 0.3 + index * beat + rng.normal(0, 0.002)
        pallet = pallets["tick" if index % 2 == 0 else "tock"]
        strength = 10 ** (rng.normal(0, 0.6) / 20) * (1.0 if index % 2 == 0 else 0.85)
        strike = decaying_modes(pallet, 0.12, rng, 0.004) + decaying_modes(case, 0.12, rng, 0.01)
        drop = decaying_modes(pallet, 0.05, rng, 0.004) * 0.35
        click = rng.normal(0, 1, seconds(0.0006)) * 0.8
        place(track, click * strength, start)
        place(track, strike * strength, start)
        place(track, drop * strength, start + 0.0045 + rng.uniform(0, 0.0015))
    return room(track, rng, decay_time=0.3, level=0.08)


# International Morse at thirteen words a minute: a dot is one unit, a dash three, one unit between the signs of a
# letter, three between letters and seven between words. Each tone starts and stops on a 6 ms ramp, as a good key
# filter does, so that it does not click.

MORSE = {"S": "...", "O": "---"}


def morse_sos(rng):
    unit = 1.2 / 13
    elements = []  # (start, length) in units
    cursor = 0
    for word_index in range(3):
        if word_index:
            cursor += 7 - 3
        for letter in "SOS":
            for sign in MORSE[letter]:
                length = 1 if sign == "." else 3
                elements.append((cursor, length))
                cursor += length + 1
            cursor += 3 - 1
    lead = 0.35
    duration = lead * 2 + (cursor - 3) * unit
    time = timeline(duration)
    keyed = np.zeros_like(time)
    ramp = seconds(0.006)
    for start, length in elements:
        begin, end = seconds(lead + start * unit), seconds(lead + (start + length) * unit)
        shape = np.ones(end - begin)
        edge = 0.5 - 0.5 * np.cos(np.linspace(0, math.pi, ramp))
        shape[:ramp] = edge
        shape[-ramp:] = edge[::-1]
        keyed[begin:end] = shape
    tone = np.sin(2 * math.pi * 700 * time) + 0.06 * np.sin(2 * math.pi * 1400 * time)
    return tone * keyed


# A wine glass rubbed round its rim: the finger's stick and slip drive the glass's lowest bending mode. An
# imperfect glass splits that mode into two a little apart, and the pair beat; the tone swells in as the finger
# catches and rings on, still beating, once it lifts.

def singing_glass(rng):
    duration = 9.5
    time = timeline(duration)
    lift_time = 7.0
    level = envelope([(0, 0), (0.4, 0.12), (1.4, 0.8), (2.4, 1.0), (lift_time, 1.0), (duration, 1.0)], duration)
    lift = seconds(lift_time)
    level[lift:] *= np.exp(-(time[lift:] - lift_time) / 0.9)  # the glass rings on by itself
    fundamental = 784.0 * (1 + 0.0006 * np.sin(2 * math.pi * 0.7 * time))
    phase = 2 * math.pi * np.cumsum(fundamental) / RATE
    split = 2 * math.pi * 1.6 * time
    tone = (np.sin(phase) + 0.75 * np.sin(phase + split)
            + 0.05 * np.sin(2 * phase + 0.4) + 0.02 * np.sin(3 * phase + 1.1))
    tone *= 1 + 0.12 * np.sin(2 * math.pi * 1.3 * time)
    friction = band(rng.normal(0, 1, len(time)), 1500, 5000) * envelope(
        [(0, 0), (0.3, 0.9), (1.2, 0.25), (lift_time - 0.1, 0.2), (lift_time, 0), (duration, 0)], duration)
    squeak = np.sin(2 * math.pi * np.cumsum(1700 + 300 * np.sin(2 * math.pi * 3 * time)) / RATE) * envelope(
        [(0, 0), (0.15, 0.08), (0.7, 0), (duration, 0)], duration)
    return room(tone * level + 0.04 * friction + squeak, rng, decay_time=0.6, level=0.15)


# A ukulele: four nylon strings, tuned G4 C4 E4 A4 with the G above the C ("re-entrant"), plucked and strummed.
# Each string is a Karplus-Strong delay line, run at four times the output rate so that its pitch comes out true,
# and the body is a few resonances mixed in beside the strings.

UKULELE_STRINGS = [67, 60, 64, 69]  # MIDI notes of the open strings, top of the neck first
UKULELE_CHORDS = {"C": [0, 0, 0, 3], "Am": [2, 0, 0, 0], "F": [2, 0, 1, 0], "G7": [0, 2, 1, 2]}


def midi_frequency(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def plucked_string(frequency, duration, rng, brightness=0.5, pluck_position=0.2, decay=1.4):
    """One plucked nylon string: a delay line one period long, fed back through a gentle low pass."""
    oversample = 4
    rate = RATE * oversample
    loop_filter = np.array([1, 4, 6, 4, 1]) / 16  # at four times the rate, a soft fall-off above a few kHz
    length = int(round(rate / frequency - (len(loop_filter) - 1) / 2))
    total = int(duration * rate)
    excitation = rng.uniform(-1, 1, length * 2)
    excitation = lowpass(excitation, 1200 + 3500 * brightness, order=2)[length:] * 3
    shift = max(1, int(pluck_position * length))
    excitation = excitation - np.roll(excitation, shift)  # the plucking point's comb
    loss = 10 ** (-3 / (decay * frequency))  # so that the note falls by 60 dB in about `decay` seconds
    taps = len(loop_filter)
    out = np.zeros(total + length + taps)
    out[taps:taps + length] = excitation
    for start in range(taps + length, total, length):
        history = out[start - length - taps + 1:start]
        out[start:start + length] = loss * np.convolve(history, loop_filter, mode="valid")
    return signal.resample_poly(out[taps:total], 1, oversample)


def ukulele(rng):
    duration = 11.6
    track = np.zeros(seconds(duration))
    body = [(280, 8), (460, 6), (1100, 4), (2300, 3)]

    def pluck(note, start, strength, brightness=0.55):
        tone = plucked_string(midi_frequency(note), 2.2, rng, brightness=brightness,
                              pluck_position=rng.uniform(0.16, 0.24), decay=1.2)
        place(track, tone * strength, start)

    # Tuning up first: "my dog has fleas", string by string.
    cursor = 0.25
    for note in UKULELE_STRINGS:
        pluck(note, cursor, 0.8)
        cursor += 0.42
    cursor += 0.3
    # Then an island strum, down down-up up-down-up, through C, Am, F and G7, ending on C.
    beat = 60 / 120
    pattern = [(0, "down"), (1, "down"), (1.5, "up"), (2.5, "up"), (3, "down"), (3.5, "up")]
    for chord in ["C", "Am", "F", "G7"]:
        for offset, stroke in pattern:
            frets = UKULELE_CHORDS[chord]
            notes = [open_note + fret for open_note, fret in zip(UKULELE_STRINGS, frets)]
            order = notes if stroke == "down" else notes[::-1][:3]
            gap = rng.uniform(0.008, 0.014) if stroke == "down" else rng.uniform(0.006, 0.01)
            strength = (0.55 if stroke == "down" else 0.35) * 10 ** (rng.normal(0, 1) / 20)
            if offset == 0:
                strength *= 1.25
            for index, note in enumerate(order):
                pluck(note, cursor + offset * beat + index * gap, strength, 0.65 if stroke == "down" else 0.75)
        cursor += 4 * beat
    for index, note in enumerate(notes_of("C")):
        pluck(note, cursor + index * 0.018, 0.7)
    resonant = sum(gain * band(track, centre / 1.15, centre * 1.15) for centre, gain in body) * 0.05
    return room(track + resonant, rng, decay_time=0.5, level=0.1)


def notes_of(chord):
    return [open_note + fret for open_note, fret in zip(UKULELE_STRINGS, UKULELE_CHORDS[chord])]


# A manual typewriter: a key goes down with a dull knock, its type bar slaps the platen, and the carriage moves on a
# tooth. Near the end of the line the margin bell rings; then the return lever turns the platen a line with two
# ratchet clicks and throws the carriage back, which whirs across and stops with a thump.

def typewriter(rng):
    duration = 10.0
    track = np.zeros(seconds(duration))

    def strike(start, strength=1.0, space=False):
        knock = decaying_modes([(240, 0.5, 0.02), (520, 0.35, 0.012)], 0.08, rng, 0.05)
        if space:
            slap = decaying_modes([(180, 0.8, 0.03), (640, 0.5, 0.015), (1500, 0.3, 0.01)], 0.12, rng, 0.05)
        else:
            slap = decaying_modes([(1250, 0.8, 0.012), (2600, 0.9, 0.008), (4100, 0.6, 0.005), (6300, 0.35, 0.003),
                                   (320, 0.6, 0.02)], 0.1, rng, 0.03)
            slap[: seconds(0.0012)] += rng.normal(0, 1.6, seconds(0.0012))
        escapement = decaying_modes([(3800, 0.25, 0.004), (5200, 0.2, 0.003)], 0.03, rng, 0.03)
        place(track, knock * 0.5 * strength, start - 0.018)
        place(track, slap * strength, start)
        place(track, escapement * strength, start + 0.03 + rng.uniform(0, 0.01))

    def type_words(start, words):
        cursor = start
        for word_index, letters in enumerate(words):
            for _ in range(letters):
                strike(cursor, 10 ** (rng.normal(0, 1.5) / 20))
                cursor += rng.uniform(0.11, 0.2)
            if word_index < len(words) - 1:
                cursor += rng.uniform(0.05, 0.12)
                strike(cursor, 0.8, space=True)
                cursor += rng.uniform(0.2, 0.32)
        return cursor

    cursor = type_words(0.3, [3, 5, 4, 2, 6])
    bell_time = cursor + 0.05
    bell = decaying_modes([(2093, 1.0, 0.9), (5740, 0.45, 0.35), (11200, 0.12, 0.12), (4186, 0.2, 0.5)], 2.0, rng)
    place(track, bell * 1.1, bell_time)
    cursor = type_words(bell_time + 0.4, [4])
    # The carriage return.
    cursor += 0.35
    for index in range(2):
        ratchet = decaying_modes([(2900, 0.6, 0.006), (1500, 0.5, 0.01), (700, 0.4, 0.015)], 0.06, rng, 0.03)
        place(track, ratchet, cursor + index * 0.07)
    cursor += 0.17
    slide = 0.55
    slide_time = timeline(slide)
    whir = band(rng.normal(0, 1, len(slide_time)), 700, 4200) * np.sin(math.pi * slide_time / slide) ** 0.6 * 0.25
    place(track, whir, cursor)
    clicks = np.arange(cursor, cursor + slide, 1 / 46)
    for click_time in clicks:
        tooth = decaying_modes([(3400, 0.18, 0.003), (6100, 0.1, 0.002)], 0.02, rng, 0.05)
        place(track, tooth * (0.5 + 0.5 * math.sin(math.pi * (click_time - cursor) / slide)), click_time)
    cursor += slide
    thump = decaying_modes([(110, 1.0, 0.05), (260, 0.8, 0.035), (900, 0.5, 0.02), (2200, 0.4, 0.012)], 0.3, rng, 0.03)
    thump[: seconds(0.002)] += rng.normal(0, 1.2, seconds(0.002))
    place(track, thump * 1.3, cursor)
    rattle = decaying_modes([(1800, 0.2, 0.015), (3100, 0.15, 0.01)], 0.05, rng, 0.05)
    place(track, rattle, cursor + 0.045)
    type_words(cursor + 0.6, [3, 2])
    return room(track, rng, decay_time=0.35, level=0.1)


# A lion's roar. The voice is a train of glottal pulses, rough from period doubling and jitter, loud and breathy;
# the vocal tract over it has long, low formants that fall as the jaw closes at the end of each roar. A roar bout
# ends, as lions' do, with a run of short grunts.

def glottal_source(pitch, rng, roughness=0.35, jitter=0.02):
    """Pulses at the pitch contour `pitch` (Hz, one value a sample), each the derivative of a smooth opening."""
    out = np.zeros(len(pitch) + RATE)
    position = 0.0
    index = 0
    while position < len(pitch) - 1:
        frequency = max(30.0, pitch[int(position)] * (1 + rng.normal(0, jitter)))
        period = RATE / frequency
        opening = int(period * 0.6)
        shape = np.sin(np.linspace(0, math.pi, opening)) ** 2
        pulse = np.diff(np.concatenate([[0], shape]))
        strength = 1.0 + (roughness if index % 2 == 0 else -roughness) + rng.normal(0, 0.08)
        begin = int(position)
        out[begin:begin + opening] += pulse * strength * period / 40
        position += period * (1 + (0.06 if index % 2 == 0 else -0.06) * roughness)
        index += 1
    return out[: len(pitch)]


def formant_filter(source, formant_tracks, bandwidths, gains):
    """Shapes `source` frame by frame by resonances whose centres follow `formant_tracks` (Hz, one value a sample)."""
    frame = 1024
    frequencies, frame_times, spectrum = signal.stft(source, fs=RATE, nperseg=frame, noverlap=frame * 3 // 4)
    sample_at = np.clip((frame_times * RATE).astype(int), 0, len(source) - 1)
    response = np.zeros(spectrum.shape)
    for track, bandwidth, gain in zip(formant_tracks, bandwidths, gains):
        centres = track[sample_at][np.newaxis, :]
        response += gain / (1 + ((frequencies[:, np.newaxis] - centres) / (bandwidth / 2)) ** 2)
    _, shaped = signal.istft(spectrum * response, fs=RATE, nperseg=frame, noverlap=frame * 3 // 4)
    return shaped[: len(source)]


def lion_roar(rng):
    duration = 10.5
    track = np.zeros(seconds(duration))

    def call(start, length, pitch_points, jaw_points, loudness_points, roughness, breath):
        time = timeline(length)
        pitch = np.interp(time, *zip(*pitch_points))
        jaw = np.interp(time, *zip(*jaw_points))  # 1 wide open, 0 closed
        level = np.interp(time, *zip(*loudness_points))
        voice = glottal_source(pitch, rng, roughness)
        growl_rate = 28 + 5 * np.sin(2 * math.pi * 0.9 * time + rng.uniform(0, 6))
        growl = 1 + 0.45 * np.sin(2 * math.pi * np.cumsum(growl_rate) / RATE)
        noise = rng.normal(0, 1, len(time)) * breath
        source = (voice * growl + noise * (0.6 + 0.4 * growl)) * level
        formants = [250 + 450 * jaw, 650 + 650 * jaw, 1700 + 500 * jaw, 2600 + 400 * jaw, 3500 + 300 * jaw]
        shaped = formant_filter(source, formants, [160, 220, 300, 380, 450], [1.0, 0.7, 0.3, 0.14, 0.06])
        place(track, shaped, start)

    # A low moan to start, two full roars and then the grunts.
    call(0.2, 1.3, [(0, 90), (0.6, 120), (1.3, 80)], [(0, 0.2), (0.6, 0.5), (1.3, 0.1)],
         [(0, 0), (0.25, 0.45), (1.0, 0.4), (1.3, 0)], 0.3, 0.06)
    call(1.7, 2.6, [(0, 120), (0.4, 190), (1.3, 170), (2.2, 110), (2.6, 80)],
         [(0, 0.5), (0.3, 1.0), (1.5, 0.95), (2.3, 0.2), (2.6, 0.05)],
         [(0, 0), (0.18, 1.0), (1.7, 0.9), (2.4, 0.35), (2.6, 0)], 0.45, 0.1)
    call(4.6, 2.2, [(0, 110), (0.35, 170), (1.2, 150), (2.0, 95), (2.2, 75)],
         [(0, 0.4), (0.3, 0.95), (1.3, 0.85), (2.0, 0.15), (2.2, 0.05)],
         [(0, 0), (0.2, 0.9), (1.4, 0.8), (2.0, 0.3), (2.2, 0)], 0.45, 0.1)
    grunt_start = 7.2
    for index in range(7):
        strength = 0.75 * 0.86**index
        call(grunt_start, 0.32, [(0, 95 - 2 * index), (0.32, 70 - 2 * index)], [(0, 0.35), (0.15, 0.4), (0.32, 0.05)],
             [(0, 0), (0.06, strength), (0.2, strength * 0.7), (0.32, 0)], 0.5, 0.14)
        grunt_start += 0.38 + 0.015 * index
    return room(track, rng, decay_time=0.8, level=0.1, brightness=2500)


# A cylinder vacuum cleaner: a switch clicks, the motor spins up towards thirty thousand turns a minute, and its
# impeller's blades whine above the rush of air. Pressing the nozzle to a carpet loads it (pitch and air drop a
# little); at the end the switch goes off and the motor runs down.

def vacuum_cleaner(rng):
    duration = 10.0
    time = timeline(duration)
    switch_on, switch_off = 0.4, 8.3
    top_speed = 390.0  # turns a second
    speed = np.where(time < switch_on, 0, top_speed * (1 - np.exp(-(time - switch_on) / 0.55)))
    load = envelope([(0, 0), (3.6, 0), (4.0, 1), (4.8, 0.6), (5.4, 1), (6.2, 0), (duration, 0)], duration)
    speed = speed * (1 + 0.05 * load)  # a blocked nozzle unloads the fan, which speeds up
    after = time >= switch_off
    speed_at_off = speed[seconds(switch_off)]
    speed[after] = speed_at_off * np.exp(-(time[after] - switch_off) / 0.7)
    speed *= 1 + 0.002 * rng.standard_normal(len(time)).cumsum() / math.sqrt(RATE) * 5
    phase = 2 * math.pi * np.cumsum(speed) / RATE
    fraction = speed / top_speed
    hum = 0.35 * np.sin(phase) + 0.25 * np.sin(2 * phase + 0.3) + 0.08 * np.sin(3 * phase + 1)
    blade_whine = 0.22 * np.sin(9 * phase) + 0.08 * np.sin(18 * phase + 0.5)
    air = rng.normal(0, 1, len(time))
    rush_low = band(air, 120, 900) * 0.9
    rush_high = band(air, 900, 7000) * 0.8
    hose = band(air, 700, 1000, order=3) * 1.1
    air_level = fraction**1.6 * (1 - 0.35 * load)
    whine_level = fraction**2.2 * (1 + 0.25 * load)
    sound = (hum * fraction**1.2 + blade_whine * whine_level
             + (rush_low * fraction + rush_high * fraction**2 + hose * fraction**1.5) * air_level)
    for moment in (switch_on, switch_off):
        click = decaying_modes([(2800, 1.0, 0.004), (5200, 0.6, 0.003), (900, 0.5, 0.01)], 0.05, rng, 0.02)
        place(sound, click * 1.6, moment - 0.02)
    return room(sound, rng, decay_time=0.4, level=0.08)


# Popcorn in a covered pan: a hiss of hot oil, then kernels burst, first one or two, then in a thick rattle, then
# fewer and fewer. Each burst is a sharp crack and a short hollow knock of the kernel's shell, sometimes with a
# tap as it hits the lid.

def popcorn(rng):
    duration = 11.0
    time = timeline(duration)
    rate = envelope([(0, 0), (1.2, 0.6), (3.0, 4), (4.5, 12), (6.0, 14), (7.5, 7), (9.0, 2), (10.2, 0.6),
                     (duration, 0)], duration)
    hiss = band(rng.normal(0, 1, len(time)), 2500, 9000) * 0.035
    crackle = (rng.random(len(time)) < 40 / RATE) * rng.normal(0, 0.25, len(time))
    sound = hiss * envelope([(0, 0.6), (1, 1), (8, 1), (duration, 0.5)], duration) + band(crackle, 3000, 9000)
    # The bursts come as a Poisson stream whose rate follows `rate`, drawn by thinning a steady stream.
    most = 16.0
    candidates = np.cumsum(rng.exponential(1 / most, int(most * duration * 2)))
    candidates = candidates[candidates < duration - 0.4]
    pops = candidates[rng.random(len(candidates)) < np.interp(candidates, time, rate) / most]
    for moment in pops:
        strength = 10 ** (rng.normal(0, 3.5) / 20)
        centre = rng.uniform(900, 2600)
        crack = rng.normal(0, 1, seconds(0.0008)) * 2.2
        knock = decaying_modes([(centre, 1.0, 0.006), (centre * 1.8, 0.6, 0.004), (centre * 0.55, 0.5, 0.01)],
                               0.05, rng, 0.03)
        place(sound, np.concatenate([crack, np.zeros(1)]) * strength, moment)
        place(sound, knock * strength, moment)
        if rng.random() < 0.35:
            tap = decaying_modes([(4200, 0.4, 0.003), (6900, 0.3, 0.002)], 0.02, rng, 0.05)
            place(sound, tap * strength, moment + rng.uniform(0.03, 0.09))
    return room(sound, rng, decay_time=0.25, level=0.1)


# The two instrument clips are scored here as MIDI notes and played by fluidsynth through a General MIDI font.

def midi_file(tracks, ticks_per_beat=480, beats_per_minute=120):
    """A type 1 standard MIDI file; `tracks` maps a channel to (program, [(start beat, length, note, velocity)])."""
    def variable_length(value):
        out = [value & 0x7F]
        value >>= 7
        while value:
            out.append(0x80 | (value & 0x7F))
            value >>= 7
        return bytes(reversed(out))

    def chunk(kind, data):
        return kind + struct.pack(">I", len(data)) + data

    tempo = int(60_000_000 / beats_per_minute)
    chunks = [chunk(b"MTrk", b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big") + b"\x00\xff\x2f\x00")]
    for channel, (program, notes) in tracks.items():
        events = []
        for start, length, note, velocity in notes:
            events.append((int(start * ticks_per_beat), 1, bytes([0x90 | channel, note, velocity])))
            events.append((int((start + length) * ticks_per_beat), 0, bytes([0x80 | channel, note, 0])))
        events.sort()
        data = bytearray(b"\x00" + bytes([0xC0 | channel, program]))
        data += b"\x00" + bytes([0xB0 | channel, 91, 40])  # a little reverb
        now = 0
        for tick, _, message in events:
            data += variable_length(tick - now) + message
            now = tick
        data += b"\x00\xff\x2f\x00"
        chunks.append(chunk(b"MTrk", bytes(data)))
    header = chunk(b"MThd", struct.pack(">HHH", 1, len(chunks), ticks_per_beat))
    return header + b"".join(chunks)


def synthesise(midi, duration):
    font = next((font for font in SOUND_FONTS if font.exists()), None)
    if font is None:
        raise SystemExit("No General MIDI sound font found (Debian: fluid-soundfont-gm).")
    with tempfile.TemporaryDirectory() as folder:
        score = pathlib.Path(folder) / "score.mid"
        rendered = pathlib.Path(folder) / "rendered.wav"
        score.write_bytes(midi)
        subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.6", "-r", str(RATE), "-F", str(rendered), str(font),
                        str(score)], check=True, stdout=subprocess.DEVNULL)
        with wave.open(str(rendered), "rb") as file:
            frames = np.frombuffer(file.readframes(file.getnframes()), "<i2").astype(float) / 32768
            channels = file.getnchannels()
    mono = frames.reshape(-1, channels).mean(axis=1)
    out = np.zeros(seconds(duration))
    out[: min(len(out), len(mono))] = mono[: len(out)]
    return out


# "Twinkle, Twinkle, Little Star" (a traditional tune) on a grand piano, with a plain left hand.

def piano(rng):
    melody = [(60, 1), (60, 1), (67, 1), (67, 1), (69, 1), (69, 1), (67, 2),
              (65, 1), (65, 1), (64, 1), (64, 1), (62, 1), (62, 1), (60, 2)]
    right = []
    beat = 0
    for note, length in melody:
        right.append((beat, length - 0.05, note, 90 if beat % 4 == 0 else 82))
        beat += length
    left_chords = [(0, [48, 52, 55]), (4, [53, 57, 60]), (6, [48, 52, 55]), (8, [53, 57, 60]), (10, [48, 52, 55]),
                   (12, [43, 53, 55]), (14, [36, 48, 52, 55])]
    left = []
    for index, (beat, chord) in enumerate(left_chords):
        end = left_chords[index + 1][0] if index + 1 < len(left_chords) else 16
        left.extend((beat, end - beat - 0.05, note, 62) for note in chord)
    beats_per_minute = 104
    score = midi_file({0: (0, [(beat + 0.5, length, note, velocity) for beat, length, note, velocity in right + left])},
                      beats_per_minute=beats_per_minute)
    return synthesise(score, 16.5 * 60 / beats_per_minute + 1.0)


# The opening of Beethoven's Fifth Symphony, bars 1 to 5: after an eighth rest three eighths of G and a held E flat,
# then after another rest three Fs and a D held over two bars, each hold under a pause. Strings and clarinets play
# it in octaves, fortissimo, Allegro con brio with the half note at 108.

def beethoven_fifth(rng):
    beat = 1.0  # one quarter note
    eighth = beat / 2
    first_hold = 6.0  # quarter notes under the first pause: the written half note held on
    second_hold = 10.0  # the tied half notes of bars 4 and 5, held on
    figure = []
    cursor = eighth  # bar 1 begins with an eighth rest
    for note in ("G", "G", "G"):
        figure.append((cursor, eighth * 0.82, note))
        cursor += eighth
    figure.append((cursor, first_hold, "Eb"))
    cursor += first_hold + 0.7 + eighth  # the breath after the pause, then bar 3's eighth rest
    for note in ("F", "F", "F"):
        figure.append((cursor, eighth * 0.82, note))
        cursor += eighth
    figure.append((cursor, second_hold, "D"))
    pitch = {"G": 67, "Eb": 63, "F": 65, "D": 62}
    voices = {0: (40, 12, 112), 1: (40, 0, 110), 2: (41, -12, 106), 3: (42, -24, 112), 4: (43, -36, 104),
              5: (71, 0, 96)}  # violins twice, viola, cello, bass, clarinet: (program, octave shift, velocity)
    tracks = {channel: (program, [(start + 0.25, length, pitch[name] + shift, velocity)
                                  for start, length, name in figure])
              for channel, (program, shift, velocity) in voices.items()}
    beats_per_minute = 216  # a half note at 108
    length = (cursor + second_hold + 0.25) * 60 / beats_per_minute + 1.4
    return synthesise(midi_file(tracks, beats_per_minute=beats_per_minute), length)


CLIPS = {
    "kettlequarry-showcase/r03-q01-ticking-clock.wav": ticking_clock,
    "kettlequarry-showcase/r03-q02-morse-sos.wav": morse_sos,
    "kettlequarry-showcase/r03-q03-singing-glass.wav": singing_glass,
    "kettlequarry-showcase/r03-q04-ukulele.wav": ukulele,
    "kettlequarry-showcase/r03-q05-typewriter.wav": typewriter,
    "kettlequarry-showcase/r05-q06-beethoven-fifth.wav": beethoven_fifth,
    "family-fun/r03-q01-lion-roar.wav": lion_roar,
    "family-fun/r03-q02-piano.wav": piano,
    "family-fun/r03-q03-vacuum-cleaner.wav": vacuum_cleaner,
    "family-fun/r03-q04-popcorn.wav": popcorn,
}


def main(wanted):
    for seed, (name, make) in enumerate(CLIPS.items()):
        if wanted and not any(part in name for part in wanted):
            continue
        rng = np.random.default_rng(1000 + seed)
        sound = master(make(rng))
        write_wav(MEDIA_FOLDER / name, sound, rng)
        print(f"{name}: {len(sound) / RATE:.1f} s, {loudness(sound):.1f} LUFS, peak {20 * math.log10(np.max(np.abs(sound))):.1f} dBFS")


if __name__ == "__main__":
    main(sys.argv[1:])
