#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

Seeds come from the bundled sample (each command, and the whole text), from
the string literals of the tests, and for the value conversions from every
value of the sample and every text of the enumeration tables. Files are named
seed-<sha1 of the content>, so running this again adds nothing twice.
"""
import hashlib
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def unescape(body):
    out, i = bytearray(), 0
    simple = {'n': 10, 'r': 13, 't': 9, '0': 0, '\\': 92, '"': 34, "'": 39, 'a': 7, 'b': 8, 'f': 12, 'v': 11}
    while i < len(body):
        c = body[i]
        if c != '\\':
            out += c.encode('latin-1', 'replace')
            i += 1
            continue
        e = body[i + 1]
        if e == 'x':
            j = i + 2
            while j < len(body) and body[j] in '0123456789abcdefABCDEF':
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in simple:
            out.append(simple[e])
            i += 2
        else:
            out += e.encode('latin-1', 'replace')
            i += 2
    return bytes(out)


def literals(paths):
    for path in paths:
        for match in LITERAL.finditer(path.read_text(encoding='latin-1')):
            yield unescape(match.group(1))


def write(target, seeds):
    folder = ROOT / 'fuzz' / 'corpus' / target
    folder.mkdir(parents=True, exist_ok=True)
    for seed in set(seeds):
        (folder / ('seed-' + hashlib.sha1(seed).hexdigest())).write_bytes(seed)


def main():
    sample = (ROOT / 'examples' / 'sample.txt').read_bytes()
    commands = [line + b'\r\n' for line in sample.splitlines() if line]
    test_sources = sorted((ROOT / 'tests').glob('*/*.cpp'))
    framed = [t for t in literals(test_sources) if b'[' in t]
    write('factory_walk', [sample] + commands + framed)
    write('factory_differential', [sample[:1024]] + commands + framed)
    cli_sources = sorted((ROOT / 'tests' / 'cli').glob('*.cpp')) if (ROOT / 'tests' / 'cli').is_dir() else []
    write('cli_decode', [sample] + commands + framed + [t for t in literals(cli_sources) if b'[' in t])

    values = set()
    for line in sample.splitlines():
        for segment in line.split(b'#'):
            if b'=' in segment:
                values.add(segment.split(b'=', 1)[1])
    values |= set(literals([ROOT / 'include' / 'brivane' / 'PosEnumTypes.h']))
    values |= {t for t in literals(sorted((ROOT / 'tests' / 'values').glob('*.cpp'))) if len(t) < 64}
    write('value_conversion', values)


if __name__ == '__main__':
    main()
