"""The NSIS side: the installers the setup program is measured against, built
with Debian's makensis and rebuilt only when their script or inputs change."""
import subprocess
from pathlib import Path

NSIS_SILENT = """Unicode true
Target {target}
{compress}
CRCCheck {crc}
; identical files would be stored once; none are, and the search is quadratic in the file count
SetDatablockOptimize off
Name "Benchmark payload"
OutFile "{out}"
InstallDir "C:\\bench\\nsis"
RequestExecutionLevel user
SilentInstall silent
Section
  SetOutPath "$INSTDIR"
  File /r "{source}/*.*"
SectionEnd
"""

# The setup program's like in NSIS: its icon, picture and licence, a licence,
# a folder and a progress page; the payload when one is given.
NSIS_GUI = """Unicode true
Target {target}
Name "Tarvo"
OutFile "{out}"
Icon "{content}/setup.ico"
LicenseData "{licence}"
InstallDir "C:\\bench\\nsis-gui"
RequestExecutionLevel user
Page license
Page directory
Page instfiles
Function .onInit
  InitPluginsDir
  File "/oname=$PLUGINSDIR\\welcome.jpg" "{content}/welcome.jpg"
FunctionEnd
Section
  SetOutPath "$INSTDIR"
  {files}
SectionEnd
"""


def makensis(script_text: str, out: Path, inputs):
    out.parent.mkdir(parents=True, exist_ok=True)
    stamp = out.with_suffix(".stamp")
    key = script_text + "".join(str(p.stat().st_mtime_ns) for p in inputs)
    if out.exists() and stamp.exists() and stamp.read_text() == key:
        return out
    script = out.with_suffix(".nsi")
    script.write_text(script_text)
    subprocess.run(["makensis", "-V1", str(script)], check=True)
    stamp.write_text(key)
    return out


def make_nsis(source: Path, out: Path, target: str, compress: bool, crc: bool = True):
    text = NSIS_SILENT.format(target=target, compress="" if compress else "SetCompress off",
                              crc="on" if crc else "off", out=out, source=source)
    return makensis(text, out, list(source.iterdir()))


def make_nsis_gui(content: Path, out: Path, target: str, payload=None):
    files = f'File /r "{payload}/*.*"' if payload else ""
    # The Unicode NSIS reads a licence as UTF-8 (with its mark) or UTF-16; the
    # program's is code page 1252.
    out.parent.mkdir(parents=True, exist_ok=True)
    licence = out.parent / "licence-utf8.txt"
    licence.write_bytes(b"\xef\xbb\xbf" + (content / "licence.txt").read_bytes().decode("cp1252").encode("utf-8"))
    text = NSIS_GUI.format(target=target, out=out, content=content, files=files, licence=licence)
    return makensis(text, out, list(content.iterdir()) + (list(payload.iterdir()) if payload else []))
