#!/usr/bin/env python3
# Places the ridge's scenery and writes assets/templates/world/RidgeScenery.yaml: per level a dirt
# road along the level's heading, its buildings, trees and rocks, and trees over the hills between
# the valleys (set on the terrain's height grid). Seeded, so every run writes the same file. Run by
# hand after moving a level or changing the terrain: python3 tools/world/place_scenery.py
#
# Nothing is placed in a level's way: a corridor 28 m either side of its heading from 25 m behind
# the start to 120 m ahead, and 35 m around the start, stay clear (every mission target of the
# levels lies in it), as do the places the armed trucks drive to.
import math, os, random, re

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
assets = os.path.join(root, 'assets')

levels = [((-400, 0), 0), ((0, 0), 40), ((400, 0), 80), ((-400, 400), 120), ((0, 400), 160),
          ((400, 400), 200), ((-400, 800), 240), ((0, 800), 280), ((400, 800), 320)]
free_mode = ((0, -400), 0)

def frame(origin, heading):
    t = math.radians(heading)
    f = (math.sin(t), math.cos(t))
    r = (math.cos(t), -math.sin(t))
    def world(u, v):
        return (origin[0] + u * r[0] + v * f[0], origin[1] + u * r[1] + v * f[1])
    def local(x, z):
        dx, dz = x - origin[0], z - origin[1]
        return (dx * r[0] + dz * r[1], dx * f[0] + dz * f[1])
    return world, local

# The places the armed trucks drive off to (level 5's bridge, level 7's pass, level 8's station).
def truck_ends():
    ends = []
    w5, _ = frame(*levels[5]); ends.append(w5(30, 70))
    w7, _ = frame(*levels[7]); ends.append(w7(-40, 70))
    w8, _ = frame((380.72, 822.98), 320); ends.append(w8(30, 70))
    return ends

def clear_of_levels(x, z, margin=0.0):
    for origin, heading in levels + [free_mode]:
        _, local = frame(origin, heading)
        u, v = local(x, z)
        if abs(u) < 28 + margin and -25 - margin < v < 120 + margin: return False
        if math.hypot(x - origin[0], z - origin[1]) < 35 + margin: return False
    if math.hypot(x + 400, z - 75) < 41 + margin: return False # level 0's quarry
    for ex, ez in truck_ends():
        if math.hypot(x - ex, z - ez) < 15 + margin: return False
    return True

# The terrain's height grid, as the collider sees it.
tiles = {}
for name in os.listdir(os.path.join(assets, 'data', 'Terrain')):
    m = re.match(r'Tile_(\d)_(\d)\.yaml', name)
    text = open(os.path.join(assets, 'data', 'Terrain', name)).read()
    cols = int(re.search(r'columns: (\d+)', text).group(1))
    spacing = float(re.search(r'spacing: ([\d.]+)', text).group(1))
    heights = [float(h) for h in re.search(r'heights:\s*\[([^\]]*)\]', text, re.S).group(1).replace('\n', ' ').split(',')]
    tiles[(int(m.group(1)), int(m.group(2)))] = (cols, spacing, heights)

def height(x, z):
    c, r = int((x + 600) // 400), int((z + 600) // 400)
    c, r = min(max(c, 0), 2), min(max(r, 0), 3)
    cols, spacing, h = tiles[(c, r)]
    gx = min(max((x - (-600 + 400 * c)) / spacing, 0), cols - 1)
    gz = min(max((z - (-600 + 400 * r)) / spacing, 0), cols - 1)
    i, j = min(int(gx), cols - 2), min(int(gz), cols - 2)
    u, v = gx - i, gz - j
    at = lambda a, b: h[b * cols + a]
    if u + v <= 1: return at(i, j) + (at(i + 1, j) - at(i, j)) * u + (at(i, j + 1) - at(i, j)) * v
    return at(i + 1, j + 1) + (at(i, j + 1) - at(i + 1, j + 1)) * (1 - u) + (at(i + 1, j) - at(i + 1, j + 1)) * (1 - v)

def slope(x, z):
    d = 2.0
    return math.degrees(math.atan(math.hypot(height(x + d, z) - height(x - d, z), height(x, z + d) - height(x, z - d)) / (2 * d)))

def f(v): return ('%.2f' % v).rstrip('0').rstrip('.') if abs(v) >= 0.005 else '0'
def vec(*v): return '[' + ', '.join(f(a) for a in v) + ']'

out = []
def emit(indent, text): out.append('  ' * indent + text)

def tree(indent, name, x, z, rng, pine_share=0.7):
    pine = rng.random() < pine_share
    s = rng.uniform(0.8, 1.35)
    y = height(x, z) if not (abs(height(x, z)) < 0.05) else 0
    emit(indent, '- name: %s' % name)
    emit(indent, '  transform: { position: %s, rotation: %s, scale: %s }' % (vec(x, y, z), vec(0, rng.uniform(0, 360), 0), vec(s, s, s)))
    model = 'Pine' if pine else 'Broadleaf'
    crown = 'Needles' if pine else 'Leaves'
    emit(indent, '  components:')
    emit(indent, '    - { type: MeshRenderer, model: models/world/%s.gltf, materials: [materials/world/Bark.yaml, materials/world/%s.yaml] }' % (model, crown))
    emit(indent, '    - { type: CapsuleCollider, radius: 0.35, height: 4, center: [0, 2, 0], navigationStatic: true }')

def building(indent, name, model, materials, x, z, yaw, size, centre_y):
    emit(indent, '- name: %s' % name)
    emit(indent, '  transform: { position: %s, rotation: %s }' % (vec(x, 0, z), vec(0, yaw, 0)))
    emit(indent, '  components:')
    emit(indent, '    - { type: MeshRenderer, model: models/world/%s.gltf, materials: [%s] }' % (model, ', '.join('materials/' + m + '.yaml' for m in materials)))
    emit(indent, '    - { type: BoxCollider, center: %s, size: %s, navigationStatic: true }' % (vec(0, centre_y, 0), vec(*size)))

CABIN = ('Cabin', ['world/Plaster', 'world/Roof', 'Wood', 'Glass'], (8, 4.8, 6), 2.4)
SHED = ('Shed', ['world/RustyMetal', 'world/Roof'], (6, 3.4, 4), 1.7)

def place(indent, name, kind, world, u, v, heading, turn):
    x, z = world(u, v)
    model, materials, size, cy = kind
    building(indent, name, model, materials, x, z, heading + turn, size, cy)

def rocks(indent, name, x, z, yaw, scale):
    emit(indent, '- name: %s' % name)
    emit(indent, '  transform: { position: %s, rotation: %s, scale: %s }' % (vec(x, 0, z), vec(0, yaw, 0), vec(scale, scale, scale)))
    emit(indent, '  components: [{ type: BoxCollider, center: [0, 1.1, 0], size: [11, 2.2, 3], navigationStatic: true }]')
    emit(indent, '  children:')
    emit(indent, '    - template: models/Rocks.gltf')
    emit(indent, '      name: Rocks')

def road(indent, name, x, z, yaw, length=1.0):
    emit(indent, '- name: %s' % name)
    emit(indent, '  transform: { position: %s, rotation: %s, scale: %s }' % (vec(x, 0, z), vec(0, yaw, 0), vec(1, 1, length)))
    emit(indent, '  components: [{ type: MeshRenderer, model: models/world/Road.gltf, materials: [materials/world/Road.yaml] }]')

# What stands by each level's road: (kind, across, along, turn from the heading).
buildings = {
    0: [(SHED, 31, 42, -90)],
    1: [(CABIN, -36, 52, 90), (SHED, -34, 70, 90)],
    2: [(CABIN, 35, 30, -90), (SHED, -33, 12, 90)],
    3: [(SHED, -34, 25, 90)],
    4: [],
    5: [(SHED, 34, 8, -90)],
    6: [(CABIN, 34, 22, -90), (CABIN, -36, 48, 90), (SHED, 33, 62, -90)],
    7: [],
    8: [(CABIN, 35, 40, -90), (CABIN, -36, 55, 90), (SHED, 34, 70, -90), (SHED, -33, 20, 90)],
}
# Rock outcrops lining the way in the jeep levels and the bridge (across, along, turn, scale).
outcrops = {
    1: [(-31, 25, 10, 1.3)],
    4: [(-31, 20, 5, 2.0), (32, 45, -8, 2.2), (-33, 70, 12, 2.4), (33, 95, 3, 2.0)],
    5: [(31, 40, 0, 1.6), (-31, 60, 20, 1.5)],
    7: [(-34, 15, 0, 2.2), (32, 35, 10, 2.0), (33, 60, -5, 2.3), (-32, 105, 8, 2.1)],
    8: [(31, 100, 0, 1.5)],
}

emit(0, '# The ridge\'s scenery, always there (free mode roams all of it): per level its dirt road, its')
emit(0, '# buildings, trees and rocks, kept out of the level\'s way; the old quarry at level 0\'s goal; free')
emit(0, '# mode\'s hamlet; trees over the hills. Written by tools/world/place_scenery.py (seeded).')
emit(0, 'name: RidgeScenery')
emit(0, 'children:')
rng = random.Random(2718)
for n, (origin, heading) in enumerate(levels):
    world, local = frame(origin, heading)
    emit(1, '- name: Level%d' % n)
    emit(1, '  children:')
    rx, rz = world(0, -15)
    road(2, 'Road', rx, rz, heading)
    if n == 7:
        bx, bz = world(0, 70)
        road(2, 'RoadBend', bx, bz, heading + 26.6, 0.25)
    for k, (kind, u, v, turn) in enumerate(buildings[n]):
        place(2, '%s%d' % (kind[0], k + 1), kind, world, u, v, heading, turn)
    for k, (u, v, turn, s) in enumerate(outcrops.get(n, [])):
        x, z = world(u, v)
        rocks(2, 'Outcrop%d' % (k + 1), x, z, heading + turn, s)
    placed = 0
    tries = 0
    while placed < 18 and tries < 2000:
        tries += 1
        a, d = rng.uniform(0, 2 * math.pi), rng.uniform(38, 98)
        x, z = origin[0] + math.cos(a) * d, origin[1] + math.sin(a) * d
        if not clear_of_levels(x, z, 2.0): continue
        u, v = local(x, z)
        if any(abs(u - bu) < 8 and abs(v - bv) < 8 for _, bu, bv, _ in buildings[n]): continue
        placed += 1
        tree(2, 'Tree%d' % placed, x, z, rng)

# Level 0's goal is the old quarry: its floor round the checkpoint, open toward the start.
qx, qz = -400, 75
emit(1, '- name: Quarry')
emit(1, '  transform: { position: %s }' % vec(qx, 0, qz))
emit(1, '  components:')
emit(1, '    - { type: MeshRenderer, model: models/world/Quarry.gltf, materials: [materials/world/QuarryStone.yaml, materials/world/Gravel.yaml, materials/world/RustyMetal.yaml] }')
emit(1, '  children:')
segments, opening = 10, math.radians(60)
for tier in range(3):
    inner = 22 + 5.5 * tier
    top = 3.5 * (tier + 1)
    for s in range(segments):
        a0 = -math.pi / 2 + opening + (2 * math.pi - 2 * opening) * s / segments
        a1 = -math.pi / 2 + opening + (2 * math.pi - 2 * opening) * (s + 1) / segments
        m = (a0 + a1) / 2
        rmid = inner + 2.75
        chord = 2 * rmid * math.sin((a1 - a0) / 2) + 0.6
        # The model is drawn with x mirrored (glTF's axes): its angle a lies at (-cos a, sin a).
        emit(2, '- name: Bench%d_%d' % (tier + 1, s + 1))
        emit(2, '  transform: { position: %s, rotation: %s }' % (vec(-math.cos(m) * rmid, top / 2, math.sin(m) * rmid), vec(0, math.degrees(m), 0)))
        emit(2, '  components: [{ type: BoxCollider, size: %s, navigationStatic: true }]' % vec(5.5, top, chord))
emit(2, '- name: Crusher')
emit(2, '  transform: { position: [-12, 2, 6] }')
emit(2, '  components: [{ type: BoxCollider, size: [3.2, 4, 3], navigationStatic: true }]')

# Free mode's hamlet at the crossroads of its valley.
origin, heading = free_mode
world, local = frame(origin, heading)
emit(1, '- name: FreeModeHamlet')
emit(1, '  children:')
rx, rz = world(0, -60)
road(2, 'RoadNorth', rx, rz, 0)
rx, rz = world(-60, 0)
road(2, 'RoadEast', rx, rz, 90)
for k, (kind, u, v, turn) in enumerate([(CABIN, 14, 14, 180), (CABIN, -15, 16, 180), (SHED, 16, -14, 0), (CABIN, -16, -15, 0), (SHED, 30, 14, 180)]):
    place(2, '%s%d' % (kind[0], k + 1), kind, world, u, v, heading, turn)
for k in range(24):
    for _ in range(200):
        a, d = rng.uniform(0, 2 * math.pi), rng.uniform(30, 98)
        x, z = origin[0] + math.cos(a) * d, origin[1] + math.sin(a) * d
        u, v = local(x, z)
        if abs(u) > 8 and abs(v) > 8 and not (-32 < u < -8 and 22 < v < 52): break  # the roads, the range
    tree(2, 'Tree%d' % (k + 1), x, z, rng, 0.5)

# The hills: trees where the ground is open and not too steep, thicker toward the rim.
emit(1, '- name: HillWoods')
emit(1, '  children:')
placed = 0
for _ in range(20000):
    if placed >= 130: break
    x, z = rng.uniform(-590, 590), rng.uniform(-590, 990)
    h = height(x, z)
    if h < 3 or slope(x, z) > 22 or not clear_of_levels(x, z, 6): continue
    placed += 1
    tree(2, 'Tree%d' % placed, x, z, rng, 0.8)

open(os.path.join(assets, 'templates', 'world', 'RidgeScenery.yaml'), 'w').write('\n'.join(out) + '\n')
print('placed', sum(1 for l in out if '- name: Tree' in l), 'trees')
