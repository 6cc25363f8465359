# Shared by the scripts beside it. Sets $root to the top of the source tree.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Lets every clone share the compiler's cache.
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

# install_packages [MARK...]: installs the missing packages of packages.txt that are unmarked or carry one of the marks.
install_packages() {
    local package mark missing=() sudo=()
    while read -r package mark; do
        [[ -z $package || $package == '#'* ]] && continue
        [[ -z $mark || " $* " == *" $mark "* ]] || continue
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done <"$root/scripts/packages.txt"
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: configures build/PRESET and builds the targets, or everything. Prints to standard error.
build() {
    local preset=$1 tests=OFF
    shift
    [[ -e /usr/include/gmock/gmock.h && -d /usr/include/benchmark && -e /usr/include/httplib.h ]] && tests=ON
    if ! grep -qs "^ORVANE_TESTS:BOOL=$tests" "$root/build/$preset/CMakeCache.txt" ||
        [[ ! -e $root/build/$preset/build.ninja ]]; then
        (cd "$root" && cmake --preset "$preset" -DORVANE_TESTS=$tests --log-level=WARNING >&2)
    fi
    cmake --build "$root/build/$preset" --parallel "$(nproc)" ${1:+--target "$@"} >&2
}
