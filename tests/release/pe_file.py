"""A small reader of Windows PE files: headers, imports and resources, read
from the file itself so the checks do not depend on a disassembler's text."""
import struct

RT_BITMAP = 2
RT_ICON = 3
RT_RCDATA = 10
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24


class PeFile:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        (self.machine, sections, _, _, _, optional_size, self.characteristics) = struct.unpack_from(
            "<HHIIIHH", d, pe + 4)
        opt = pe + 24
        self.magic = struct.unpack_from("<H", d, opt)[0]
        self.subsystem, self.dll_characteristics = struct.unpack_from("<HH", d, opt + 68)
        dirs = opt + (96 if self.magic == 0x10B else 112)
        count = struct.unpack_from("<I", d, dirs - 4)[0]
        self.directories = [struct.unpack_from("<II", d, dirs + 8 * i) for i in range(count)]
        self.sections = []
        table = opt + optional_size
        for i in range(sections):
            name, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", d, table + 40 * i)
            self.sections.append((name.rstrip(b"\0").decode("ascii", "replace"), va, max(vsize, rawsize), rawptr, rawsize))

    def offset(self, rva):
        for _, va, size, rawptr, rawsize in self.sections:
            if va <= rva < va + size:
                if rva - va >= rawsize:
                    raise ValueError(f"RVA {rva:#x} lies in uninitialised data")
                return rawptr + rva - va
        raise ValueError(f"RVA {rva:#x} is in no section")

    def bytes_at(self, rva, size):
        start = self.offset(rva)
        return self.data[start:start + size]

    def c_string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def imports(self):
        """{dll name (lower case): [function names or '#ordinal']}"""
        rva, _ = self.directories[1]
        result = {}
        if rva == 0:
            return result
        wide = self.magic == 0x20B
        while True:
            lookup, _, _, name, thunks = struct.unpack_from("<IIIII", self.data, self.offset(rva))
            if name == 0:
                break
            functions = []
            at = lookup or thunks
            while True:
                entry = struct.unpack_from("<Q" if wide else "<I", self.data, self.offset(at))[0]
                if entry == 0:
                    break
                if entry >> (63 if wide else 31):
                    functions.append(f"#{entry & 0xFFFF}")
                else:
                    functions.append(self.c_string((entry & 0x7FFFFFFF) + 2))
                at += 8 if wide else 4
            result.setdefault(self.c_string(name).lower(), []).extend(functions)
            rva += 20
        return result

    def resources(self):
        """[(type, name, language, bytes)]; type and name are ints or upper-case strings."""
        root, _ = self.directories[2]
        found = []
        if root == 0:
            return found
        base = self.offset(root)

        def entries(table):
            named, ids = struct.unpack_from("<HH", self.data, base + table + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", self.data, base + table + 16 + 8 * i)
                if name & 0x80000000:
                    at = base + (name & 0x7FFFFFFF)
                    length = struct.unpack_from("<H", self.data, at)[0]
                    key = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                else:
                    key = name
                yield key, target

        for rtype, t in entries(0):
            for rname, n in entries(t & 0x7FFFFFFF):
                for lang, leaf in entries(n & 0x7FFFFFFF):
                    if leaf & 0x80000000:
                        raise ValueError("a fourth level in the resource tree")
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)[:2]
                    found.append((rtype, rname, lang, self.bytes_at(rva, size)))
        return found


def version_info(block):
    """Parses a VS_VERSIONINFO block into (fixed file info tuple, {string name: value})."""
    strings = {}

    def node(at):
        length, value_length, kind = struct.unpack_from("<HHH", block, at)
        end = at + length
        key_end = at + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[at + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = block[value_at:value_at + value_size]
        child = (value_at + value_size + 3) & ~3
        children = []
        while child < end:
            children.append(node(child))
            child = (child + struct.unpack_from("<H", block, child)[0] + 3) & ~3
        return key, kind, value, children

    key, _, value, children = node(0)
    if key != "VS_VERSION_INFO":
        raise ValueError(f"version block named {key!r}")
    fixed = struct.unpack_from("<13I", value)

    def walk(n):
        k, kind, v, kids = n
        if kind == 1 and not kids:
            strings[k] = v.decode("utf-16-le").rstrip("\0")
        for c in kids:
            walk(c)

    for c in children:
        if c[0] == "StringFileInfo":
            walk(c)
    return fixed, strings
