#!/usr/bin/env python3
"""Builds the app's glossary property list from the editable table.

The table (glossary/data/terms.tsv) is the source; resources/Defs-Ku.plist is
generated from it and copied into the app bundle. The app's search compares
code points, so the table is checked strictly for the app's orthography before
anything is written: a wrong letter form would make a term impossible to find.

Usage:
  tools/make_glossary.py                      # write resources/Defs-Ku.plist (XML)
  tools/make_glossary.py --format binary --output /tmp/Defs-Ku.plist
  tools/make_glossary.py --check              # validate; compare with the output if present

Python 3.11 standard library only.
"""

from __future__ import annotations

import argparse
import os
import plistlib
import re
import sys
import tempfile
import unicodedata
from dataclasses import dataclass
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
DEFAULT_TABLE = REPO_ROOT / "glossary" / "data" / "terms.tsv"
DEFAULT_OUTPUT = REPO_ROOT / "resources" / "Defs-Ku.plist"

HEADER = ["area", "english", "kurdi", "textDetail", "webImage"]
PLIST_KEYS = ["english", "kurdi", "textDetail", "webImage"]
AREAS = {"physics", "chemistry", "biology", "mathematics", "astronomy", "earth-science"}

HEH = "\u0647"
ZWNJ = "\u200c"

# Letter forms the app's texts never use, with the form to write instead.
FORBIDDEN = {
    "\u06d5": "ARABIC LETTER AE; write the vowel e as HEH + ZERO WIDTH NON-JOINER",
    "\u06a9": "ARABIC LETTER KEHEH; write k as ARABIC LETTER KAF U+0643",
    "\u064a": "ARABIC LETTER YEH; write y/i as ARABIC LETTER FARSI YEH U+06CC",
    "\u0649": "ARABIC LETTER ALEF MAKSURA; write y/i as ARABIC LETTER FARSI YEH U+06CC",
    "\u06be": "ARABIC LETTER HEH DOACHASHMEE; write h as ARABIC LETTER HEH U+0647",
}

# Characters allowed raw in a Commons file name inside the address; anything
# else (spaces, non-ASCII, '/', '?', '#') must be percent-encoded or is wrong.
_FILE_NAME = r"(?:[A-Za-z0-9_\-.,()'!*~+&;=:@$]|%[0-9A-Fa-f]{2})+"
_IMAGE_EXT = r"\.(?:svg|png|jpe?g|gif|tiff?|webp)"
PICTURE_ADDRESS = re.compile(
    r"https://commons\.wikimedia\.org/wiki/Special:FilePath/"
    r"(?P<name>" + _FILE_NAME + r")\?width=800",
)
HTML_TAG = re.compile(r"<\s*/?\s*[A-Za-z!]")
SENTENCE_END = re.compile(r"\.(?=\s|$)")


@dataclass(frozen=True)
class Entry:
    line: int
    area: str
    english: str
    kurdi: str
    textDetail: str
    webImage: str

    def plistRecord(self) -> dict[str, str]:
        return {key: getattr(self, key) for key in PLIST_KEYS}


class TableError(Exception):
    """A table that cannot be used; carries every problem with its line number."""

    def __init__(self, problems: list[str]):
        super().__init__("\n".join(problems))
        self.problems = problems


def _isWordChar(ch: str) -> bool:
    # ZWNJ joins the pieces of one word visually apart; it does not start a new word.
    return ch == ZWNJ or unicodedata.category(ch)[0] in ("L", "M")


def orthographyProblems(text: str) -> list[str]:
    """Returns the orthography faults of one field, each described once."""
    problems = []
    for ch, advice in FORBIDDEN.items():
        if ch in text:
            problems.append(f"U+{ord(ch):04X} {advice}")
    for index in range(len(text) - 1):
        if text[index] == HEH and text[index + 1] == ZWNJ:
            if index == 0 or not _isWordChar(text[index - 1]):
                problems.append(
                    f"HEH + ZWNJ at the start of a word (column {index + 1}); "
                    "a word that begins with the vowel e is written with ALEF WITH HAMZA ABOVE (ئه‌)"
                )
                break
    return problems


def pictureAddressProblem(address: str) -> str | None:
    match = PICTURE_ADDRESS.fullmatch(address)
    if not match:
        return (
            "picture address is not of the form "
            "https://commons.wikimedia.org/wiki/Special:FilePath/<File_name.ext>?width=800 "
            "(underscores for spaces, non-ASCII percent-encoded)"
        )
    if not re.search(_IMAGE_EXT + r"$", match.group("name"), re.IGNORECASE):
        return "picture address does not name an image file (.svg, .png, .jpg, .gif, .tif, .webp)"
    return None


def definitionProblems(text: str) -> list[str]:
    problems = []
    if not text.endswith("."):
        problems.append('definition does not end with a full stop "."')
    sentences = len(SENTENCE_END.findall(text))
    if not 1 <= sentences <= 3:
        problems.append(f"definition has {sentences} sentences; one to three are expected")
    if HTML_TAG.search(text):
        problems.append("definition contains HTML")
    return problems


def parseTable(text: str, name: str = "terms.tsv") -> list[Entry]:
    """Parses and validates the table text; raises TableError listing every problem."""
    problems: list[str] = []
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0].split("\t") != HEADER:
        problems.append(f"{name}:1: header must be: " + "\\t".join(HEADER))

    entries: list[Entry] = []
    firstLineOf: dict[str, int] = {}
    for number, line in enumerate(lines[1:], start=2):
        where = f"{name}:{number}"
        fields = line.split("\t")
        if len(fields) > len(HEADER):
            problems.append(f"{where}: a field contains a tab ({len(fields)} columns instead of {len(HEADER)})")
            continue
        if len(fields) < len(HEADER):
            problems.append(f"{where}: {len(fields)} columns instead of {len(HEADER)}")
            continue
        record = dict(zip(HEADER, fields))
        lineProblems = []
        for column, value in record.items():
            if value.strip() == "":
                lineProblems.append(f"empty field '{column}'")
            elif value != value.strip():
                lineProblems.append(f"field '{column}' has leading or trailing white space")
            elif any(unicodedata.category(ch) == "Cc" for ch in value):
                lineProblems.append(f"field '{column}' contains a control character")
            for fault in orthographyProblems(value):
                lineProblems.append(f"field '{column}': {fault}")
        if record["area"] and record["area"] not in AREAS:
            lineProblems.append(f"unknown area '{record['area']}' (one of {', '.join(sorted(AREAS))})")
        if record["textDetail"].strip():
            lineProblems.extend(definitionProblems(record["textDetail"]))
        if record["webImage"].strip():
            fault = pictureAddressProblem(record["webImage"])
            if fault:
                lineProblems.append(fault)
        key = record["english"].strip().casefold()
        if key:
            if key in firstLineOf:
                lineProblems.append(f"duplicate English term '{record['english']}' (first on line {firstLineOf[key]})")
            else:
                firstLineOf[key] = number
        if lineProblems:
            problems.extend(f"{where}: {fault}" for fault in lineProblems)
        else:
            entries.append(Entry(line=number, **record))
    if not problems and not entries:
        problems.append(f"{name}: the table has no entries")
    if problems:
        raise TableError(problems)
    return entries


def readTable(path: Path) -> list[Entry]:
    data = path.read_bytes()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[: error.start].count(b"\n") + 1
        raise TableError([f"{path.name}:{line}: not valid UTF-8"]) from None
    return parseTable(text, path.name)


def plistData(entries: list[Entry], binary: bool) -> bytes:
    records = [entry.plistRecord() for entry in entries]
    fmt = plistlib.FMT_BINARY if binary else plistlib.FMT_XML
    return plistlib.dumps(records, fmt=fmt, sort_keys=True)


def writeAtomically(path: Path, data: bytes) -> None:
    # A half-written plist in resources/ would break every build that copies it.
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(prefix=path.name + ".", dir=path.parent)
    try:
        with os.fdopen(handle, "wb") as stream:
            stream.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        Path(temporary).unlink(missing_ok=True)
        raise


def outputDifference(entries: list[Entry], path: Path) -> str | None:
    """Describes how the property list at path differs from the table, or None."""
    try:
        with path.open("rb") as stream:
            stored = plistlib.load(stream)
    except (plistlib.InvalidFileException, ValueError, OSError) as error:
        return f"{path}: not a readable property list ({error})"
    expected = [entry.plistRecord() for entry in entries]
    if not isinstance(stored, list):
        return f"{path}: root is not an array"
    if len(stored) != len(expected):
        return f"{path}: {len(stored)} entries, the table gives {len(expected)}"
    for index, (have, want) in enumerate(zip(stored, expected)):
        if have != want:
            return f"{path}: entry {index} differs from table line {entries[index].line} ('{want['english']}')"
    return None


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Build resources/Defs-Ku.plist from glossary/data/terms.tsv.")
    parser.add_argument("--format", choices=("xml", "binary"), default="xml", help="property list encoding (default xml)")
    parser.add_argument("--output", type=Path, default=DEFAULT_OUTPUT, help=f"output file (default {DEFAULT_OUTPUT.relative_to(REPO_ROOT)})")
    parser.add_argument("--table", type=Path, default=DEFAULT_TABLE, help=f"source table (default {DEFAULT_TABLE.relative_to(REPO_ROOT)})")
    parser.add_argument("--check", action="store_true", help="validate only; if the output exists, verify it holds exactly what the table gives")
    args = parser.parse_args(argv)

    try:
        entries = readTable(args.table)
    except TableError as error:
        for problem in error.problems:
            print(problem, file=sys.stderr)
        return 1
    except OSError as error:
        print(f"{args.table}: {error.strerror}", file=sys.stderr)
        return 1

    if args.check:
        if args.output.exists():
            difference = outputDifference(entries, args.output)
            if difference:
                print(difference, file=sys.stderr)
                return 1
            print(f"{args.table.name}: {len(entries)} entries valid; {args.output} is up to date")
        else:
            print(f"{args.table.name}: {len(entries)} entries valid; {args.output} does not exist")
        return 0

    writeAtomically(args.output, plistData(entries, binary=args.format == "binary"))
    print(f"wrote {len(entries)} entries to {args.output} ({args.format})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
