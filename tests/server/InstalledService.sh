#!/usr/bin/env bash
# Installs the server's systemd unit into a fresh prefix and checks it names the installed
# program and passes systemd's own check. Usage: InstalledService.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$build/server/cmake_install.cmake" >/dev/null
unit="$prefix/lib/systemd/system/updraft-server.service"
[[ -f $unit ]] || fail "not installed: $unit"
grep -q "^ExecStart=$prefix/bin/updraft-server " "$unit" || fail "the unit does not run the installed server"
for setting in DynamicUser=yes NoNewPrivileges=yes ProtectSystem=strict KillSignal=SIGTERM; do
  grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
done
if command -v systemd-analyze >/dev/null; then
  mkdir -p "$prefix/bin"
  ln -s "$build/bin/updraft-server" "$prefix/bin/updraft-server"
  out="$(systemd-analyze verify "$unit" 2>&1)" || fail "systemd-analyze verify: $out"
  [[ -z $out ]] || fail "systemd-analyze verify: $out"
fi
echo "service unit installed as $unit"
