# Runs one workload of the bench's peer column on Godot 3 headless and prints its figures:
#   godot3-server --fixed-fps 60 -s bench/peer/peer.gd -- <workload> [count]
# Workloads: empty, dispatch, routines, timed, static, static_moving, pile, moving, load.
# Each frame advances 1/60 s and runs one physics step of 1/60 s (Godot's default rate), so a
# frame's time is the workload's plus the empty frame's; run.sh subtracts the empty frame.
extends SceneTree

const WARMUP = 60
const FRAMES = 300
const SETTLE = 400

var workload = "empty"
var count = 0
var frame = 0
var started_usec = 0
var mover = null
var mover_x = 0.0
var bodies = []

func _init():
	var args = OS.get_cmdline_args()
	for i in range(args.size()):
		if args[i] == "--" and i + 1 < args.size():
			workload = args[i + 1]
			if i + 2 < args.size():
				count = int(args[i + 2])
	build()

func build():
	match workload:
		"empty":
			pass
		"dispatch":
			var script = load("res://spinner.gd")
			for i in range(count if count > 0 else 10000):
				var n = Node.new()
				n.set_script(script)
				root.add_child(n)
		"routines", "timed":
			var script = load("res://looper.gd")
			var n = Node.new()
			n.set_script(script)
			root.add_child(n)
			for i in range(count if count > 0 else 10000):
				if workload == "routines":
					n.every_frame()
				else:
					n.timed_every_frame()
		"static", "static_moving":
			build_static(count if count > 0 else 2000)
		"pile":
			build_boxes(count if count > 0 else 5000, true)
		"moving":
			build_boxes(count if count > 0 else 5000, false)
		"load":
			time_load(count if count > 0 else 10000)
		_:
			print("unknown workload: ", workload)
			quit()

# 2,000 static bodies (boxes, spheres and capsules, some turned) over a 200 x 200 area, on four
# layers, as the engine's query bench places them; static_moving also moves one other body.
func build_static(n):
	var rng = RandomNumberGenerator.new()
	rng.seed = 7
	for i in range(n):
		var body = StaticBody.new()
		var shape = CollisionShape.new()
		match i % 3:
			0:
				shape.shape = BoxShape.new()
				shape.shape.extents = Vector3(rng.randf_range(0.5, 3), rng.randf_range(0.5, 3), rng.randf_range(0.5, 3))
			1:
				shape.shape = SphereShape.new()
				shape.shape.radius = rng.randf_range(0.5, 2.5)
			2:
				shape.shape = CapsuleShape.new()
				shape.shape.radius = rng.randf_range(0.3, 1.0)
				shape.shape.height = rng.randf_range(1.0, 3.0)
		body.add_child(shape)
		body.collision_layer = 1 << (i % 4)
		body.translation = Vector3(rng.randf_range(-100, 100), rng.randf_range(0, 10), rng.randf_range(-100, 100))
		if i % 2 == 0:
			body.rotation_degrees = Vector3(0, rng.randf_range(0, 360), 0)
		root.add_child(body)
	if workload == "static_moving":
		mover = StaticBody.new()
		var s = CollisionShape.new()
		s.shape = BoxShape.new()
		mover.add_child(s)
		mover.translation = Vector3(0, 500, 0)
		root.add_child(mover)

# 5,000 unit boxes: 50 x 50 columns two high on a slab (the pile, which settles and sleeps), or
# 3 m apart in a cube high up, falling through empty space (every one moves each step).
func build_boxes(n, pile):
	if pile:
		var ground = StaticBody.new()
		var gs = CollisionShape.new()
		gs.shape = BoxShape.new()
		gs.shape.extents = Vector3(100, 0.5, 100)
		ground.add_child(gs)
		ground.translation = Vector3(0, -0.5, 0)
		root.add_child(ground)
	var unit = BoxShape.new()
	unit.extents = Vector3(0.5, 0.5, 0.5)
	for i in range(n):
		var body = RigidBody.new()
		var s = CollisionShape.new()
		s.shape = unit
		body.add_child(s)
		body.friction = 0.6
		if pile:
			var column = i / 2
			body.translation = Vector3((column % 50) * 1.5 - 37.0, 0.5 + (i % 2) * 1.0, (column / 50) * 1.5 - 37.0)
		else:
			body.translation = Vector3((i % 17) * 3.0, 1000.0 + ((i / 17) % 17) * 3.0, (i / 289) * 3.0)
		root.add_child(body)
		bodies.append(body)

# 10,000 objects (groups of ten: a group and nine crates with a script and four fields) written
# to a text scene, then loaded from it to live (load, instance, enter the tree, ready).
func time_load(n):
	var top = Spatial.new()
	top.name = "Generated"
	var anchor = Spatial.new()
	anchor.name = "Anchor"
	top.add_child(anchor)
	anchor.owner = top
	var crate = load("res://crate.gd")
	for g in range(n / 10):
		var group = Spatial.new()
		group.name = "Group%d" % g
		group.translation = Vector3(g, 0, 0)
		top.add_child(group)
		group.owner = top
		for i in range(9):
			var c = Spatial.new()
			c.name = "Crate%d" % i
			c.set_script(crate)
			c.translation = Vector3(0, i, 0)
			c.rotation_degrees = Vector3(0, 45, 0)
			c.mass = 2.5
			c.label = "box"
			c.anchor = NodePath("../../Anchor")
			group.add_child(c)
			c.owner = top
	var packed = PackedScene.new()
	packed.pack(top)
	var path = "user://generated%d.tscn" % n
	ResourceSaver.save(path, packed)
	top.free()
	var best = -1
	for run in range(5):
		var t0 = OS.get_ticks_usec()
		var scene = ResourceLoader.load(path, "", true)
		var live = scene.instance()
		root.add_child(live)
		var t1 = OS.get_ticks_usec()
		if best < 0 or t1 - t0 < best:
			best = t1 - t0
		live.free()
	print("load objects=%d live_ms=%.2f" % [n, best / 1000.0])
	quit()

func _idle(_delta):
	frame += 1
	if mover != null:
		mover_x += 0.01
		mover.translation = Vector3(mover_x, 500, 0)
	var warmup = WARMUP + (SETTLE if workload == "pile" else 0)
	if frame == warmup:
		started_usec = OS.get_ticks_usec()
	elif frame == warmup + FRAMES:
		var per_frame = float(OS.get_ticks_usec() - started_usec) / FRAMES
		var line = "%s frame_us=%.2f" % [workload, per_frame]
		if workload == "pile" or workload == "moving":
			var asleep = 0
			for b in bodies:
				if b.sleeping:
					asleep += 1
			line += " asleep=%d" % asleep
		print(line)
		quit()
	return false
