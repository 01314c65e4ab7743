#!/usr/bin/env python3
"""Prints the include graph of src/: the libraries (each a folder declared in
cmake/Layers.cmake, the engine's folders under platform/ included), the includes
between them, those that run against the declared layer order, and the cycles; then
the same for the folders inside platform/. Run from anywhere:
python3 scripts/include_graph.py [--edges]."""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
GATHER = re.compile(r"target_link_libraries\((velmarsh_\w+)\s+INTERFACE\s+([^)]*)\)")
LAYER = re.compile(r"velmarsh_layer\((\w+)\s+DIRS\s+([\w/ ]+?)\s*(?:DEPS\s+([^)]*?))?(?:\s+SEES[^)]*)?\)", re.S)


def unit_of(path: str) -> str:
    """The folder a file belongs to, with platform/ split into its folders."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def declared_folders() -> set[str]:
    return {dirs.split()[0] for _, dirs, _ in LAYER.findall((ROOT / "cmake" / "Layers.cmake").read_text())}


def declared_deps() -> dict[str, set[str]]:
    """Each library folder and the folders it may include (transitively), from cmake/Layers.cmake:
    the layers' DEPS, through the INTERFACE libraries that gather several of them."""
    text = (ROOT / "cmake" / "Layers.cmake").read_text()
    folder_of, direct = {}, {}
    for target, dirs, deps in LAYER.findall(text):
        folder_of[target] = dirs.split()[0]
        direct[target] = [d for d in (deps or "").split() if d.startswith("velmarsh_")]
    for target, deps in GATHER.findall(text):
        direct.setdefault(target, []).extend(d for d in deps.split() if d.startswith("velmarsh_"))
    closure: dict[str, set[str]] = {}

    def reach(target: str) -> set[str]:
        if target not in closure:
            closure[target] = set()
            for dep in direct.get(target, []):
                closure[target] |= ({folder_of[dep]} if dep in folder_of else set()) | reach(dep)
        return closure[target]

    allowed = {folder_of[t]: reach(t) for t in folder_of}
    allowed["app"] = set(folder_of.values())
    return allowed


def edges() -> dict[tuple[str, str], int]:
    found: dict[tuple[str, str], int] = {}
    for file in sorted(SRC.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        source = unit_of(file.relative_to(SRC).as_posix())
        for target_path in INCLUDE.findall(file.read_text(errors="replace")):
            if "/" not in target_path:
                continue
            target = unit_of(target_path)
            if not (SRC / target_path).exists() or target == source:
                continue
            found[(source, target)] = found.get((source, target), 0) + 1
    return found


def cycles(graph: dict[str, set[str]]) -> list[list[str]]:
    """Strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v: str) -> None:
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                out.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--edges", action="store_true", help="list every arrow with its include count")
    args = parser.parse_args()
    found = edges()
    allowed = declared_deps()
    folders = declared_folders()
    library_of = lambda unit: unit if unit in folders else unit.split("/")[0]
    between = {(library_of(a), library_of(b)) for a, b in found if library_of(a) != library_of(b)}
    against = sorted((a, b) for a, b in between if b not in allowed.get(a, set()))
    libraries = sorted({library_of(u) for pair in found for u in pair})
    graph: dict[str, set[str]] = {}
    for a, b in between:
        graph.setdefault(a, set()).add(b)
    inner: dict[str, set[str]] = {}
    for a, b in found:
        if a.startswith("platform/") and b.startswith("platform/"):
            inner.setdefault(a, set()).add(b)
    print(f"libraries: {len(libraries)} ({', '.join(libraries)})")
    print(f"arrows between libraries: {len(between)}")
    print(f"includes against the declared order: {len(against)}")
    for a, b in against:
        print(f"  {a} -> {b}")
    print(f"cycles between libraries: {len(cycles(graph))}")
    for c in cycles(graph):
        print("  " + " <-> ".join(c))
    platform_cycles = cycles(inner)
    print(f"folders of platform/: {len({u for u in inner} | {v for vs in inner.values() for v in vs})}, "
          f"arrows between them: {sum(len(v) for v in inner.values())}, cycles among them: {len(platform_cycles)}")
    for c in platform_cycles:
        print("  " + " <-> ".join(c))
    into_core = sorted(a for a, bs in inner.items() if "platform/core" in bs)
    out_of_core = sorted(inner.get("platform/core", set()))
    print(f"platform/core includes: {', '.join(out_of_core) or 'nothing else'}")
    print(f"included by: {', '.join(into_core)}")
    if args.edges:
        for (a, b), n in sorted(found.items()):
            print(f"  {a} -> {b}: {n}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
