#!/usr/bin/env python3
"""Generates the GB 2312 tables behind ChineseUtil.

Writes
  src/core/util/Gb2312Table.h / .cpp        Unicode -> GB 2312 code of the 6763 hanzi, and the
                                            first level-1 code of every toneless syllable (in
                                            upper case: the catalogue keeps its pinyin keys so)
  tests/core/data/gb2312_level1_readings.txt every level-1 character with all its dictionary
                                            readings, so the tests can check each character's
                                            syllable against data that is not the boundary table

Sources
  * Python's 'gb2312' codec for the code mapping.
  * The per-character readings of pinyin-data (Unihan kHanyuPinyin, kXHC1983, kMandarin, ...),
    as shipped by Debian's golang-github-mozillazg-go-pinyin-dev in pinyin_dict.go. Only that
    data file is read.

Level 1 of GB 2312 (0xB0A1..0xD7F9) is ordered by toneless syllable, so each character's run is
found by labelling the characters with one of their readings such that the labels never go back
in syllable order. Almost every character has one possible label; where a character sits between
two runs and reads both ways (大 da/dai, 都 dou/du, ...), the standard orders the characters of a
run by tone, and the label that keeps the tones in order is taken. The script stops when a
character fits no syllable or a boundary stays undecided, so a regenerated table is never silently
wrong.

Usage (from the repository root):
  apt-get install golang-github-mozillazg-go-pinyin-dev
  python3 tools/gen_gb2312_table.py [--dict PATH/pinyin_dict.go]
"""

import argparse
import collections
import itertools
import os
import re
import sys
import unicodedata

DEFAULT_DICT = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LEVEL1_FIRST = 0xB0A1
LEVEL1_LAST = 0xD7F9
HANZI_FIRST_ROW = 0xB0
HANZI_LAST_ROW = 0xF7
UNICODE_FIRST = 0x4E00
UNICODE_LAST = 0x9FA5  # end of the URO block as GB 2312 knew it
NEUTRAL_TONE = 5

TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}


def parse_reading(text):
    """'lǘ' -> ('lv', 2); 'lüè' -> ('lue', 4). ü is written v except in üe, as in input methods."""
    decomposed = unicodedata.normalize("NFD", text.strip()).replace("u\u0308", "v")
    tone = NEUTRAL_TONE
    letters = []
    for ch in decomposed:
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif not unicodedata.combining(ch):
            letters.append(ch)
    syllable = "".join(letters).lower()
    if syllable.endswith("ve"):
        syllable = syllable[:-2] + "ue"
    if not re.fullmatch(r"[a-z]+", syllable):
        raise SystemExit(f"unexpected reading {text!r}")
    return syllable, tone


def order_key(syllable):
    # Alphabetical with ü sorted as u, right after the plain u: lu, lv, luan, lue, lun, luo.
    return (syllable.replace("v", "u"), "v" in syllable)


def load_readings(path):
    """Unicode char -> {syllable: {tones}}"""
    readings = collections.defaultdict(lambda: collections.defaultdict(set))
    with open(path, encoding="utf-8") as f:
        for m in re.finditer(r'0x([0-9A-Fa-f]+): "([^"]*)"', f.read()):
            ch = chr(int(m.group(1), 16))
            for text in m.group(2).split(","):
                syllable, tone = parse_reading(text)
                readings[ch][syllable].add(tone)
    return readings


def level1_codes():
    for hi in range(HANZI_FIRST_ROW, 0xD8):
        for lo in range(0xA1, 0xFF):
            code = (hi << 8) | lo
            if code <= LEVEL1_LAST:
                yield code


def hanzi_mapping():
    mapping = {}
    for hi in range(HANZI_FIRST_ROW, HANZI_LAST_ROW + 1):
        for lo in range(0xA1, 0xFF):
            try:
                ch = bytes([hi, lo]).decode("gb2312")
            except UnicodeDecodeError:
                continue
            u = ord(ch)
            if not UNICODE_FIRST <= u <= UNICODE_LAST:
                raise SystemExit(f"hanzi {ch} U+{u:04X} lies outside the direct table")
            mapping[u] = (hi << 8) | lo
    if len(mapping) != 6763:
        raise SystemExit(f"expected 6763 hanzi, got {len(mapping)}")
    return mapping


def tones_in_order(chain):
    """chain: list of tone sets of one run; True when a non-decreasing choice exists."""
    current = 0
    for tones in chain:
        fitting = [t for t in tones if t >= current]
        if not fitting:
            return False
        current = min(fitting)
    return True


def label_level1(chars, readings):
    options = [sorted(readings[ch], key=order_key) for ch in chars]
    for ch, opts in zip(chars, options):
        if not opts:
            raise SystemExit(f"no reading for {ch}")

    # Earliest and latest labelling that never goes back in syllable order; where they agree the
    # label is forced.
    early, prev = [], None
    for i, opts in enumerate(options):
        fit = [s for s in opts if prev is None or order_key(s) >= order_key(prev)]
        if not fit:
            raise SystemExit(f"{chars[i]} fits no syllable after {prev}")
        prev = fit[0]
        early.append(prev)
    late, nxt = [None] * len(chars), None
    for i in range(len(chars) - 1, -1, -1):
        fit = [s for s in options[i] if nxt is None or order_key(s) <= order_key(nxt)]
        nxt = fit[-1]
        late[i] = nxt

    labels = list(early)
    i = 0
    while i < len(chars):
        if early[i] == late[i]:
            i += 1
            continue
        j = i
        while j < len(chars) and early[j] != late[j]:
            j += 1
        labels[i:j] = resolve_stretch(chars, readings, labels, options, i, j)
        for k in range(i, j):
            print(f"  boundary {chars[k]} {early[k]}/{late[k]} -> {labels[k]}", file=sys.stderr)
        i = j
    return labels


def resolve_stretch(chars, readings, labels, options, i, j):
    """Labels for chars[i:j], undecided by syllable order alone, chosen by tone order."""
    found = set()
    for candidate in itertools.product(*(options[k] for k in range(i, j))):
        seq = ([labels[i - 1]] if i > 0 else []) + list(candidate)
        seq += [labels[j]] if j < len(chars) else []
        if any(order_key(a) > order_key(b) for a, b in zip(seq, seq[1:])):
            continue
        # The tones of the stretch and of its fixed neighbours must not go back within a run.
        first = i - 1 if i > 0 else i
        full = seq
        ok = True
        for syllable, group in itertools.groupby(zip(full, itertools.count(first)),
                                                 key=lambda p: p[0]):
            chain = [readings[chars[k]][syllable] for _, k in group]
            ok = ok and tones_in_order(chain)
        if ok:
            found.add(candidate)
    if len(found) != 1:
        raise SystemExit(f"undecided boundary at {''.join(chars[i:j])}: {sorted(found)}")
    return list(found.pop())


def write(path, text):
    with open(os.path.join(ROOT, path), "w", encoding="utf-8") as f:
        f.write(text)


HEADER = """\
// Generated by tools/gen_gb2312_table.py from Python's GB 2312 codec and the pinyin-data
// readings; do not edit. Regenerate with: python3 tools/gen_gb2312_table.py
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dict", default=DEFAULT_DICT, help="pinyin_dict.go of go-pinyin")
    args = parser.parse_args()

    readings = load_readings(args.dict)
    mapping = hanzi_mapping()
    codes = list(level1_codes())
    if len(codes) != 3755:
        raise SystemExit(f"expected 3755 level-1 codes, got {len(codes)}")
    chars = [bytes([c >> 8, c & 0xFF]).decode("gb2312") for c in codes]
    labels = label_level1(chars, readings)

    starts = []
    for code, label in zip(codes, labels):
        if not starts or starts[-1][1] != label:
            starts.append((code, label))
    if len({s for _, s in starts}) != len(starts):
        raise SystemExit("a syllable has two runs")
    if starts[0][0] != LEVEL1_FIRST:
        raise SystemExit("the first run does not start at B0A1")
    longest = max(len(s) for _, s in starts)

    print(f"{len(mapping)} hanzi, {len(starts)} syllables, {starts[0][1]}..{starts[-1][1]}",
          file=sys.stderr)

    h = HEADER + f"""
#pragma once

#include <QtGlobal>

/// The GB 2312 data behind ChineseUtil: the code of every GB 2312 hanzi by Unicode, and the first
/// level-1 code of each syllable. Constant, statically initialised.
class Gb2312Table final
{{
public:
    struct SyllableStart
    {{
        quint16 code; ///< first level-1 code of the syllable's run
        char syllable[{longest + 1}]; ///< toneless, upper case, ü written V (lüe: LUE)
    }};

    static constexpr char16_t UNICODE_FIRST = 0x{UNICODE_FIRST:04X};
    static constexpr char16_t UNICODE_LAST = 0x{UNICODE_LAST:04X};
    static constexpr int SYLLABLE_COUNT = {len(starts)};

    /// GB 2312 code (first byte * 256 + second byte) of U+UNICODE_FIRST + index; 0 when none.
    static const quint16 CODES[UNICODE_LAST - UNICODE_FIRST + 1];
    /// Sorted by code; the first entry starts at the first level-1 code, 0xB0A1.
    static const SyllableStart SYLLABLES[SYLLABLE_COUNT];

    /// The GB 2312 code of a hanzi, or 0 when c is not one of its 6763 hanzi.
    static quint16 gbCode(char16_t c)
    {{
        return c >= UNICODE_FIRST && c <= UNICODE_LAST ? CODES[c - UNICODE_FIRST] : 0;
    }}

private:
    Gb2312Table() = delete;
}};
"""
    rows = []
    values = [mapping.get(u, 0) for u in range(UNICODE_FIRST, UNICODE_LAST + 1)]
    for k in range(0, len(values), 12):
        rows.append("    " + ", ".join(f"0x{v:04X}" for v in values[k:k + 12]) + ",")
    first_char = dict(zip(codes, chars))
    syl_rows = [f'    {{0x{c:04X}, "{s.upper()}"}}, // {first_char[c]}' for c, s in starts]
    cpp = HEADER + f"""
#include "Gb2312Table.h"

const quint16 Gb2312Table::CODES[] = {{
{chr(10).join(rows)}
}};

const Gb2312Table::SyllableStart Gb2312Table::SYLLABLES[] = {{
{chr(10).join(syl_rows)}
}};
"""
    write("src/core/util/Gb2312Table.h", h)
    write("src/core/util/Gb2312Table.cpp", cpp)

    lines = [
        "# Generated by tools/gen_gb2312_table.py; do not edit.",
        "# Every GB 2312 level-1 character: code, character, all its toneless readings.",
    ]
    for code, ch in zip(codes, chars):
        lines.append(f"{code:04X}\t{ch}\t{' '.join(sorted(readings[ch], key=order_key))}")
    write("tests/core/data/gb2312_level1_readings.txt", "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
