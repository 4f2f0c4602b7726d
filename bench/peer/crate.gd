# The component of the scene load workload, with the fields the engine's generated crates carry.
extends Spatial

export var mass = 1.0
export var hits = 0
export var label = ""
export var anchor = NodePath()
