#!/usr/bin/env python3
"""Release checks of the built setup program, read from outside (nothing runs it).

Usage: check_setup_exe.py <check> --exe setup.exe --payload <folder>
                          [--icon <file.ico>] [--map <setup.map>] [--arch i386|amd64]
Checks: header, layout, runtime, imports, payload, digests, manifest, icon, version.
"""
import argparse
import fnmatch
import hashlib
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

import pe_file

# The program may import only Windows' KnownDLLs: the loader takes those from
# the system folder, never from beside the program, whatever the search path.
# Any other DLL imported by name would be looked for first in the program's
# own folder (mostly Downloads) before the program can narrow the search, and
# the program runs elevated. These are the KnownDLLs of every Windows from 7 on.
KNOWN_DLLS = {
    "advapi32.dll", "clbcatq.dll", "comdlg32.dll", "difxapi.dll", "gdi32.dll", "imagehlp.dll",
    "imm32.dll", "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll",
    "oleaut32.dll", "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll",
    "shlwapi.dll", "user32.dll", "wldap32.dll", "ws2_32.dll",
}
# Functions those DLLs gained only after Windows 7: imported directly, any of
# them stops the program from starting there at all.
NEWER_THAN_WINDOWS_7 = {
    "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext", "GetDpiForWindow", "GetDpiForSystem",
    "AdjustWindowRectExForDpi", "GetSystemMetricsForDpi", "SystemParametersInfoForDpi",
    "EnableNonClientDpiScaling", "SetProcessDpiAwareness", "GetDpiForMonitor",
    "GetSystemTimePreciseAsFileTime", "CreateFile2", "SetDefaultDllDirectories",
}
MACHINES = {"i386": (0x14C, 0x10B, "PE32 executable (GUI) Intel 80386"),
            "amd64": (0x8664, 0x20B, "PE32+ executable (GUI) x86-64")}
COMMON_CONTROLS_6 = ("Microsoft.Windows.Common-Controls", "6.0.0.0")
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


PAGE = 0x1000
RUN_FROM_SWAP = {"IMAGE_FILE_REMOVABLE_RUN_FROM_SWAP": 0x0400, "IMAGE_FILE_NET_RUN_FROM_SWAP": 0x0800}
DYNAMIC_BASE = 0x40
NX_COMPAT = 0x100


class Failed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failed(message)


def catalogue_lines(folder):
    with open(f"{folder}/file.lst", "rb") as f:
        text = f.read().decode("cp1252")
    lines, start, i = [], 0, 0
    while i < len(text):
        if text[i] in "\r\n":
            lines.append(text[start:i])
            i += 2 if text[i] == "\r" and text[i + 1:i + 2] == "\n" else 1
            start = i
        else:
            i += 1
    if start < len(text):
        lines.append(text[start:])
    return lines


def entry_name(line):
    return "".join("_" if c in " -.\\" else c for c in line).upper()


def check_header(pe, args):
    machine, magic, description = MACHINES[args.arch]
    expect(pe.machine == machine, f"machine {pe.machine:#x}, expected {machine:#x} ({args.arch})")
    expect(pe.magic == magic, f"optional header magic {pe.magic:#x}, expected {magic:#x}")
    expect(pe.subsystem == 2, f"subsystem {pe.subsystem}, expected 2 (Windows GUI)")
    expect(pe.characteristics & 0x2000 == 0, "the file is a DLL, not an executable")
    # Started from a share or a stick, Windows copies the image to the swap
    # file first, so the payload read from it cannot vanish mid-copy.
    missing = [name for name, bit in RUN_FROM_SWAP.items() if not pe.characteristics & bit]
    expect(not missing, f"characteristics {pe.characteristics:#06x} lack {', '.join(missing)}")
    said = subprocess.run(["file", "-b", args.exe], capture_output=True, text=True, check=True).stdout
    expect(said.startswith(description), f"'file' says {said.strip()!r}, expected {description!r}")
    return f"{description}, run from swap on removable media and the network"


def check_layout(pe, args):
    # The payload is mapped from the file only if its section starts on a page
    # there; otherwise the whole of it is copied into memory at start.
    rsrc = [s for s in pe.sections if s[0] == ".rsrc"]
    expect(len(rsrc) == 1, f"{len(rsrc)} resource sections, expected one")
    _, va, _, rawptr, _ = rsrc[0]
    expect(rawptr % PAGE == 0 and va % PAGE == 0,
           f".rsrc at file offset {rawptr:#x}, address {va:#x}: not on a page boundary")
    # Address space layout randomisation needs the flag and the relocations.
    expect(pe.dll_characteristics & DYNAMIC_BASE, "no dynamic base (ASLR) flag")
    expect(pe.dll_characteristics & NX_COMPAT, "no NX compatibility flag")
    relocations = pe.directories[5] if len(pe.directories) > 5 else (0, 0)
    expect(relocations[0] and relocations[1], "no base relocations: the program could not be moved")
    return f".rsrc at {rawptr:#x}, ASLR with {relocations[1]} bytes of relocations"


# Archive members of the C++ runtime that the program replaces with its own
# small versions (setup/runtime.cpp) or keeps out, and what each would bring back.
REPLACED_RUNTIME = {
    "functexcept.o": "the runtime's throw helpers (std::logic_error and its strings)",
    "cow-stdexcept.o": "the runtime's std::logic_error family",
    "snprintf_lite.o": "the runtime's out-of-range message formatting",
    "vterminate.o": "the runtime's verbose terminate handler",
    "cp-demangle.o": "the demangler",
    "mingw_pformatw.o": "the wide printf (swprintf, to_wstring)",
    "functional.o": "std::function's bad_function_call, raised by an empty one",
    "new_op*.o": "the runtime's operator new, which raises std::bad_alloc",
    "del_op*.o": "the runtime's operator delete, with its unwind tables",
    # Kept out by building without exceptions: nothing raises, catches or
    # unwinds through a frame.
    "eh_*.o": "the runtime's exception support (raising, catching, the personality routine)",
    "unwind-dw2*.o": "the unwinder that carries an exception through the frames",
    "emutls.o": "thread-local storage emulation, which the exception support's globals use",
    # Not replaced but kept out: the program is built without RTTI.
    "dynamic_cast.o": "dynamic_cast's type walking (the program is built without RTTI)",
    "vmi_class_type_info.o": "type descriptions of classes with several bases (built without RTTI)",
    # The C runtime's start-up, replaced by the program's own entry: what
    # these did is done there or left out on purpose (setup/entry.cpp).
    "crt0_w.o": "the start-up's wide argument vector",
    "gccmain.o": "the start-up's static initialiser and destructor walk (__main)",
    "crt_handler.o": "the start-up's handler that turns processor exceptions into signals",
    "pseudo-reloc*.o": "the relocator of data imported from DLLs, with its fprintf error report",
    "pesect.o": "the start-up's walk of the image's sections",
    "tls*.o": "the start-up's thread-local storage callbacks and per-thread destructors",
    "natstart.o": "the start-up's once-only state",
    "cinitexe.o": "the start-up's initialiser tables",
    "*matherr.o": "the start-up's maths error hook",
    "invalid_parameter_handler.o": "the start-up's invalid parameter handler",
    "CRT_fp10.o": "the start-up's floating-point reset to 64-bit precision",
    # The compiler's 64-bit division helpers of the 32-bit program, replaced
    # by core::DivideWide, and the runtime's number parser that needed them.
    "_*divdi3.o": "the compiler's 64-bit division helpers",
    "_*moddi3.o": "the compiler's 64-bit remainder helpers",
    "_*divmoddi4.o": "the compiler's 64-bit division helpers",
    "wcstoumax.o": "the runtime's wide number parser (wcstoull), with errno and 64-bit division",
}
# Objects the compiler's driver adds around every program, which the
# program's link leaves out (-nostartfiles): the start-up itself and the
# registration of exception tables with the unwinder.
REPLACED_STARTUP_FILES = {
    "crt[12]*.o": "the C runtime's start-up (mainCRTStartup and WinMainCRTStartup)",
    "crtbegin.o": "the registration of exception tables with the unwinder",
    "crtend.o": "the end of the exception tables",
}
# Texts only those members carry, looked for in the executable itself.
REPLACED_RUNTIME_TEXTS = {
    b"terminate called after throwing an instance of": "the runtime's verbose terminate handler",
    b"(anonymous namespace)": "the demangler",
}


def check_runtime(pe, args):
    with open(args.map, encoding="utf-8", errors="replace") as f:
        text = f.read()
    start = text.find("Archive member included")
    end = text.find("Discarded input sections", start)
    expect(start >= 0 and end > start, f"{args.map} has no list of archive members")
    members = set(re.findall(r"^\S*\(([^()]+\.o)\)$", text[start:end], re.MULTILINE))
    # A name may stand for several members (new_op.o, new_opv.o, new_opnt.o);
    # some archives prefix the member's name with its library's.
    back = sorted(f"{m} ({what})" for m in members for name, what in REPLACED_RUNTIME.items()
                  if fnmatch.fnmatchcase(m, name) or fnmatch.fnmatchcase(m, "*-" + name))
    expect(not back, f"the link took back runtime parts the program replaces or keeps out: {back}")
    loaded = {path.replace("\\", "/").rsplit("/", 1)[-1] for path in re.findall(r"^LOAD (\S+)$", text, re.MULTILINE)}
    startup = sorted(f"{f} ({what})" for f in loaded for name, what in REPLACED_STARTUP_FILES.items()
                     if fnmatch.fnmatchcase(f, name))
    expect(not startup, f"the link took back start-up files the program replaces: {startup}")
    texts = sorted(what for marker, what in REPLACED_RUNTIME_TEXTS.items() if marker in pe.data)
    expect(not texts, f"the executable carries texts of replaced runtime parts: {texts}")
    expect(members, f"{args.map} lists no archive members")
    return f"{len(members)} runtime members linked, none of the replaced ones"


def check_imports(pe, args):
    imports = pe.imports()
    foreign = sorted(set(imports) - KNOWN_DLLS)
    expect(not foreign, f"imports DLLs that are no KnownDLLs, so a DLL of that name beside the program "
                        f"would be loaded: {foreign}")
    newer = sorted(f for functions in imports.values() for f in functions if f in NEWER_THAN_WINDOWS_7)
    expect(not newer, f"imports functions that Windows 7 lacks: {newer}")
    return "imports " + ", ".join(sorted(imports))


def check_payload(pe, args):
    lines = catalogue_lines(args.payload)
    expected = {}
    for line in lines[:-1]:
        path = "file.lst" if line.lower() == "file.lst" else line.replace("\\", "/")
        expected[entry_name(line)] = path
    expected["FILE_LST"] = "file.lst"
    # The program's own content (picture, licence) also travels as raw data,
    # under names no catalogue line can give: they start with UI_.
    packed = {name: data for rtype, name, _, data in pe.resources()
              if rtype == pe_file.RT_RCDATA and not str(name).startswith("UI_")}
    expect(set(packed) == set(expected),
           f"raw-data entries {sorted(packed)}, expected {sorted(expected)}")
    for name, path in expected.items():
        with open(f"{args.payload}/{path}", "rb") as f:
            source = f.read()
        expect(packed[name] == source, f"entry {name} ({len(packed[name])} bytes) differs from {path} ({len(source)} bytes)")
    return f"{len(expected)} entries, each equal to its file"


def check_digests(pe, args):
    """The list the program checks itself against at start: every payload
    entry and the catalogue, the program's own picture and licence (raw data)
    and its glyphs (bitmaps, listed as #2/NAME), each with the SHA-256 of its
    bytes as stored."""
    lists = [data for rtype, name, _, data in pe.resources()
             if rtype == "SETUP_DIGESTS" and name == "PAYLOAD"]
    expect(len(lists) == 1, f"{len(lists)} digest lists, expected one")
    packed = {name: data for rtype, name, _, data in pe.resources() if rtype == pe_file.RT_RCDATA}
    packed.update({f"#{rtype}/{name}": data for rtype, name, _, data in pe.resources()
                   if rtype == pe_file.RT_BITMAP})
    listed = {}
    for line in lists[0].decode("ascii").split("\r\n")[:-1]:
        name, digest = line.split(" ")
        listed[name] = digest
    expect(set(listed) == set(packed), f"digests of {sorted(listed)}, entries {sorted(packed)}")
    for name, digest in listed.items():
        expect(hashlib.sha256(packed[name]).hexdigest() == digest, f"the digest of {name} is not that of its bytes")
    return f"{len(listed)} digests, each that of its entry"


def check_manifest(pe, args):
    found = [(name, data) for rtype, name, _, data in pe.resources() if rtype == pe_file.RT_MANIFEST]
    expect([name for name, _ in found] == [1], f"manifest resources {[n for n, _ in found]}, expected one with id 1")
    root = ET.fromstring(found[0][1])
    ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
          "c": "urn:schemas-microsoft-com:compatibility.v1",
          "ws": "http://schemas.microsoft.com/SMI/2005/WindowsSettings"}
    deps = [(a.get("name"), a.get("version"))
            for a in root.findall("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns)]
    expect(COMMON_CONTROLS_6 in deps, f"no common controls 6 dependency (found {deps})")
    levels = [e.get("level") for e in root.iter("{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")]
    expect(levels == ["highestAvailable"], f"requestedExecutionLevel {levels}, expected highestAvailable")
    oses = {e.get("Id").lower() for e in root.findall("c:compatibility/c:application/c:supportedOS", ns)}
    expect(oses == set(SUPPORTED_OS), f"supportedOS {sorted(oses)}, expected {sorted(SUPPORTED_OS)}")
    dpi = [e.text.strip() for e in root.iter("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")]
    expect(dpi == ["true"], f"dpiAware {dpi}, expected true (system DPI aware)")
    return "common controls 6, highestAvailable, Windows 7 to 11, system DPI aware"


def check_icon(pe, args):
    with open(args.icon, "rb") as f:
        ico = f.read()
    _, kind, count = struct.unpack_from("<HHH", ico, 0)
    expect(kind == 1, f"{args.icon} is not an icon file")
    images = []
    for i in range(count):
        size, offset = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[offset:offset + size])
    resources = pe.resources()
    groups = [data for rtype, _, _, data in resources if rtype == pe_file.RT_GROUP_ICON]
    expect(len(groups) >= 1, "no icon group")
    icons = {name: data for rtype, name, _, data in resources if rtype == pe_file.RT_ICON}
    group = groups[0]
    expect(struct.unpack_from("<H", group, 4)[0] == count, f"icon group of a different image count than {count}")
    for i in range(count):
        icon_id = struct.unpack_from("<H", group, 6 + 14 * i + 12)[0]
        expect(icons.get(icon_id) == images[i], f"icon image {i + 1} differs from the icon file")
    return f"icon with {count} images"


def check_version(pe, args):
    version = catalogue_lines(args.payload)[-1]
    found = [data for rtype, name, _, data in pe.resources() if rtype == pe_file.RT_VERSION]
    expect(len(found) == 1, f"{len(found)} version resources, expected one")
    fixed, strings = pe_file.version_info(found[0])
    expect(fixed[0] == 0xFEEF04BD, "no fixed file information")
    parts = []
    for part in (version.split(".") + ["0"] * 4)[:4]:
        parts.append(int(part) if part.isdigit() and int(part) <= 0xFFFF else 0)
    ms, ls = parts[0] << 16 | parts[1], parts[2] << 16 | parts[3]
    expect((fixed[2], fixed[3]) == (ms, ls), f"file version numbers {fixed[2]:#x},{fixed[3]:#x}, expected {ms:#x},{ls:#x}")
    expect((fixed[4], fixed[5]) == (ms, ls), f"product version numbers {fixed[4]:#x},{fixed[5]:#x}, expected {ms:#x},{ls:#x}")
    for key in ("ProductVersion", "FileVersion"):
        expect(strings.get(key) == version, f"{key} {strings.get(key)!r}, expected {version!r}")
    return f"version {version} ({','.join(map(str, parts))})"


CHECKS = {"header": check_header, "layout": check_layout, "runtime": check_runtime, "imports": check_imports,
          "payload": check_payload, "digests": check_digests,
          "manifest": check_manifest, "icon": check_icon, "version": check_version}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("check", choices=sorted(CHECKS))
    parser.add_argument("--exe", required=True)
    parser.add_argument("--payload", required=True)
    parser.add_argument("--icon")
    parser.add_argument("--map")
    parser.add_argument("--arch", choices=sorted(MACHINES), default="i386")
    args = parser.parse_args()
    if args.check == "icon" and not args.icon:
        parser.error("the icon check needs --icon")
    if args.check == "runtime" and not args.map:
        parser.error("the runtime check needs --map")
    try:
        print(CHECKS[args.check](pe_file.PeFile(args.exe), args))
    except Failed as failure:
        print(f"{args.exe}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
