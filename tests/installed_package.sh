#!/usr/bin/env bash
# Installs a build, compiles docs/example against the installed package, and runs it on a real repository.
#
#   installed_package.sh SOURCE-FOLDER BUILD-FOLDER
set -euo pipefail
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$2" --prefix "$stage/prefix" >/dev/null
cmake -S "$1/docs/example" -B "$stage/build" -G Ninja -DCMAKE_PREFIX_PATH="$stage/prefix"
cmake --build "$stage/build"

export ORVANE_HOME=$stage/home LOGNAME=ann PATH=$stage/prefix/bin:$PATH
mkdir "$stage/work" && cd "$stage/work"
echo Terms. >lease.txt
orvane init
orvane add lease.txt
[[ $("$stage/build/sign" lease.txt) == "Archived 1.1" && $(<lease.txt) == $'Terms.\nSigned.' ]]
