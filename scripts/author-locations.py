#!/usr/bin/env python3
"""Writes the corridor pieces (data/templates/Lanes/<Name>.json) and the props along the walls
(data/templates/Props/<id>/<Prop>.json) of the locations added after the first five, and their
entries in data/config.json's `locations` (id, title, music, lane, icons, wall material), after
the existing ones in play order. The locations' clue words and levels come from the level table
(scripts/author-campaign.py); their palettes, fog and lights from the game's location look
(src/look/LocationLook.cpp), by id.
Run from the repository root: scripts/author-locations.py
"""
import json
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")

# id, title, lane template name, music, lane colours (floor, stripe, wall).
LOCATIONS = [
    ("museum", "Grand Museum", "Museum", "music_museum", ("#E2DCD2FF", "#9B6BFFFF", "#4A3F5CFF")),
    ("casino", "Emerald Casino", "Casino", "music_casino", ("#1C3A2CFF", "#1FC46EFF", "#3A2A24FF")),
    ("embassy", "The Embassy", "Embassy", "music_embassy",
     ("#2A2F3EFF", "#3D6BFFFF", "#E8E2D6FF")),
    ("arctic", "Arctic Base", "Arctic", "music_arctic", ("#DCEAF2FF", "#8FE6FFFF", "#5A6E7EFF")),
    ("jungle", "Jungle Airstrip", "Jungle", "music_jungle",
     ("#3E4A2AFF", "#B8E04AFF", "#5C4A32FF")),
    ("tower", "Sky Tower", "Tower", "music_tower", ("#1A1D24FF", "#C8D2E0FF", "#2C313CFF")),
]


def mesh(name, kind, color, shape="Box"):
    return {"type": "MeshRenderer",
            "fields": {"mesh": shape, "material": {"name": name, "kind": kind, "color": color}}}


def part(name, position, scale, kind, color, shape="Box"):
    return {"name": name, "transform": {"localPosition": list(position), "localScale": list(scale)},
            "components": [mesh(name, kind, color, shape)]}


def prop(children):
    return {"tag": "Scenery",
            "components": [{"type": "ConvertToEntity"},
                           {"type": "LevelScrollProvider", "fields": {"type": 2}},
                           {"type": "SceneryController", "fields": {"width": 12.0}}],
            "children": children}


def lane(floor, stripe, wall):
    length, middle = 63.86, 19.93  # the floor runs 12 units behind the root
    return {"tag": "Lane", "transform": {"localPosition": [0, 0, -20]},
            "components": [{"type": "ConvertToEntity"},
                           {"type": "LevelScrollProvider", "fields": {"type": 1}}],
            "children": [
                part("Floor", (0, -0.05, middle), (4.4, 0.1, length), "Lit", floor),
                part("Stripe", (0, 0.005, middle), (0.08, 0.01, length), "Unlit", stripe),
                part("wallLeft", (-2.3, 1.3, middle), (0.2, 2.6, length), "Lit", wall),
                part("wallRight", (2.3, 1.3, middle), (0.2, 2.6, length), "Lit", wall)]}


# The props of each location, three kinds standing beyond the walls (x = +-2.9), never in the
# lanes; the pool draws among them.
PROPS = {
    "museum": {
        "Statue": [part("Plinth", (2.9, 0.5, 0), (1.0, 1.0, 1.0), "Lit", "#D8D2C8FF"),
                   part("Body", (2.9, 1.6, 0), (0.5, 1.2, 0.5), "Lit", "#EEEAE2FF", "Cylinder"),
                   part("Head", (2.9, 2.45, 0), (0.45, 0.45, 0.45), "Lit", "#EEEAE2FF",
                        "Sphere")],
        "DisplayCase": [part("Stand", (-2.9, 0.45, 0), (1.2, 0.9, 1.2), "Lit", "#3A2E4AFF"),
                        part("Glass", (-2.9, 1.35, 0), (1.1, 0.9, 1.1), "Transparent",
                             "#C8E0FF50"),
                        part("Jewel", (-2.9, 1.2, 0), (0.3, 0.3, 0.3), "Unlit", "#B48CFFFF",
                             "Sphere")],
        "RopePost": [part("PostNear", (2.9, 0.5, -0.7), (0.12, 1.0, 0.12), "Lit", "#C9A648FF",
                          "Cylinder"),
                     part("PostFar", (2.9, 0.5, 0.7), (0.12, 1.0, 0.12), "Lit", "#C9A648FF",
                          "Cylinder"),
                     part("Rope", (2.9, 0.85, 0), (0.08, 0.08, 1.4), "Lit", "#6B3FA0FF")],
    },
    "casino": {
        "SlotMachine": [part("Cabinet", (2.9, 1.0, 0), (1.0, 2.0, 0.9), "Lit", "#1E5A3CFF"),
                        part("Screen", (2.38, 1.35, 0), (0.04, 0.6, 0.7), "Unlit", "#F2E6A0FF"),
                        part("Crown", (2.9, 2.15, 0), (1.1, 0.3, 1.0), "Lit", "#D4AF37FF")],
        "CardTable": [part("Felt", (-2.9, 0.8, 0), (1.4, 0.12, 1.8), "Lit", "#1FA45EFF"),
                      part("Base", (-2.9, 0.4, 0), (0.4, 0.8, 0.4), "Lit", "#3A2A24FF",
                           "Cylinder")],
        "ChipStack": [part("Chips0", (2.9, 0.15, 0), (0.6, 0.3, 0.6), "Lit", "#F4F4F4FF",
                           "Cylinder"),
                      part("Chips1", (2.9, 0.45, 0), (0.6, 0.3, 0.6), "Lit", "#1FC46EFF",
                           "Cylinder"),
                      part("Chips2", (2.9, 0.75, 0), (0.6, 0.3, 0.6), "Lit", "#2A2A2AFF",
                           "Cylinder")],
    },
    "embassy": {
        "FlagPole": [part("Pole", (2.9, 1.6, 0), (0.1, 3.2, 0.1), "Lit", "#C9C2B0FF", "Cylinder"),
                     part("Flag", (2.9, 2.7, 0.45), (0.04, 0.7, 0.9), "Lit", "#3D6BFFFF")],
        "Planter": [part("Pot", (-2.9, 0.4, 0), (0.9, 0.8, 0.9), "Lit", "#E8E2D6FF"),
                    part("Bush", (-2.9, 1.2, 0), (1.0, 1.0, 1.0), "Lit", "#3E7A4AFF", "Sphere")],
        "Bust": [part("Column", (2.9, 0.6, 0), (0.6, 1.2, 0.6), "Lit", "#E8E2D6FF", "Cylinder"),
                 part("Head", (2.9, 1.5, 0), (0.55, 0.6, 0.55), "Lit", "#B0A898FF", "Sphere")],
    },
    "arctic": {
        "IceBlock": [part("Block", (2.9, 0.6, 0), (1.2, 1.2, 1.2), "Transparent", "#BFEFFF90"),
                     part("Top", (2.9, 1.45, 0.2), (0.8, 0.5, 0.8), "Transparent", "#DFF8FF90")],
        "FuelDrum": [part("Drum", (-2.9, 0.55, 0), (0.8, 1.1, 0.8), "Lit", "#7E8C96FF",
                          "Cylinder"),
                     part("Band", (-2.9, 0.75, 0), (0.84, 0.1, 0.84), "Lit", "#E8E8E0FF",
                          "Cylinder")],
        "Antenna": [part("Mast", (2.9, 1.8, 0), (0.12, 3.6, 0.12), "Lit", "#A0AAB4FF",
                         "Cylinder"),
                    part("Dish", (2.9, 3.3, 0), (0.9, 0.9, 0.2), "Lit", "#E8F0F4FF", "Sphere")],
    },
    "jungle": {
        "Palm": [part("Trunk", (2.9, 1.5, 0), (0.3, 3.0, 0.3), "Lit", "#6B5034FF", "Cylinder"),
                 part("Leaves", (2.9, 3.1, 0), (1.6, 0.6, 1.6), "Lit", "#4E9A2EFF", "Sphere")],
        "SupplyCrate": [part("Crate", (-2.9, 0.5, 0), (1.0, 1.0, 1.0), "Lit", "#7A7A3AFF"),
                        part("Lid", (-2.9, 1.02, 0), (1.04, 0.06, 1.04), "Lit", "#5C5C2AFF")],
        "Generator": [part("Housing", (2.9, 0.6, 0), (1.0, 1.2, 1.6), "Lit", "#4A5230FF"),
                      part("Lamp", (2.9, 1.35, 0.5), (0.25, 0.25, 0.25), "Unlit", "#D8F06AFF",
                           "Sphere")],
    },
    "tower": {
        "Desk": [part("Top", (2.9, 0.75, 0), (1.2, 0.08, 1.8), "Lit", "#C8D2E0FF"),
                 part("Leg", (2.9, 0.37, 0), (0.2, 0.74, 1.6), "Lit", "#3A404CFF"),
                 part("Monitor", (2.9, 1.1, 0), (0.08, 0.5, 0.8), "Unlit", "#9FC8FFFF")],
        "ServerRack": [part("Rack", (-2.9, 1.1, 0), (0.9, 2.2, 1.0), "Lit", "#22262EFF"),
                       part("Lights", (-2.44, 1.3, 0), (0.02, 1.4, 0.7), "Unlit", "#8AE0FFFF")],
        "Planter": [part("Pot", (2.9, 0.35, 0), (0.8, 0.7, 0.8), "Lit", "#2C313CFF", "Cylinder"),
                    part("Fern", (2.9, 1.05, 0), (0.9, 0.9, 0.9), "Lit", "#4E8A5AFF", "Sphere")],
    },
}


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(value, out, indent=2)
        out.write("\n")
    print(os.path.relpath(path, os.path.join(DATA, "..")))


def main():
    templates = os.path.join(DATA, "templates")
    for location_id, _, lane_name, _, colours in LOCATIONS:
        write(os.path.join(templates, "Lanes", f"{lane_name}.json"), lane(*colours))
        for name, children in PROPS[location_id].items():
            write(os.path.join(templates, "Props", location_id, f"{name}.json"), prop(children))

    path = os.path.join(DATA, "config.json")
    with open(path, encoding="utf-8") as source:
        config = json.load(source)
    known = {location["id"]: location for location in config["locations"]}
    for location_id, title, lane_name, music, _ in LOCATIONS:
        entry = known.get(location_id)
        if entry is None:
            entry = {"id": location_id, "levels": []}
            config["locations"].append(entry)
        entry.update({"title": title, "gameSpeedMultiplier": 0, "music": music,
                      "lane": f"Lanes/{lane_name}", "icons": [],
                      "destructibleWallMaterial": "Wall"})
        entry.setdefault("clue", "")
    with open(path, "w", encoding="utf-8") as out:
        json.dump(config, out, indent=2)
        out.write("\n")
    print(os.path.relpath(path, os.path.join(DATA, "..")))


if __name__ == "__main__":
    main()
