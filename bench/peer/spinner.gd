# One node of the update dispatch workload: what the engine's Spinner behaviour does.
extends Node

var counter = 0

func _process(_delta):
	counter += 1
