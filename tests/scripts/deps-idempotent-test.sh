#!/usr/bin/env bash
# scripts/deps with every package in place (as after scripts/test's own call of it) calls no package
# tool and needs no root: apt-get, apt, dpkg and sudo are stubs here that record any call.
set -euo pipefail
repo=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get apt dpkg sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
PATH="$stubs:$PATH" "$repo/scripts/deps" || { echo "scripts/deps failed with every package installed"; exit 1; }
if [ -s "$stubs/calls" ]; then
  echo "scripts/deps called a package tool although every package is installed:"; cat "$stubs/calls"; exit 1
fi
echo "scripts/deps: nothing to install, no package tool called"
