# Shared by scripts/test and scripts/demo (source it from the repository root): the Debian packages the build and
# the scripts need (socat: the demo asks its control panel to close through the panel's local socket) and the
# configure-and-build step.

tz8_packages=(cmake ninja-build g++ pkg-config locales qt6-base-dev qt6-serialport-dev libqcustomplot-dev zlib1g-dev
              libgtest-dev libgmock-dev libbenchmark-dev poppler-utils socat)

# Installs the packages that are missing (Debian 12), as root or through sudo.
tz8_install_packages() {
  local missing=() p
  for p in "${tz8_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

tz8_build_dir=${BUILD_DIR:-build}
tz8_jobs=${JOBS:-$(nproc)}

# The build folder as an absolute path (BUILD_DIR may be absolute or relative to the repository root).
tz8_build_path() {
  case "$tz8_build_dir" in
    /*) echo "$tz8_build_dir" ;;
    *) echo "$PWD/$tz8_build_dir" ;;
  esac
}

# Configures into $tz8_build_dir and builds the given targets (everything without arguments).
tz8_build() {
  cmake -S . -B "$tz8_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$tz8_build_dir" -j "$tz8_jobs" "${targets[@]}"
}
