#!/usr/bin/env python3
"""Writes the obstacle templates that are built from laser beams, bars, camera views, flame jets
and breakable panes into data/templates/Obstacles/ (the hand-made first templates of each kind
are left as they are).

Coordinates are the template's local units: the obstacle root is at half scale, so twice the
world units. The character's body at each move's anchor, in these units (x range, y range):
  Up       [-0.6, 0.6] x [4.0, 7.2]     Down      [-0.6, 0.6] x [0.4, 1.4]  (sliding)
  Right    [ 2.6, 3.8] x [0.4, 3.6]     Left      [-3.8,-2.6] x [0.4, 3.6]
  UpRight  [ 2.6, 3.8] x [4.0, 7.2]     UpLeft    [-3.8,-2.6] x [4.0, 7.2]
  DownRight[ 2.6, 3.8] x [-0.8, 0.2]    DownLeft  [-3.8,-2.6] x [-0.8, 0.2] (sliding, low)
Each template lists the moves whose body box no hazard touches when the obstacle passes; the
playability check of the tools plays every move against it to prove that. For templates of fixed
beams and bars the script also works the moves out from the boxes and stops when the list
differs. Combined patterns hold two hazards that one move must pass: two kinds side by side in
one plane (a camera or a flame beside beams, a pane beside bars), or two grids one behind the
other (DEPTH apart) that only the move both leave open passes, held through both.
Run from the repository root: scripts/author-obstacles.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "templates",
                    "Obstacles")
RIGHT, LEFT, UP, DOWN, UP_RIGHT, UP_LEFT, DOWN_RIGHT, DOWN_LEFT = range(1, 9)
LASER, MOVABLE, COMBINED, CAMERA, FLAMER, DESTRUCTIBLE = range(6)
LASER_RED = "#FF2A2AFF"
METAL = "#3A3F4AFF"
BEAM = 0.16


def mesh(kind, color, shape="Box", name=None):
    return {"type": "MeshRenderer",
            "fields": {"mesh": shape, "material": {"name": name or kind, "kind": {
                "Laser": "Additive", "Metal": "Lit", "Glass": "Transparent", "Wall": "Lit",
                "CameraView": "Transparent", "Camera": "Lit", "CameraLens": "Unlit"}[kind],
                "color": color}}}


def node(name, position, scale, components=(), children=None, tag=None):
    out = {"name": name}
    if tag:
        out["tag"] = tag
    out["transform"] = {"localPosition": list(position), "localScale": list(scale)}
    out["components"] = list(components)
    if children:
        out["children"] = children
    return out


def laser_parts():
    return [mesh("Laser", LASER_RED), {"type": "Collider", "fields": {"shape": "Box"}},
            {"type": "Trigger", "fields": {"type": 0}}]


def beam(name, y, x0=-4.0, x1=4.0, moving=None, z=0):
    """A horizontal laser at height y from x0 to x1."""
    parts = laser_parts()
    if moving:
        parts.append(moving)
    return node(name, ((x0 + x1) / 2, y, z), (x1 - x0, BEAM, BEAM), parts)


def bar(name, x, y0=0.0, y1=8.0, moving=None, z=0):
    """A vertical laser at x from height y0 to y1."""
    parts = laser_parts()
    if moving:
        parts.append(moving)
    return node(name, (x, (y0 + y1) / 2, z), (BEAM, y1 - y0, BEAM), parts)


# The second grid of a depth pattern stands this far behind the first (template units; 2.4 world
# units, an eighth of a second at the base speed), so one held move carries the body through both.
DEPTH = 4.8

# The body's box at each move's anchor (x range, y range), as in the header.
BODY = {UP: ((-0.6, 0.6), (4.0, 7.2)), DOWN: ((-0.6, 0.6), (0.4, 1.4)),
        RIGHT: ((2.6, 3.8), (0.4, 3.6)), LEFT: ((-3.8, -2.6), (0.4, 3.6)),
        UP_RIGHT: ((2.6, 3.8), (4.0, 7.2)), UP_LEFT: ((-3.8, -2.6), (4.0, 7.2)),
        DOWN_RIGHT: ((2.6, 3.8), (-0.8, 0.2)), DOWN_LEFT: ((-3.8, -2.6), (-0.8, 0.2))}


def still_moves(children):
    """The moves whose body box none of the fixed lasers among `children` touches."""
    boxes = []
    for child in children:
        kinds = [c["type"] for c in child["components"]]
        if "Trigger" not in kinds or "MovableLaser" in kinds:
            continue
        (x, y, _), (w, h, _) = child["transform"]["localPosition"], child["transform"]["localScale"]
        boxes.append(((x - w / 2, x + w / 2), (y - h / 2, y + h / 2)))
    def touches(a, b):
        return a[0][0] < b[0][1] and b[0][0] < a[0][1] and a[1][0] < b[1][1] and b[1][0] < a[1][1]
    return sorted(m for m, body in BODY.items() if not any(touches(body, box) for box in boxes))


def fixed(kind, moves, children, controller=None):
    """An obstacle of fixed lasers whose declared moves must be what the boxes leave open."""
    if still_moves(children) != sorted(moves):
        raise SystemExit(f"declared {sorted(moves)} but the boxes leave {still_moves(children)} "
                         f"open: {[c['name'] for c in children]}")
    return obstacle(kind, moves, children, controller)


def behind(children):
    """The same parts DEPTH further from the player, renamed so the names stay unique."""
    out = json.loads(json.dumps(children))
    for child in out:
        child["name"] = "Back" + child["name"]
        child["transform"]["localPosition"][2] += DEPTH
    return out


def moves_to(end, speed=0.04, delay=0.0):
    return {"type": "MovableLaser", "fields": {"move": True, "endPosition": list(end),
                                               "moveSpeed": speed, "moveDelay": delay,
                                               "snapToRange": False}}


def posts():
    return [node("PostLeft", (-4.1, 4.0, 0), (0.28, 8.0, 0.28), [mesh("Metal", METAL)]),
            node("PostRight", (4.1, 4.0, 0), (0.28, 8.0, 0.28), [mesh("Metal", METAL)])]


def obstacle(kind, moves, children, controller=None):
    return {"tag": "Obstacle", "transform": {"localScale": [0.5, 0.5, 0.5]},
            "components": [{"type": "ConvertToEntity"},
                           {"type": "ObstacleProvider", "fields": {"type": kind,
                                                                   "moves": moves}},
                           {"type": "ObstacleController", "fields": controller or {}}],
            "children": posts() + children}


def mirror(children):
    """The same parts with x negated (left and right swapped)."""
    out = json.loads(json.dumps(children))
    for child in out:
        child["transform"]["localPosition"][0] *= -1
        for component in child["components"]:
            end = component.get("fields", {}).get("endPosition")
            if end:
                end[0] *= -1
    return out


def swap(moves):
    pairs = {RIGHT: LEFT, LEFT: RIGHT, UP_RIGHT: UP_LEFT, UP_LEFT: UP_RIGHT,
             DOWN_RIGHT: DOWN_LEFT, DOWN_LEFT: DOWN_RIGHT}
    return sorted(pairs.get(m, m) for m in moves)


# ---- Laser grids

def lasers():
    out = {}
    # A window at the top centre only: jump straight up.
    out[5] = obstacle(LASER, [UP], [beam("LowBeam", 0.2), beam("KneeBeam", 1.0),
                                   bar("BarLeft", -3.2, 3.4, 8.0), bar("BarRight", 3.2, 3.4, 8.0),
                                   bar("EdgeLeft", -2.2, 3.4, 8.0), bar("EdgeRight", 2.2, 3.4, 8.0)])
    # A slot under the middle: slide straight down.
    out[6] = obstacle(LASER, [DOWN], [beam(f"Beam{i}", y) for i, y in
                                      enumerate((2.0, 3.2, 4.4, 5.6, 6.8))] +
                      [bar("PostGuardLeft", -3.2, 0.0, 2.0), bar("PostGuardRight", 3.2, 0.0, 2.0),
                       bar("GuardLeft", -2.2, 0.0, 2.0), bar("GuardRight", 2.2, 0.0, 2.0)])
    # Diagonal gaps: top right and bottom left are open.
    diagonal = [bar("Spine", 0.0), beam("LeftKnee", 1.0, -4.0, 0.0),
                beam("LeftHead", 5.0, -4.0, 0.0), beam("LeftCrown", 6.4, -4.0, 0.0),
                beam("RightFloor", 0.1, 0.0, 4.0), beam("RightWaist", 2.0, 0.0, 4.0),
                beam("RightChest", 3.0, 0.0, 4.0)]
    out[7] = obstacle(LASER, [UP_RIGHT, DOWN_LEFT], diagonal)
    out[8] = obstacle(LASER, [UP_LEFT, DOWN_RIGHT], mirror(diagonal))
    # Double rows low and high: only the side slides pass between them.
    out[9] = obstacle(LASER, [DOWN_RIGHT, DOWN_LEFT],
                      [beam("LowRow0", 0.9), beam("LowRow1", 1.3),
                       beam("HighRow0", 4.6), beam("HighRow1", 5.4)])
    # A double row at chest height: over it or under it.
    out[10] = obstacle(LASER, [UP, DOWN, UP_RIGHT, UP_LEFT],
                       [beam("FloorBeam", 0.1), beam("ChestRow0", 2.0), beam("ChestRow1", 2.8)])
    # One gap low on the right: the floor, the middle, the left and the right's head are closed.
    right_only = [beam("FloorBeam", 0.1), bar("Spine", 0.0), bar("LeftWall", -3.2),
                  beam("RightHead", 5.0, 1.0, 4.0)]
    out[11] = fixed(LASER, [RIGHT], right_only)
    out[12] = fixed(LASER, [LEFT], mirror(right_only))
    # A pillar of bars down the middle with beams at the floor and at head height: step aside.
    out[13] = fixed(LASER, [RIGHT, LEFT],
                    [bar("Pillar0", -0.8), bar("Pillar1", 0.0), bar("Pillar2", 0.8),
                     beam("FloorBeam", 0.1), beam("HeadBeam", 5.0)])
    # Rows across the lower half and a bar over the middle: only the high corners are open.
    out[14] = fixed(LASER, [UP_RIGHT, UP_LEFT],
                    [beam("FloorBeam", 0.1), beam("KneeBeam", 1.0), beam("WaistBeam", 2.6),
                     bar("Mast", 0.0, 3.4, 8.0)])
    # Depth patterns: a grid and a second one behind it; the one move they both leave open.
    low_rows = [beam("LowBeam", 0.2), beam("KneeBeam", 1.0), beam("WaistBeam", 2.2),
                beam("ChestBeam", 3.0)]
    left_bars = [bar(f"Bar{i}", x) for i, x in enumerate((-3.2, -2.0, -0.8, 0.0, 0.8))]
    out[15] = fixed(LASER, [UP_RIGHT], low_rows + behind(left_bars))
    out[16] = fixed(LASER, [UP_LEFT], mirror(low_rows + behind(left_bars)))
    high_rows = [beam(f"Row{i}", y) for i, y in enumerate((2.0, 3.2, 4.4, 5.6, 6.8))]
    right_bars = [bar(f"Bar{i}", x) for i, x in enumerate((3.2, 2.0, 0.8, 0.0))]
    out[17] = fixed(LASER, [DOWN_LEFT], high_rows + behind(right_bars))
    out[18] = fixed(LASER, [DOWN_RIGHT], mirror(high_rows + behind(right_bars)))
    # Two hurdles one behind the other: one jump over both.
    out[19] = fixed(LASER, [UP, UP_RIGHT, UP_LEFT],
                    [beam("LowBeam", 0.2), beam("KneeBeam", 1.0)] +
                    behind([beam("LowBeam", 0.2), beam("KneeBeam", 1.0), beam("WaistBeam", 2.0)]))
    return out


# ---- Moving lasers

def movables():
    out = {}
    controller = {"enableMovableLasersDelay": 0.2, "movableLasersLoop": True}
    sweep_left = [bar("Middle0", -0.6), bar("Middle1", 0.2),
                  bar("Sweep0", -3.8, moving=moves_to((-1.4, 4.0, 0))),
                  bar("Sweep1", -1.4, moving=moves_to((-3.8, 4.0, 0)))]
    # The mirror of the sweep on the left: the sweep covers the right half.
    out[3] = obstacle(MOVABLE, [LEFT, UP_LEFT, DOWN_LEFT], mirror(sweep_left), controller)
    # A beam riding up and down the top half over a fixed row: slide.
    out[4] = obstacle(MOVABLE, [DOWN, DOWN_RIGHT, DOWN_LEFT],
                      [beam("Row0", 2.0), beam("Row1", 3.2),
                       beam("Rider", 4.4, moving=moves_to((0, 6.8, 0), 0.03))], controller)
    # Two beams crossing in the top half: keep low.
    out[5] = obstacle(MOVABLE, [RIGHT, LEFT, DOWN, DOWN_RIGHT, DOWN_LEFT],
                      [beam("CrossUp", 4.4, moving=moves_to((0, 6.8, 0))),
                       beam("CrossDown", 6.8, moving=moves_to((0, 4.4, 0)))], controller)
    # A beam climbing through the waist band, with bars at the top sides and a floor beam:
    # straight up or straight down.
    out[6] = obstacle(MOVABLE, [UP, DOWN],
                      [beam("FloorBeam", 0.1), bar("SideLeft", -3.2, 0.3, 8.0),
                       bar("SideRight", 3.2, 0.3, 8.0),
                       beam("Climber", 1.8, moving=moves_to((0, 3.2, 0), 0.05))], controller)
    # Two beams crossing in the lower half over a floor beam: keep high.
    out[7] = obstacle(MOVABLE, [UP, UP_RIGHT, UP_LEFT],
                      [beam("FloorBeam", 0.1),
                       beam("CrossUp", 0.6, moving=moves_to((0, 3.2, 0))),
                       beam("CrossDown", 3.2, moving=moves_to((0, 0.6, 0)))], controller)
    # A beam riding the lower half under a beam at the top: only the low slides pass under both.
    out[8] = obstacle(MOVABLE, [DOWN_RIGHT, DOWN_LEFT],
                      [beam("TopBeam", 7.0), beam("MidBeam", 4.6),
                       beam("Rider", 0.5, moving=moves_to((0, 3.0, 0), 0.03))], controller)
    # A beam riding the top half over a chest row, and bars over the right half behind them:
    # slide, straight or to the left.
    out[9] = obstacle(MOVABLE, [DOWN, DOWN_LEFT],
                      [beam("ChestRow", 2.0),
                       beam("Rider", 4.4, moving=moves_to((0, 6.8, 0), 0.03))] +
                      behind([bar(f"Bar{i}", x) for i, x in enumerate((1.0, 2.0, 3.0, 3.9))]),
                      controller)
    return out


# ---- Combined lasers

def combined():
    out = {}
    comb1 = [beam("LowBeam", 0.2), beam("KneeBeam", 1.0)] + [
        bar(f"Bar{i}", x) for i, x in enumerate((-3.9, -2.8, -1.7, -0.6, 0.2))]
    comb2 = [beam(f"Beam{i}", y) for i, y in enumerate((2.0, 3.2, 4.4, 5.6, 6.8))] + [
        bar(f"Bar{i}", x) for i, x in enumerate((3.9, 2.8, 1.7, 0.6, -0.2))]
    out[3] = obstacle(COMBINED, [UP_LEFT], mirror(comb1))
    out[4] = obstacle(COMBINED, [DOWN_RIGHT], mirror(comb2))
    # Bars over the left half and a head beam on the right: step or slide right.
    comb5 = [bar(f"Bar{i}", x) for i, x in enumerate((-3.9, -2.8, -1.7, -0.6, 0.2))] + [
        beam("HeadBeam", 5.0, 0.2, 4.0), beam("CrownBeam", 6.2, 0.2, 4.0)]
    out[5] = obstacle(COMBINED, [RIGHT, DOWN_RIGHT], comb5)
    out[6] = obstacle(COMBINED, [LEFT, DOWN_LEFT], mirror(comb5))
    # Bars over the right half and a floor beam on the left: step or leap left.
    comb7 = [bar(f"Bar{i}", x) for i, x in enumerate((3.9, 2.8, 1.7, 0.6))] + [
        beam("FloorBeam", 0.1, -4.0, 0.6)]
    out[7] = fixed(COMBINED, [LEFT, UP_LEFT], comb7)
    out[8] = fixed(COMBINED, [RIGHT, UP_RIGHT], mirror(comb7))
    # Depth: the bars and head beams of 5, then a knee row on the right: only the slide right.
    out[9] = fixed(COMBINED, [DOWN_RIGHT],
                   comb5 + behind([beam("KneeRow0", 0.9, 0.2, 4.0), beam("KneeRow1", 1.3, 0.2, 4.0)]))
    out[10] = fixed(COMBINED, [DOWN_LEFT], mirror(
        comb5 + behind([beam("KneeRow0", 0.9, 0.2, 4.0), beam("KneeRow1", 1.3, 0.2, 4.0)])))
    return out


# ---- Cameras

def camera_view(name, x0, x1, y0=0.0, y1=8.0):
    """A camera on the top bar looking down over [x0, x1] x [y0, y1]; the view area it builds
    from its four corners is what is drawn (in the camera view's magenta) and what is touched."""
    centre = (x0 + x1) / 2
    corners = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    view = node(name, (0, 0, 0), (1, 1, 1),
                [{"type": "SecurityCamera",
                  "fields": {"material": {"name": "CameraView", "kind": "Transparent",
                                          "color": "#FF3BD459"},
                             "nodes": [f"{name}/N{i}" for i in range(4)]}},
                 {"type": "Trigger", "fields": {"type": 2}}],
                [node(f"N{i}", (x, y, 0), (1, 1, 1)) for i, (x, y) in enumerate(corners)],
                tag="CameraObject")
    housing = [node(f"{name}Housing", (centre, 8.4, 0.6), (1.0, 0.6, 1.2),
                    [mesh("Camera", "#20242BFF")]),
               node(f"{name}Lens", (centre, 8.2, -0.04), (0.32, 0.32, 0.2),
                    [mesh("CameraLens", "#FF3030FF", "Sphere")])]
    return housing, view


def camera_parts(views):
    children = []
    for name, box in views:
        housing, view = camera_view(name, *box)
        children += housing + [view]
    return children


def camera(moves, views, lasers=()):
    return obstacle(CAMERA, moves, list(lasers) + camera_parts(views),
                    {"securityCameras": [name for name, _ in views]})


def cameras():
    return {
        # The mirror of the camera over the left: it watches the right and the middle.
        3: camera([LEFT, UP_LEFT, DOWN_LEFT], [("View", (-0.3, 4.2))]),
        # Two cameras watching both sides: the middle is the blind spot.
        4: camera([UP, DOWN], [("ViewLeft", (-4.2, -1.6)), ("ViewRight", (1.6, 4.2))]),
        # A camera watching the top half: keep low.
        5: camera([RIGHT, LEFT, DOWN, DOWN_RIGHT, DOWN_LEFT], [("View", (-4.2, 4.2, 3.9, 8.0))]),
        # A camera over the right and the middle, and a floor beam on the left: step or leap left.
        6: camera([LEFT, UP_LEFT], [("View", (-0.3, 4.2))], [beam("FloorBeam", 0.1, -4.0, -0.3)]),
        7: camera([RIGHT, UP_RIGHT], [("View", (-4.2, 0.3))], [beam("FloorBeam", 0.1, 0.3, 4.0)]),
        # Two cameras over the lower half and a bar over the middle: leap to a high corner.
        8: camera([UP_RIGHT, UP_LEFT],
                  [("ViewLeft", (-4.2, -0.2, 0.0, 3.4)), ("ViewRight", (0.2, 4.2, 0.0, 3.4))],
                  [bar("Mast", 0.0, 3.4, 8.0)]),
    }


# ---- Flame throwers

def flame(name, x, mode, y=0.2, width=2.0, height=8.0):
    """A flame column; mode 0 lights it when the obstacle comes near, 1 puts it out, 2 keeps it
    burning."""
    burning = mode != 0
    return node(name, (x, y, 0), (width, height, 1.2), [
        {"type": "Collider", "enabled": burning,
         "fields": {"shape": "Box", "center": [0, 0.5, 0]}},
        {"type": "Trigger", "fields": {"type": 1}},
        {"type": "ParticleEffect", "fields": {"playOnAwake": burning, "loop": True, "rate": 40,
                                              "maxParticles": 48, "lifetime": 0.6,
                                              "startSpeed": 6, "speedSpread": 0.15,
                                              "startSize": 0.35, "spawnRadius": 0.15,
                                              "color": "#FF8A20FF"}},
        {"type": "Flamer", "fields": {"mode": mode, "fire": name, "triggers": [name]}}])


def nozzles():
    return [node(f"Nozzle{side}", (x, 0.16, 0), (0.8, 0.32, 0.8),
                 [mesh("Metal", METAL, "Cylinder")])
            for side, x in (("Left", -3.2), ("Middle", 0.0), ("Right", 3.2))]


APPEARS, DISAPPEARS, ACTIVE = 0, 1, 2


def flamers():
    timing = {"changeFlamersStateDelay": 0.1, "changeFlamerStateDelay": 0.15}
    return {
        # The right jet goes out, the middle one lights: step right.
        2: obstacle(FLAMER, [RIGHT, UP_RIGHT, DOWN_RIGHT],
                    nozzles() + [flame("FlameLeft", -3.2, ACTIVE),
                                 flame("FlameMiddle", 0.0, APPEARS),
                                 flame("FlameRight", 3.2, DISAPPEARS)], timing),
        3: obstacle(FLAMER, [LEFT, UP_LEFT, DOWN_LEFT],
                    nozzles() + [flame("FlameRight", 3.2, ACTIVE),
                                 flame("FlameMiddle", 0.0, APPEARS),
                                 flame("FlameLeft", -3.2, DISAPPEARS)], timing),
        # Both side jets go out, then the middle lights: either side. The sides go out first so
        # that both are clear well before the character arrives.
        4: obstacle(FLAMER, [RIGHT, LEFT, UP_RIGHT, UP_LEFT, DOWN_RIGHT, DOWN_LEFT],
                    nozzles() + [flame("FlameLeft", -3.2, DISAPPEARS),
                                 flame("FlameRight", 3.2, DISAPPEARS),
                                 flame("FlameMiddle", 0.0, APPEARS)], timing),
        # A low sheet of fire across the floor: jump.
        5: obstacle(FLAMER, [UP, UP_RIGHT, UP_LEFT],
                    nozzles() + [flame("FlameSheet", 0.0, APPEARS, y=-0.4, width=8.0,
                                       height=2.4)], timing),
        # The left jet goes out under a beam at the left's head height: step or slide left.
        6: obstacle(FLAMER, [LEFT, DOWN_LEFT],
                    nozzles() + [flame("FlameRight", 3.2, ACTIVE),
                                 flame("FlameMiddle", 0.0, APPEARS),
                                 flame("FlameLeft", -3.2, DISAPPEARS),
                                 beam("HeadBeam", 5.0, -4.0, -2.0)], timing),
        7: obstacle(FLAMER, [RIGHT, DOWN_RIGHT],
                    nozzles() + [flame("FlameLeft", -3.2, ACTIVE),
                                 flame("FlameMiddle", 0.0, APPEARS),
                                 flame("FlameRight", 3.2, DISAPPEARS),
                                 beam("HeadBeam", 5.0, 2.0, 4.0)], timing),
        # A sheet of fire on the floor and a bar over the middle: leap to a high corner.
        8: obstacle(FLAMER, [UP_RIGHT, UP_LEFT],
                    nozzles() + [flame("FlameSheet", 0.0, APPEARS, y=-0.4, width=8.0, height=2.4),
                                 bar("Mast", 0.0, 3.4, 8.0)], timing),
    }


# ---- Glass and walls

def pane(kind, x, width):
    """A breakable pane (kind "Glass" or "Wall") centred at x, full height."""
    trigger = 5 if kind == "Glass" else 4
    color = "#9FD8FF66" if kind == "Glass" else "#8A7F74FF"
    frags = [node(f"F{i}", (fx, fy, 0), (0.3, 0.45, 1.0), [mesh(kind, color)])
             for i, (fx, fy) in enumerate((( -0.33, -0.25), (0.0, -0.25), (0.33, -0.25),
                                           (-0.33, 0.25), (0.0, 0.25), (0.33, 0.25)))]
    return node(kind, (x, 4.0, 0), (width, 8.0, 0.2),
                [{"type": "DestructibleObject",
                  "fields": {"solid": f"{kind}/Solid", "frags": f"{kind}/Frags",
                             "trigger": f"{kind}/Solid"}}],
                [node("Solid", (0, 0, 0), (1, 1, 1),
                      [mesh(kind, color), {"type": "Collider", "fields": {"shape": "Box"}},
                       {"type": "Trigger", "fields": {"type": trigger}}]),
                 node("Frags", (0, 0, 0), (1, 1, 1),
                      [{"type": "DestructibleFrags",
                        "fields": {"renderers": [f"{kind}/Frags/F{i}" for i in range(6)]}},
                       {"type": "ConvertToEntity"},
                       {"type": "LevelScrollProvider", "fields": {"type": 4}}], frags)],
                tag="DestructibleObject")


def belt():
    """A short beam across the middle at waist height: standing still (or swiping too early and
    coming back) is caught by it instead of simply breaking through the pane."""
    return beam("BeltBeam", 2.4, -1.2, 1.2)


def destructibles():
    return {
        # Glass over the right lane, bars over the rest: crash through on the right.
        3: obstacle(DESTRUCTIBLE, [RIGHT, UP_RIGHT, DOWN_RIGHT],
                    [bar(f"Guard{i}", x) for i, x in enumerate((-3.9, -2.8, -1.7, -0.6, 0.6))] +
                    [pane("Glass", 2.6, 3.0)]),
        # A wall across the whole corridor under a row of beams: break through, but keep low.
        4: obstacle(DESTRUCTIBLE, [RIGHT, LEFT, DOWN, DOWN_RIGHT, DOWN_LEFT],
                    [beam("HeadBeam0", 4.4), beam("HeadBeam1", 5.6), beam("HeadBeam2", 6.8),
                     belt(), pane("Wall", 0.0, 7.6)]),
        # The mirror of 3: glass over the left lane.
        5: obstacle(DESTRUCTIBLE, [LEFT, UP_LEFT, DOWN_LEFT],
                    [bar(f"Guard{i}", x) for i, x in enumerate((3.9, 2.8, 1.7, 0.6, -0.6))] +
                    [pane("Glass", -2.6, 3.0)]),
        # A wall across the corridor over knee-high beams: leap through it.
        6: obstacle(DESTRUCTIBLE, [UP, UP_RIGHT, UP_LEFT],
                    [beam("LowBeam", 0.2), beam("KneeBeam", 1.0), beam("WaistBeam", 2.2),
                     pane("Wall", 0.0, 7.6)]),
        # Glass over the right lane beside a camera watching the left and the middle.
        7: obstacle(DESTRUCTIBLE, [RIGHT, UP_RIGHT, DOWN_RIGHT],
                    camera_parts([("View", (-4.2, 0.6))]) + [pane("Glass", 2.6, 3.0)],
                    {"securityCameras": ["View"]}),
    }


def main():
    kinds = {"Lasers": lasers(), "MovableLasers": movables(), "CombinedLasers": combined(),
             "Cameras": cameras(), "Flamers": flamers(), "Destructible": destructibles()}
    for folder, templates in kinds.items():
        for number, template in templates.items():
            path = os.path.join(ROOT, folder, f"{number}.json")
            with open(path, "w", encoding="utf-8") as out:
                json.dump(template, out, indent=2)
                out.write("\n")
            print(os.path.relpath(path, os.path.join(ROOT, "..", "..")))


if __name__ == "__main__":
    main()
