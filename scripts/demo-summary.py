#!/usr/bin/env python3
"""Turns the headless runner's dumps (one JSON object a line, on standard input) into a short
summary for people: the screens the game went through and the state at the end.
Usage: second-look --headless --script FILE | scripts/demo-summary.py"""
import json
import sys

SCREENS = {
    "room_first": "splash",
    "room_00_start": "main menu",
    "room_01_level": "level select",
    "room_level": "play screen",
    "room_02_opciones": "options",
    "room_status": "statistics",
    "room_credits": "credits",
    "room_pub": "more games",
}
DIFFERENCES = 5
LIVES = 3


def plural(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def main():
    dumps = [json.loads(line) for line in sys.stdin if line.strip()]
    if not dumps:
        print("The game printed no state.")
        return 1
    screens = ["splash"]  # the game always starts on it; the first dump comes after it
    for d in dumps:
        name = SCREENS.get(d["room"], d["room"])
        if name != screens[-1]:
            screens.append(name)
    end = dumps[-1]
    v = end["vars"]
    print("Screens visited: " + ", then ".join(screens) + ".")
    where = SCREENS.get(end["room"], end["room"])
    if end["room"] == "room_level":
        found = end["counts"].get("found_mark", 0) // 2
        state = "level %s on the play screen: %d of %d differences found, %s, %d of %d lives left" % (
            v["level"], found, DIFFERENCES, plural(v["no"] or 0, "miss", "misses"), v["lives"], LIVES)
    else:
        state = "the %s" % where
    print("At the end (after %s, %.1f seconds of play): %s; score %s." % (
        plural(end["frame"], "frame", "frames"), end["frame"] / 60, state, v["score"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
