#!/usr/bin/env python3
"""Authors the campaign: the timing of play, the difficulty curve of every location, the level
table generated from it (every row proved by the solver), the obstacle ranges, and what the
tables do not hold (hints, timing zones, level times, road-map events), into data/.

  scripts/author-campaign.py [--tool PATH] [--keep-levels] [--jobs N] [--seed N]
  scripts/author-campaign.py --describe      the tables of docs/levels.md about the campaign

1. Timing (data/config.json): nothing waits for the player. An obstacle comes into swipe range
   SWIPE_RANGE units away (slow motion opens there and ends seven units nearer, before the ten
   units at which the game would stop the obstacles for the swipe), about 1.3 s before it arrives
   at the base speed of 20 units a second. A move holds its anchor for HOLD seconds, so a swipe at
   once and a swipe a second later both carry the body through; a swipe two seconds late comes
   after the obstacle. The good timing window, where the game praises a correct swipe and the
   timing zone shows green, runs from GOOD_FAR to GOOD_NEAR units: where a player who reacts in
   half a second swipes. The judging distance (tutorialDistance) is GOOD_FAR, so a swipe in the
   window is judged against the obstacle it is for, and obstacles stand SPACING units apart (plus
   their range), so the last move's clip has ended when the next comes into range, and a player
   who swiped a second late is back at rest when the next obstacle reaches the judging distance
   (a hint shows only to a player at rest).
2. The curve (data/levels/curve.csv): per location 15 levels; the obstacle count and the target
   difficulty (decision bits, docs/levels-format.md) rise within a location and each location
   starts above the middle of the one before; each location brings in its own templates, one at
   a time, spread so that something new comes at least every 5 levels; the last obstacle of a
   level, which carries the clue letter, is one that a single move passes, so a player who passes
   it has the letter.
3. The level table (data/levels/levels.csv): the tutorial's rows as they are, then what
   `lightfoot-tool generate` writes from the curve (skipped with --keep-levels); the obstacle
   range table (data/levels/ranges.csv); both imported with scripts/import-levels.
4. Hints: every obstacle of the training stops the game for its move (the training keeps its
   wait, so a player of any speed gets through it); after it, the first obstacle of each kind,
   and the first that none of the moves shown so far passes, stops the game with the hint of one
   of its moves. Timing zones: every obstacle of every level and of the gift level shows both
   colours. Level times: the level's length at the base
   speed with its largest ranges, and a quarter more. Road-map events: the level that brings in
   cameras, and the one that brings in flame throwers.
Run from the repository root after scripts/author-obstacles.py and scripts/author-locations.py.
"""
import argparse
import csv
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
DATA = os.path.join(ROOT, "data")
LEVELS = os.path.join(DATA, "levels")
RIGHT, LEFT, UP, DOWN, UP_RIGHT, UP_LEFT, DOWN_RIGHT, DOWN_LEFT = range(1, 9)
BOTH = 3  # TimingZoneHint

SWIPE_RANGE = 26.0   # slowMotionDistance
GOOD_FAR = 17.0      # minDistance and tutorialDistance
GOOD_NEAR = 13.0     # criticalDistance
SPACING = 50.0       # the shared distance between obstacles
RANGE = (1.0, 4.0)   # every id's extra distance
HOLD = 1.4           # seconds a move holds its anchor
BASE_SPEED = 20.0
LEVELS_PER_LOCATION = 15

# The locations in play order with their clue words (15 letters each, 16 characters at most so
# the level complete screen's row fits) and the templates each brings in, in order.
CAMPAIGN = [
    ("city", "Night City", "SURVEILLANCE VAN",
     ["S5", "S6", "MOV1", "S10", "CAM1", "S9", "MOV2", "MOV4", "CAM2", "MOV3"]),
    ("harbor", "Harbour Docks", "INFILTRATION OPS",
     ["FL4", "S7", "FL2", "DESTR1", "S8", "FL3", "CAM3", "DESTR3", "FL1"]),
    ("lab", "Secret Lab", "CRYPTOGRAPHY LAB",
     ["COMB1", "DESTR2", "COMB2", "MOV5", "DESTR4", "COMB3", "COMB4", "CAM4"]),
    ("vault", "Bank Vault", "SAFECRACKING JOB", ["COMB5", "COMB6", "FL5", "CAM5", "MOV6", "S13",
                                                 "S11"]),
    ("museum", "Grand Museum", "PRICELESS CANVAS", ["S12", "S14", "DESTR5", "S19", "MOV7"]),
    ("casino", "Emerald Casino", "COUNTERFEIT CHIP", ["CAM6", "CAM7", "COMB7", "COMB8", "FL6"]),
    ("embassy", "The Embassy", "DIPLOMATIC POUCH", ["FL7", "S15", "S16", "CAM8"]),
    ("arctic", "Arctic Base", "POLAR EXPEDITION", ["DESTR6", "S17", "S18"]),
    ("jungle", "Jungle Airstrip", "HIDDEN AIRSTRIPS", ["MOV8", "COMB9", "DESTR7"]),
    ("tower", "Sky Tower", "MISSION COMPLETE", ["COMB10", "MOV9", "FL8"]),
]
TUTORIAL_IDS = ["S1", "S2", "S3", "S4"]

FOLDERS = {"DESTR": "Destructible", "FL": "Flamers", "COMB": "CombinedLasers",
           "MOV": "MovableLasers", "CAM": "Cameras", "S": "Lasers"}
KIND_HINTS = {
    1: "Moving lasers: watch where they will be",
    2: "Combined lasers: find the one gap",
    3: "Stay out of the camera's view",
    4: "Flames light up as you come near: find the side that goes out",
    5: "Glass and walls break: go through where no laser is",
}
MOVE_HINTS = {
    RIGHT: "Swipe right to dodge", LEFT: "Swipe left to dodge", UP: "Swipe up to jump",
    DOWN: "Swipe down to slide under", UP_RIGHT: "Swipe up and right to leap to the high right",
    UP_LEFT: "Swipe up and left to leap to the high left",
    DOWN_RIGHT: "Swipe down and right to slide low to the right",
    DOWN_LEFT: "Swipe down and left to slide low to the left",
}

# The training's practice obstacles: the move it has taught, asked once more.
TRAINING_HINTS = {**MOVE_HINTS, UP: "Jump at the right moment", DOWN: "Swipe down to slide"}


def template_path(obstacle_id):
    for prefix in ("DESTR", "FL", "COMB", "MOV", "CAM", "S"):
        if prefix in obstacle_id:
            number = obstacle_id
            for p in ("DESTR", "FL", "COMB", "MOV", "CAM", "S"):
                number = number.replace(p, "")
            return f"Obstacles/{FOLDERS[prefix]}/{int(number)}"
    raise SystemExit(f"author-campaign: {obstacle_id} is no obstacle id")


def provider(path):
    with open(os.path.join(DATA, "templates", path + ".json"), encoding="utf-8") as source:
        template = json.load(source)
    for component in template["components"]:
        if component["type"] == "ObstacleProvider":
            return component["fields"]
    raise SystemExit(f"author-campaign: {path} has no ObstacleProvider")


def moves_of(obstacle_id):
    return provider(template_path(obstacle_id))["moves"]


def all_ids():
    ids = []
    for prefix, folder in FOLDERS.items():
        for name in sorted(os.listdir(os.path.join(DATA, "templates", "Obstacles", folder))):
            ids.append(f"{prefix}{name[:-5]}")
    return sorted(ids, key=lambda i: (template_path(i).split("/")[1], int(template_path(i).split("/")[2])))


def target(location_index, level):
    """The curve: the target difficulty and the obstacle count of a level."""
    progress = level / (LEVELS_PER_LOCATION - 1)
    difficulty = 10.0 + 2.6 * location_index + 4.0 * progress
    obstacles = round(5 + 1.0 * location_index + 3.5 * progress)
    return difficulty, obstacles


def introductions(count):
    """The levels (0-based) at which a location's `count` new templates come in: spread evenly,
    the first on the first level."""
    return [round(i * LEVELS_PER_LOCATION / count) for i in range(count)]


def write_curve(path):
    known = list(TUTORIAL_IDS)
    rows = []
    for index, (location, title, word, new) in enumerate(CAMPAIGN):
        letters = word.replace(" ", "")
        assert len(letters) == LEVELS_PER_LOCATION and len(word) <= 16, word
        at = introductions(len(new))
        for level in range(LEVELS_PER_LOCATION):
            introduce = [new[k] for k, first in enumerate(at) if first == level]
            known_now = known + introduce
            # The latest templates come up twice as often.
            recent = [i for i in known_now if i not in TUTORIAL_IDS][-8:]
            pool = [i for i in known_now] + recent
            last = [i for i in known_now if len(moves_of(i)) == 1]
            difficulty, obstacles = target(index, level)
            rows.append([f"{title} {level + 1}", location, obstacles, f"{difficulty:.1f}",
                         "/".join(pool), "/".join(introduce), "/".join(last), letters[level]])
            known = known_now
    with open(path, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(["mission", "location", "obstacles", "difficulty", "pool", "introduce",
                         "last", "clue"])
        writer.writerows(rows)


def write_ranges(path, config):
    rows = [[i, f"{RANGE[0]:g}", f"{RANGE[1]:g}"] for i in all_ids()]
    with open(path, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(["id", "min", "max"])
        writer.writerows(rows)
    config["obstacleRangeSettings"] = [{"id": i, "min": RANGE[0], "max": RANGE[1]}
                                       for i in all_ids()]


def set_timing(config):
    shared = config["sharedObstacleSettings"]
    shared.update({"distance": SPACING, "slowMotionDistance": SWIPE_RANGE,
                   "tutorialDistance": GOOD_FAR, "minDistance": GOOD_FAR,
                   "criticalDistance": GOOD_NEAR})
    for move in config["playerMoves"]:
        move["duration"] = HOLD


def load_config():
    with open(os.path.join(DATA, "config.json"), encoding="utf-8") as source:
        return json.load(source)


def save_config(config):
    with open(os.path.join(DATA, "config.json"), "w", encoding="utf-8") as out:
        json.dump(config, out, indent=2)
        out.write("\n")


def run(command):
    print("author-campaign: " + " ".join(command), flush=True)
    subprocess.run(command, check=True, cwd=ROOT)


def prepare(config):
    """Timing, ranges and a level for every campaign location that has none yet, so the content
    loads and the generator can prove rows in it."""
    set_timing(config)
    write_ranges(os.path.join(LEVELS, "ranges.csv"), config)
    for location in config["locations"]:
        if location["id"] != "tutorial" and not location["levels"]:
            location["levels"] = [{"data": "S5", "obstacleReward": 10, "clueReward": 5,
                                   "time": 30, "levelEvent": 0, "obstacles": [
                                       {"prefab": "Obstacles/Lasers/5"}]}]
            location["clue"] = "A"


def generate(tool, jobs, seed):
    curve = os.path.join(LEVELS, "curve.csv")
    write_curve(curve)
    with open(os.path.join(LEVELS, "levels.csv"), encoding="utf-8") as source:
        tutorial = [row for row in csv.reader(source) if len(row) > 1 and row[1] == "tutorial"]
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "levels.csv")
        run([tool, "--content", "data", "generate", "--curve", curve, "--out", out,
             "--jobs", str(jobs), "--seed", str(seed)])
        with open(out, encoding="utf-8") as source:
            generated = list(csv.reader(source))[1:]
    with open(os.path.join(LEVELS, "levels.csv"), "w", newline="", encoding="utf-8") as target_file:
        writer = csv.writer(target_file, lineterminator="\n")
        writer.writerow(["mission", "location", "obstacles", "obstaclesCount", "clue"])
        writer.writerows(tutorial + generated)


def finish(config):
    """Hints, timing zones, level times and road-map events on the imported levels."""
    taught = set()
    kinds = set()
    first_event = {}
    for location in config["locations"]:
        for number, level in enumerate(location["levels"]):
            length = 0.0
            for record in level["obstacles"]:
                fields = provider(record["prefab"])
                kind, moves = fields["type"], fields["moves"]
                length += SPACING + RANGE[1]
                record["timingZoneHint"] = BOTH
                if location["id"] == "tutorial":
                    # The training keeps its wait: every obstacle stops the game for its move,
                    # so a player of any speed gets through it.
                    if not record["tutorial"]:
                        record["tutorial"] = True
                        record["tutorialMove"] = moves[0]
                        record["tutorialText"] = TRAINING_HINTS[moves[0]]
                    taught.add(record["tutorialMove"])
                    kinds.add(kind)
                    continue
                new_kind = kind not in kinds
                new_move = not taught.intersection(moves)
                record["tutorial"] = new_kind or new_move
                if record["tutorial"]:
                    # A move the player knows where there is one, else the first the obstacle
                    # declares; the hint says the kind when the kind is new.
                    known = [m for m in moves if m in taught]
                    move = known[0] if known else moves[0]
                    record["tutorialMove"] = move
                    record["tutorialText"] = KIND_HINTS[kind] if new_kind else MOVE_HINTS[move]
                    taught.add(move)
                    kinds.add(kind)
                    if kind in (3, 4) and kind not in first_event:
                        first_event[kind] = (location["id"], number)
                else:
                    record["tutorialMove"] = 0
                    record["tutorialText"] = ""
            level["time"] = math.ceil(1.25 * (length + 45.0) / BASE_SPEED)
    for location in config["locations"]:
        for number, level in enumerate(location["levels"]):
            level["levelEvent"] = 0
            if first_event.get(3) == (location["id"], number):
                level["levelEvent"] = 1  # Camera
            if first_event.get(4) == (location["id"], number):
                level["levelEvent"] = 2  # Flamer
    for record in config["giftLevel"]["obstacles"]:
        record["timingZoneHint"] = BOTH


def describe():
    """The Markdown tables of docs/levels.md that come from this script: the locations and the
    timing."""
    config = load_config()
    known = {location["id"]: location for location in config["locations"]}
    print("| # | id | title | levels | clue word | music | brings in |")
    print("|---|---|---|---|---|---|---|")
    tutorial = known["tutorial"]
    print(f"| 0 | tutorial | {tutorial['title']} | {len(tutorial['levels'])} | - | "
          f"{tutorial['music']} | {', '.join(TUTORIAL_IDS)} (jump, slide, step) |")
    for number, (location_id, _, word, new) in enumerate(CAMPAIGN, start=1):
        location = known[location_id]
        at = introductions(len(new))
        brings = ", ".join(f"{i} ({first + 1})" for i, first in zip(new, at))
        print(f"| {number} | {location_id} | {location['title']} | {len(location['levels'])} | "
              f"{word} | {location['music']} | {brings} |")
    shared = config["sharedObstacleSettings"]
    speed = config["gameSpeed"]
    print()
    print("| timing | units | seconds before the obstacle arrives |")
    print("|---|---|---|")
    for name, value in (("comes into swipe range (slowMotionDistance)", shared["slowMotionDistance"]),
                        ("judged against (tutorialDistance)", shared["tutorialDistance"]),
                        ("good timing window from (minDistance)", shared["minDistance"]),
                        ("good timing window to (criticalDistance)", shared["criticalDistance"])):
        print(f"| {name} | {value:g} | {value / speed:.2f} |")
    print(f"| obstacles apart (distance, plus {RANGE[0]:g} to {RANGE[1]:g}) | {shared['distance']:g}"
          f" | {shared['distance'] / speed:.2f} |")
    print(f"| a move holds its anchor (duration) | - | {config['playerMoves'][0]['duration']:g} |")


def main():
    if sys.argv[1:] == ["--describe"]:
        describe()
        return
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", default=os.path.join(ROOT, "build/release/src/tools/lightfoot-tool"))
    parser.add_argument("--keep-levels", action="store_true",
                        help="import data/levels/ as it is instead of generating it anew")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--seed", type=int, default=25)
    args = parser.parse_args()
    if not os.access(args.tool, os.X_OK):
        sys.exit(f"author-campaign: no lightfoot-tool at {args.tool} (build it or pass --tool)")
    config = load_config()
    prepare(config)
    save_config(config)
    if not args.keep_levels:
        generate(args.tool, args.jobs, args.seed)
    # Fresh obstacle records: the import keeps a record's fields by its place, and the old levels'
    # hints and keys would land on other obstacles.
    for location in config["locations"]:
        if location["id"] != "tutorial":
            for level in location["levels"]:
                level["obstacles"] = [{"prefab": template_path(i)}
                                      for i in level["data"].split("/")]
    save_config(config)
    run(["scripts/import-levels", "--tool", args.tool])
    config = load_config()
    finish(config)
    save_config(config)
    # Once more, so config.json is written as the tool writes it; the fields above survive.
    run(["scripts/import-levels", "--tool", args.tool])


if __name__ == "__main__":
    main()
