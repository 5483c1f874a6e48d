#!/usr/bin/env bash
# Makes the game's sound effects: the nineteen files of the effect table under assets/Sounds/Se/, as mono
# 44.1 kHz Ogg Vorbis with peaks at -1 dBFS. sox synthesises the paint, peel and goal sounds; espeak-ng
# speaks the thirteen voice lines. Noise runs in sox's repeatable mode, so a rerun gives the same set.
#
#   tools/make_sounds.sh [OUTPUT_DIR]      (default: assets/Sounds/Se of this repository)
#
# Needs: sox, libsox-fmt-all (Ogg output), espeak-ng.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$repo/assets/Sounds/Se}"
for tool in sox espeak-ng; do
    if ! command -v "$tool" >/dev/null; then
        echo "make_sounds: $tool is missing (apt-get install sox libsox-fmt-all espeak-ng)" >&2
        exit 1
    fi
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

readonly RATE=44100
readonly VOICE_MAX=1.5   # seconds; voice lines are short praise words
# -R: repeatable random numbers (same noise every run); -V1: failures only (trim's "end past the audio"
# notes are expected). Chains leave headroom with an early gain; encode normalises at the end.
sx() { sox -R -V1 "$@"; }
# Arithmetic on seconds: calc "1.2 + 0.15".
calc() { awk "BEGIN { print $1 }"; }

# Writes the final OGG: mono, RATE, normalised to a -1 dBFS peak. The Vorbis quality is high enough that
# encoding moves the peak by only a fraction of a decibel.
encode() {
    local in="$1" name="$2"
    sx "$in" -r "$RATE" -c 1 -C 6 "$out/$name.ogg" gain -n -1
}

# --- paint rollers: a soft swish that loops without a seam ---------------------------------------------
# The body is noise shaped like a foam roller on a wall (a band of pink noise, a low brown-noise rumble and
# a slow tremolo for the roll). The loop point is hidden by cross-fading the material that follows the loop
# length onto its start: the first sample continues the last one. The tremolo runs a whole number of
# periods over the loop, so the roll rhythm carries on across it too.
paint_loop() {
    local name="$1" length="$2" fade="$3" band="$4" width="$5" roll="$6"
    local total
    total="$(calc "$length + $fade")"
    sx -n -r "$RATE" -c 1 "$work/hiss.wav" synth "$total" pinknoise band "$band" "$width" gain -6
    sx -n -r "$RATE" -c 1 "$work/rumble.wav" synth "$total" brownnoise lowpass 260 gain -10
    sx -m -v 1 "$work/hiss.wav" -v 1 "$work/rumble.wav" "$work/raw.wav" gain -6 tremolo "$roll" 35 lowpass 5200
    sx "$work/raw.wav" "$work/head.wav" trim 0 "$length" fade q "$fade"
    sx "$work/raw.wav" "$work/tail.wav" trim "$length" "$fade" fade q 0 "$fade" "$fade" \
        pad 0 "$(calc "$length - $fade")"
    sx -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/$name.wav" trim 0 "$length"
    encode "$work/$name.wav" "$name"
}

# --- tape peel: a crackling rip that slows as the tape comes away ----------------------------------------
peel() {
    local name="$1" length="$2" band="$3" crackle="$4"
    sx -n -r "$RATE" -c 1 "$work/$name.wav" \
        synth "$length" whitenoise synth "$length" square amod "$crackle" \
        band "$band" "$(calc "$band * 0.8")" highpass 700 \
        fade t 0.005 "$length" "$(calc "$length * 0.45")"
    encode "$work/$name.wav" "$name"
}

# --- chimes: plucked bell notes with a little room ---------------------------------------------------------
# note FILE START LENGTH PITCH
note() {
    sx -n -r "$RATE" -c 1 "$1" synth "$3" pluck "$4" synth "$3" sine mix "$4" gain -3 \
        fade l 0.003 "$3" "$(calc "$3 * 0.9")" pad "$2"
}
chime() {
    local name="$1"
    shift
    local inputs=() i=0
    while (($#)); do
        note "$work/n$i.wav" "$1" "$2" "$3"
        inputs+=(-v 1 "$work/n$i.wav")
        shift 3
        i=$((i + 1))
    done
    sx -m "${inputs[@]}" "$work/$name.wav" gain -8 reverb 35 50 60 highpass 120
    # Cut the reverb's silent tail.
    sx "$work/$name.wav" "$work/$name-trim.wav" reverse silence 1 0.01 -60d reverse
    encode "$work/$name-trim.wav" "$name"
}

# --- voice lines: a bright, friendly voice ----------------------------------------------------------------
# speak FILE_NAME TEXT PITCH SPEED
speak() {
    local name="$1" text="$2" pitch="$3" speed="$4"
    espeak-ng -v en-us+f4 -p "$pitch" -s "$speed" -a 160 -w "$work/voice.wav" "$text"
    # Trim espeak's leading and trailing silence, keep a breath of room, and cap the length with a short fade.
    sx "$work/voice.wav" -r "$RATE" "$work/voice-trim.wav" gain -6 highpass 90 treble +3 \
        silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse pad 0.02 0.06
    # A second pass, as the fade's end is only known once the length is.
    sx "$work/voice-trim.wav" "$work/voice-cap.wav" trim 0 "$VOICE_MAX" fade t 0 -0 0.04
    encode "$work/voice-cap.wav" "$name"
}

paint_loop "paint01" 1.2 0.15 1100 900 5
paint_loop "paint02" 1.0 0.15 800 700 4
peel "peel01" 0.45 2600 55-14
peel "peel02" 0.6 2000 45-10
chime "car_goal" 0 0.5 E5 0.14 0.5 A5 0.28 0.9 E6
chime "level_complete" 0 0.9 C5 0.11 0.9 E5 0.22 0.9 G5 0.33 1.2 C6 0.55 1.3 E6

speak "1Ok" "Okay!" 62 165
speak "2Yes" "Yes!" 66 160
speak "3Yay" "Yay!" 72 150
speak "4Ooo" "Ooooh!" 58 140
speak "5Woah" "Whoa!" 64 150
speak "6Bravo" "Bravo!" 66 160
speak "7Great job" "Great job!" 64 170
speak "8Exactly! 2" "Exactly!" 66 170
speak "9Perfect" "Perfect!" 66 165
speak "10Amazing" "Amazing!" 68 165
speak "11Awesome" "Awesome!" 66 160
speak "12Yeah 1" "Yeah!" 62 160
speak "13Yeah 2" "Yeah!" 76 145

echo "make_sounds: wrote $(find "$out" -name '*.ogg' | wc -l) files to $out"
