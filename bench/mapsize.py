#!/usr/bin/env python3
"""Where the bytes of an executable go, from a GNU ld map file (-Wl,-Map).

Adds up the input sections that land in the image (debug sections and
discarded ones left out) by library and by archive member, and tells for the
biggest members which object pulled them in.

  mapsize.py <file.map>     prints the tables
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

# " .text   0x0000000140001000   0x510 /path/lib.a(member.o)"; a long section
# name puts address, size and file on the next line.
INPUT = re.compile(r"^ (\.\S+|COMMON)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
INPUT_NAME_ONLY = re.compile(r"^ (\.\S+|COMMON)\s*$")
CONTINUATION = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT = re.compile(r"^(\.\S+|/DISCARD/)(\s+0x[0-9a-f]+\s+0x[0-9a-f]+)?")
MEMBER = re.compile(r"^(.*?)\(([^()]*)\)$")


def library_of(path: str) -> str:
    m = MEMBER.match(path)
    if m:
        return Path(m.group(1)).name
    if "CMakeFiles" in path:
        # our own objects: name them by their target
        target = re.search(r"CMakeFiles/([^/]+)\.dir", path)
        return f"(ours) {target.group(1) if target else Path(path).name}"
    return Path(path).name


def short(path: str) -> str:
    m = MEMBER.match(path)
    if m:
        return f"{Path(m.group(1)).name}({m.group(2)})"
    if "CMakeFiles" in path:
        return path[path.index("CMakeFiles") + len("CMakeFiles/"):]
    return Path(path).name


def analyse(map_file: Path):
    lines = map_file.read_text(errors="replace").splitlines()
    pulled_by = {}
    i = 0
    # "Archive member included to satisfy reference by file (symbol)"
    while i < len(lines) and not lines[i].startswith("Archive member included"):
        i += 1
    i += 1
    while i < len(lines) and not lines[i].startswith(("Discarded input sections", "Memory Configuration",
                                                     "Allocating common symbols")):
        line = lines[i]
        if line and not line[0].isspace() and i + 1 < len(lines):
            member = short(line.strip())
            reason = lines[i + 1].strip()
            if reason:
                pulled_by.setdefault(member, reason)
        i += 1

    start = next(n for n, line in enumerate(lines) if line.startswith("Linker script and memory map"))
    by_member = defaultdict(int)
    by_section = defaultdict(int)
    current_output = None
    pending_name = None
    for line in lines[start + 1:]:
        if not line:
            continue
        if not line[0].isspace():
            m = OUTPUT.match(line)
            if m:
                current_output = m.group(1)
            pending_name = None
            continue
        if current_output is None or current_output == "/DISCARD/" or current_output.startswith(".debug"):
            continue
        m = INPUT.match(line)
        if m:
            size, path = int(m.group(3), 16), m.group(4).strip()
        elif INPUT_NAME_ONLY.match(line):
            pending_name = line.strip()
            continue
        elif pending_name and CONTINUATION.match(line):
            m = CONTINUATION.match(line)
            size, path = int(m.group(2), 16), m.group(3).strip()
        else:
            pending_name = None
            continue
        pending_name = None
        # Linker-made sections and symbol assignments name no input file.
        if not size or path.startswith(("0x", "linker stubs")) or " " in path and "(" not in path:
            continue
        by_member[path] += size
        by_section[current_output] += size

    by_library = defaultdict(int)
    for path, size in by_member.items():
        by_library[library_of(path)] += size
    return {
        "total": sum(by_member.values()),
        "sections": dict(sorted(by_section.items(), key=lambda kv: -kv[1])),
        "libraries": sorted(by_library.items(), key=lambda kv: -kv[1]),
        "by_member": dict(by_member),
        "members": [(short(p), s, pulled_by.get(short(p), "")) for p, s in
                    sorted(by_member.items(), key=lambda kv: -kv[1])],
    }


def markdown(result, top_libraries=12, top_members=20) -> str:
    out = [f"Bytes of the image's sections by input ({result['total']:,} B in all; "
           + ", ".join(f"`{name}` {size:,}" for name, size in list(result["sections"].items())[:6]) + "):", ""]
    out += ["| library | bytes | share |", "|---|---:|---:|"]
    for name, size in result["libraries"][:top_libraries]:
        out.append(f"| {name} | {size:,} | {size * 100 / result['total']:.1f} % |")
    out += ["", "Biggest members, and what pulled each in (the first reference the linker met):", "",
            "| member | bytes | pulled in by |", "|---|---:|---|"]
    for name, size, reason in result["members"][:top_members]:
        out.append(f"| `{name}` | {size:,} | {short_reason(reason)} |")
    return "\n".join(out)


# The program's parts, by the library or object an input came from. The C and
# C++ runtime includes the program's own small replacements of runtime parts.
PARTS = [
    ("runtime", ("libstdc++.a", "libgcc.a", "libgcc_eh.a", "libmingw32.a", "libmingwex.a", "libmsvcrt.a",
                 "libmoldname.a", "libpthread.a", "libwinpthread.a", "crt2.o", "crt2u.o", "crtbegin.o", "crtend.o",
                 "(ours) setup/runtime")),
    ("win", ("libwin.a",)),
    ("core", ("libcore.a",)),
    ("engine", ("libengine.a",)),
    ("toolkit", ("libtoolkit.a",)),
    ("ui", ("libui.a", "(ours) setup")),
    ("content", ("(ours) content",)),
    ("payload", ("payload.res.obj",)),
]


def parts(result, exe_size):
    """Bytes by part. The import libraries give the import tables; what no
    input accounts for (headers, relocations, alignment padding) is the last
    row."""
    sums = {name: 0 for name, _ in PARTS}
    other = 0
    for path, size in result["by_member"].items():
        lib = library_of(path)
        if lib == "(ours) setup" and "runtime.cpp" in path:
            lib = "(ours) setup/runtime"
        for name, libraries in PARTS:
            if lib in libraries:
                sums[name] += size
                break
        else:
            other += size
    rows = [(name, size) for name, size in sums.items()]
    rows.append(("import tables", other))
    rows.append(("headers, relocations and padding", exe_size - sum(size for _, size in rows)))
    return rows


def short_symbol(symbol: str) -> str:
    for kind, name in (("wchar_t", "std::wstring"), ("char", "std::string")):
        symbol = symbol.replace(f"std::__cxx11::basic_string<{kind}, std::char_traits<{kind}>, "
                                f"std::allocator<{kind}> >", name)
    return symbol


def short_reason(reason: str) -> str:
    m = re.match(r"^(\S+)\s+\((.*)\)$", reason)
    if not m:
        return reason
    return f"`{short(m.group(1))}` (`{short_symbol(m.group(2))}`)"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    print(markdown(analyse(Path(sys.argv[1]))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
