#!/usr/bin/env python3
"""Refuses an include that points up the layers of src/layers.txt, and a circle of includes
between modules. Run by the build (and by hand: check_layers.py <src folder>); exits 1 with
one line per fault."""
import fnmatch
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_layers(src):
    layers = []
    with open(os.path.join(src, "layers.txt"), encoding="utf-8") as listing:
        for line in listing:
            words = line.split()
            if words and not words[0].startswith("#"):
                layers.append((words[0], words[1:]))
    return layers


def main(src):
    layers = read_layers(src)
    files = sorted(os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                   for folder, _, names in os.walk(src) for name in names
                   if name.endswith((".h", ".cpp")))
    faults = []

    def layer_of(path):
        module = os.path.splitext(path)[0]
        for index, (_, patterns) in enumerate(layers):
            if any(fnmatch.fnmatchcase(module, pattern) for pattern in patterns):
                return index
        return None

    # The program's entry (main.cpp) stands above every layer.
    top = len(layers)
    includes = {}
    for path in files:
        with open(os.path.join(src, path), encoding="utf-8") as source:
            includes[path] = INCLUDE.findall(source.read())
        own = layer_of(path)
        if own is None and path != "main.cpp":
            faults.append(f"{path}: in no layer of layers.txt")
            continue
        own = top if own is None else own
        for included in includes[path]:
            theirs = layer_of(included)
            if theirs is not None and theirs > own:
                faults.append(f"{path}: includes {included}, of the higher layer "
                              f"{layers[theirs][0]} (it is in {layers[own][0] if own < top else 'the program'})")

    # Modules and the modules their files include; a circle is a fault.
    uses = {}
    for path, included in includes.items():
        module = os.path.splitext(path)[0]
        uses.setdefault(module, set()).update(
            os.path.splitext(name)[0] for name in included if os.path.splitext(name)[0] != module)
    state = {}

    def visit(module, trail):
        state[module] = "open"
        for other in sorted(uses.get(module, ())):
            if state.get(other) == "open":
                circle = trail[trail.index(other):] + [other]
                faults.append("include circle: " + " -> ".join(circle))
            elif other in uses and other not in state:
                visit(other, trail + [other])
        state[module] = "done"

    for module in sorted(uses):
        if module not in state:
            visit(module, [module])

    for fault in faults:
        print("check_layers: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")))
