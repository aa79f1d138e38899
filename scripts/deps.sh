# Sourced by the other scripts: installs the Debian packages the project needs, once.
QM_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev \
libgtest-dev libgmock-dev libbenchmark-dev clang-format qt6-qpa-plugins fonts-dejavu-core qt6-base-private-dev \
desktop-file-utils appstream shared-mime-info dpkg-dev file libgettextpo-dev gettext libxml2-utils \
libqt6sql6-sqlite libhunspell-dev clang-tidy translate-toolkit"

qm_install_missing() {
    local missing=()
    local p
    for p in $QM_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# qm_build DIR [cmake options...]: configures once, then builds incrementally.
qm_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$QM_ROOT" -B "$dir" -G Ninja "$@" || return 1
    fi
    cmake --build "$dir" || return 1
}
