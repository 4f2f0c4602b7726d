# Routines of the peer workloads: resumed every frame, and a timed wait re-armed every frame.
extends Node

var turns = 0

func every_frame():
	while true:
		yield(get_tree(), "idle_frame")
		turns += 1

func timed_every_frame():
	while true:
		yield(get_tree().create_timer(0.0001, false), "timeout")
		turns += 1
