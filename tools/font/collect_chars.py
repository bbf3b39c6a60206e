"""Prints, sorted and on one line, every CJK character (ideographs, CJK punctuation and fullwidth
forms) found in the given UTF-8 text files."""
import sys


def is_cjk(ch):
    c = ord(ch)
    return (0x2E80 <= c <= 0x9FFF) or (0xF900 <= c <= 0xFAFF) or (0xFF00 <= c <= 0xFFEF)


found = set()
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        found.update(ch for ch in f.read() if is_cjk(ch))
print("".join(sorted(found)))
