"""The command line of the acceptance driver, shared by the scenarios and by
the run command: arguments, one session per scenario, and the verdicts.

Exit code 0 when every named scenario held, 1 when one did not, 77 when a
scenario cannot run on this machine.
"""

import argparse
import os
import shutil
import subprocess
import time
import traceback

from harness import WINE_ENV, Failure, Session, make_template
from wizard import Payload, Wizard

SKIP = 77


class Context:
    """What a scenario is given: its session (a prefix and a display of its
    own, made on first use), the wizard in it, and the payload's promises."""

    def __init__(self, args, name):
        self.args = args
        self.name = name
        self.payload = Payload(args.payload)
        self._session = None

    def session(self, display=None, dpi=96):
        template = os.path.join(self.args.work, "template-prefix")
        make_template(template)
        env = dict(kv.split("=", 1) for kv in self.args.env)
        shots = os.path.join(self.args.shots) if self.args.shots else None
        self._session = Session(os.path.join(self.args.work, self.name), template,
                                self.args.probe, shots, env, display, dpi)
        if self.args.keep:
            self._session.keep = True
        return self._session

    def wizard(self):
        return Wizard(self._session, self.args.exe, self.payload)

    def close(self):
        if self._session:
            self._session.close()


def main(scenarios, description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--payload", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--shots")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--planted", help="folder of the DLLs the planting scenario puts beside the program")
    parser.add_argument("--keep", action="store_true", help="keep the prefixes afterwards")
    parser.add_argument("--winearch", choices=("win64", "win32"), default="win64",
                        help="the Windows the prefix plays: 64-bit (the usual) or 32-bit only")
    parser.add_argument("scenarios", nargs="+")
    args = parser.parse_args()
    if args.scenarios == ["list"]:
        print("\n".join(scenarios))
        return 0
    build = os.environ.get("SETUP_BUILD_LABEL") or "build of " + args.exe
    skip_reason = os.environ.get("SETUP_WINE_SKIP_REASON")
    if skip_reason:
        print(f"SKIPPED on the {build}: {skip_reason}")
        return SKIP
    WINE_ENV["WINEARCH"] = args.winearch
    for tool in ("wine", "Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            print(f"{tool} is missing")
            return SKIP
    status = 0
    for name in args.scenarios:
        scenario = scenarios[name]
        ctx = Context(args, name)
        started = time.monotonic()
        passed = False
        try:
            result = scenario(ctx)
            passed = True
            if result == SKIP:
                print(f"SKIP {name}")
                status = status or SKIP
            else:
                print(f"PASS {name} ({time.monotonic() - started:.0f} s)")
        except Failure as failure:
            print(f"FAIL {name} on the {build}, {args.winearch} prefix: {failure}")
            status = 1
        except Exception:
            traceback.print_exc()
            print(f"FAIL {name} on the {build}, {args.winearch} prefix: the driver itself failed")
            status = 1
        finally:
            if not passed and ctx._session:
                # Beside the prefix that is kept for a look, not among the
                # pictures of the documentation.
                try:
                    picture = ctx._session.screenshot("screen-at-failure", folder=ctx._session.work)
                    print(f"The screen at the failure, and the prefix: {picture}")
                except (OSError, subprocess.SubprocessError, Failure):
                    pass
            ctx.close()
            if passed and not args.keep and ctx._session:
                shutil.rmtree(ctx._session.work, ignore_errors=True)
    return status


