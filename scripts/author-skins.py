#!/usr/bin/env python3
"""Writes the skin templates (data/templates/Skins/<id>.json) from the Agent template and the
table below, and the matching `skins` list of data/config.json (ids, rarities, availabilities,
prices and unlock routes). Every skin shares the Agent's animations, hit box and pieces; what
differs is the look: suit, skin and visor colours, and the AgentLook that dresses the figure
(hair, hat, glasses, mask, backpack, cape and their colours).
Run from the repository root: scripts/author-skins.py
"""
import json
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
USUAL, RARE, EPIC, LEGEND, EVENT = range(5)
DEFAULT, GIFT, CASE = range(3)

# id, rarity, availability, cost, levelsToUnlock, adsToUnlock, suit, skin, visor
# The first skin is the one every player starts with. Usual skins are earned by completed
# levels (the road map shows them) or bought; "Redmask" and "Brannock" are the first trial skins;
# Rare skins are won in the bonus case game (Case) or as gift-level prizes (Gift). A skin carries
# a price only where one is charged: coins (cost) for the Usual and Rare skins the skins screen
# sells, advertisements (adsToUnlock) for the Epic skins its random unlock counts towards. Legend
# skins are the player's as soon as they are picked, and Event skins are only shown.
SKINS = [
    ("Agent", USUAL, [DEFAULT], 0, 0, 0, "#1E1E1E", "#E0B89A", "#101010"),
    ("Ninja", USUAL, [DEFAULT], 1500, 3, 0, "#202040", "#E0B89A", "#C02020"),
    ("Redmask", USUAL, [DEFAULT], 2000, 7, 0, "#A01818", "#D8A888", "#F4F4F4"),
    ("Scout", USUAL, [DEFAULT], 2000, 12, 0, "#4A6B2A", "#C89070", "#303010"),
    ("Brannock", USUAL, [DEFAULT], 2500, 18, 0, "#6B4A2A", "#F0C8A8", "#204060"),
    ("Courier", USUAL, [DEFAULT], 2500, 25, 0, "#E07020", "#8A5A3A", "#101010"),
    ("Diver", USUAL, [DEFAULT], 3000, 33, 0, "#1A6A8A", "#E0B89A", "#FFD040"),
    ("Hacker", USUAL, [DEFAULT], 3000, 42, 0, "#203020", "#D0A080", "#30FF60"),
    ("Cyborg", RARE, [CASE], 4000, 0, 0, "#7A8A99", "#B0C0D0", "#00E0FF"),
    ("Ghost", RARE, [GIFT], 4000, 0, 0, "#B4B8CC", "#F0E0D0", "#8080FF"),
    ("Sentinel", RARE, [CASE], 4000, 0, 0, "#305080", "#C89878", "#FF8000"),
    ("Corsair", RARE, [GIFT], 4500, 0, 0, "#602030", "#A87050", "#E0C060"),
    ("Golden", EPIC, [DEFAULT], 0, 0, 0, "#E0B020", "#E0B89A", "#101010"),
    ("Falcon", EPIC, [DEFAULT], 0, 0, 4, "#5A5F6A", "#C8A080", "#FFB000"),
    ("Phantom", LEGEND, [CASE, GIFT], 0, 0, 0, "#301040", "#E0B89A", "#101010"),
    ("Shadow", LEGEND, [DEFAULT], 0, 0, 0, "#0A0A0A", "#707070", "#FF0040"),
    ("Frost", EVENT, [DEFAULT], 0, 0, 0, "#A0E0FF", "#F8E8E0", "#FFFFFF"),
    ("Reveller", EVENT, [DEFAULT], 0, 0, 0, "#C02080", "#E8B898", "#FFE000"),
]

# How each skin dresses the agent figure (the AgentLook component): hair colour, accent colour
# (belt, gloves, shoes), accessory colour, and the accessories by name.
LOOKS = {
    "Agent": ("#2A1A10", "#0A0A0C", "#101012", dict(hair="short", glasses="shades")),
    "Ninja": ("#101010", "#101018", "#0C0C14", dict(hair="none", mask="ninja")),
    "Redmask": ("#3A2010", "#1A0808", "#C01818", dict(hair="spiky", mask="eyes")),
    "Scout": ("#6A4A20", "#2A2A18", "#5A4A2A", dict(hair="short", hat="cap", backpack="pack")),
    "Brannock": ("#8A5030", "#2A1A10", "#4A3020", dict(hair="short", hat="fedora",
                                                       cape="long")),
    "Courier": ("#101010", "#303030", "#F0F0F0", dict(hair="short", hat="cap",
                                                      backpack="pack")),
    "Diver": ("#1A1A1A", "#0A3040", "#FFD040", dict(hair="none", glasses="goggles",
                                                    backpack="jetpack")),
    "Hacker": ("#2A2A2A", "#101810", "#30FF60", dict(hair="long", hat="beanie",
                                                     glasses="visor")),
    "Cyborg": ("#C0C8D0", "#404850", "#00E0FF", dict(hair="none", hat="helmet",
                                                     glasses="visor")),
    "Ghost": ("#F0F0F0", "#8C90A8", "#F4F4FF", dict(hair="none", mask="full", cape="long")),
    "Sentinel": ("#202020", "#182840", "#FF8000", dict(hair="short", hat="helmet",
                                                       backpack="jetpack")),
    "Corsair": ("#1A1008", "#3A1018", "#E0C060", dict(hair="long", cape="short",
                                                      glasses="shades")),
    "Golden": ("#E0C050", "#806010", "#FFE080", dict(hair="spiky", glasses="shades",
                                                     cape="long")),
    "Falcon": ("#3A3A3A", "#2A2E34", "#FFB000", dict(hair="short", glasses="goggles",
                                                     backpack="jetpack")),
    "Phantom": ("#101010", "#180820", "#8040C0", dict(hair="none", mask="full", cape="long")),
    "Shadow": ("#050505", "#050505", "#FF0040", dict(hair="none", mask="ninja", cape="short")),
    "Frost": ("#E8F4FF", "#6090B0", "#FFFFFF", dict(hair="spiky", hat="beanie",
                                                    glasses="goggles")),
    "Reveller": ("#FFE000", "#600830", "#1A1A1A", dict(hair="long", hat="fedora",
                                                       glasses="shades")),
}


def recolour(node, colours):
    for component in node.get("components", []):
        if component["type"] == "MeshRenderer":
            material = component["fields"]["material"]
            if material["name"] in colours:
                material["color"] = colours[material["name"]] + "FF"
    for child in node.get("children", []):
        recolour(child, colours)


def main():
    with open(os.path.join(DATA, "templates", "Skins", "Agent.json"), encoding="utf-8") as f:
        base = json.load(f)
    entries = []
    for skin_id, rarity, availability, cost, levels, ads, suit, skin, visor in SKINS:
        template = json.loads(json.dumps(base))
        recolour(template, {"Suit": suit, "Skin": skin, "Visor": visor})
        hair, accent, accessory, parts = LOOKS[skin_id]
        look = {"suitColor": suit + "FF", "skinColor": skin + "FF", "hairColor": hair + "FF",
                "accentColor": accent + "FF", "accessoryColor": accessory + "FF"}
        look.update(parts)
        template["components"] = [c for c in template["components"] if c["type"] != "AgentLook"]
        template["components"].append({"type": "AgentLook", "fields": look})
        with open(os.path.join(DATA, "templates", "Skins", skin_id + ".json"), "w",
                  encoding="utf-8") as out:
            json.dump(template, out, indent=2)
            out.write("\n")
        entries.append({"id": skin_id, "rarity": rarity, "availability": availability,
                        "cost": cost, "prefab": "Skins/" + skin_id, "levelsToUnlock": levels,
                        "adsToUnlock": ads})
    path = os.path.join(DATA, "config.json")
    with open(path, encoding="utf-8") as f:
        config = json.load(f)
    config["skins"] = entries
    with open(path, "w", encoding="utf-8") as out:
        json.dump(config, out, indent=2)
        out.write("\n")
    print(f"{len(entries)} skins")


if __name__ == "__main__":
    main()
