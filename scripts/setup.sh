# Sourced by the other scripts: installs what is missing, from Debian's packages and the npm lock file.
set -euo pipefail
PROJECT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# To build the program. The build folder is configured with its native tests, so their library comes too.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  nlohmann-json3-dev libbrotli-dev libgtest-dev)
# To run it: clips, and the page's symbols.
RUN_PACKAGES=(gstreamer1.0-plugins-base gstreamer1.0-plugins-good fonts-noto-color-emoji fonts-symbola)
# To make its Debian package (scripts/package), and to check one.
PACKAGING_PACKAGES=(dpkg-dev file desktop-file-utils shared-mime-info lintian)
# To check and test it, without the user's display.
TEST_PACKAGES=(googletest libglib2.0-bin xvfb xauth x11-xserver-utils webkit2gtk-driver dbus-daemon
  chromium clang-format clang-tidy xdotool openbox poppler-utils openssl zip unzip p7zip-full python3)
# To measure it (scripts/bench): the tools it is measured against, and the X libraries of its window watch.
BENCH_PACKAGES=(curl unzip libx11-dev libxdamage-dev)
# To draw the pictures and sounds again (scripts/render-art); building needs none of them.
ART_PACKAGES=(librsvg2-bin pngquant python3-numpy python3-scipy fluidsynth fluid-soundfont-gm sox)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ensure_packages NAME…: installs the Debian packages that are not installed yet.
ensure_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ensure_node_modules: installs the page's tools from the lock file when it changed.
ensure_node_modules() {
  local stamp="$PROJECT/node_modules/.package-lock.json"
  if [ ! -f "$stamp" ] || [ "$PROJECT/package-lock.json" -nt "$stamp" ]; then
    (cd "$PROJECT" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# configure DIR ARGS…: a Ninja build folder with the given settings.
configure() {
  local folder="$1"
  shift
  cmake -S "$PROJECT" -B "$folder" -G Ninja "$@" >/dev/null
}
