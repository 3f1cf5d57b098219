#!/usr/bin/env bash
# Builds the Debian packages (scripts/package, lintian included), unpacks every one of
# them into a throwaway root, and runs the tests of an installed copy against that
# root's /usr as they run against a prefix: the tests of the normal build whose check
# scripts use tests/support/installation.cmake, given the unpacked /usr instead of an
# installation of their own.
#   ZENTRIN_PACKAGE_DIR  where the packages are built (default build-package)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
out=${ZENTRIN_PACKAGE_DIR:-$root/build-package}

"$root/scripts/package" "$out"

unpacked="$out/root"
rm -rf "$unpacked"
mkdir -p "$unpacked"
for deb in "$out"/*.deb; do
    case "$deb" in *-dbgsym_*) continue ;; esac
    dpkg-deb -x "$deb" "$unpacked"
done
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# The commands and environments of those tests, from the normal build's CTest.
ctest --test-dir build --show-only=json-v1 >"$out/tests.json"
python3 - "$out/tests.json" "$unpacked/usr" "$multiarch" "$out/installed" <<'PY'
import json, os, subprocess, sys
tests_file, usr, multiarch, work = sys.argv[1:]
tests = json.load(open(tests_file))["tests"]
checked = 0
failed = []
for test in tests:
    command = test.get("command", [])
    if "-P" not in command:
        continue
    script = command[command.index("-P") + 1]
    if "support/installation.cmake" not in open(script).read():
        continue
    environment = dict(os.environ)
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for entry in prop["value"]:
                name, _, value = entry.partition("=")
                environment[name] = value
    at = command.index("-P")
    overrides = [f"-DINSTALLED_PREFIX={usr}", f"-DLIBDIR=lib/{multiarch}",
                 f"-DQML_DIR=lib/{multiarch}/qt6/qml", f"-DWORK_DIR={work}/{test['name']}"]
    run = subprocess.run(command[:at] + overrides + command[at:], env=environment,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    checked += 1
    if run.returncode == 0:
        print(f"packages: {test['name']} passed")
    else:
        failed.append(test["name"])
        print(f"packages: {test['name']} FAILED\n{run.stdout}")
if checked == 0:
    sys.exit("packages: no test of an installed copy found")
print(f"{checked - len(failed)} passed, {len(failed)} failed")
sys.exit(1 if failed else 0)
PY
