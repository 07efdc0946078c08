#!/usr/bin/env python3
"""Remakes the stand-in payload in a scratch folder and compares it with the committed one."""
import filecmp
import os
import shutil
import subprocess
import sys

script, committed, scratch = sys.argv[1:4]
shutil.rmtree(scratch, ignore_errors=True)
subprocess.run([sys.executable, script, scratch], check=True)
made = sorted(os.listdir(scratch))
kept = sorted(n for n in os.listdir(committed) if not n.startswith("."))
if made != kept:
    sys.exit(f"the script makes {made}, the payload folder holds {kept}")
differ = [n for n in made if not filecmp.cmp(os.path.join(scratch, n), os.path.join(committed, n), shallow=False)]
if differ:
    sys.exit(f"remade stand-ins differ from the committed ones: {differ}")
print(f"{len(made)} files remade identically")
