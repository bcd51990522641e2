#!/usr/bin/env bash
# Makes sure the Debian packages Nightwake builds with are installed. As root it installs what is
# missing with apt-get; as anyone else it prints the one command to run and fails.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libbullet-dev librecast-dev libsodium-dev nlohmann-json3-dev libcli11-dev libglm-dev libstb-dev
  libsdl2-dev libepoxy-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libopenal-dev fonts-dejavu-core fonts-ebgaramond
  libassimp-dev libzip-dev libmeshoptimizer-dev sweethome3d-furniture espeak-ng libimgui-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Nightwake needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
