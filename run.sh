#!/usr/bin/env bash
# Sets up, builds and starts one program of the suite:
#   ./run.sh [tavrix|dirago|orvane|otutor]   (the optics workbench by default)
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release
case "${1:-tavrix}" in
  tavrix|Tavrix32) exe=Tavrix32 ;;
  dirago|Dirago32) exe=Dirago32 ;;
  orvane|Orvane32) exe=Orvane32 ;;
  otutor|OTutor32) exe=OTutor32 ;;
  *) echo "usage: ./run.sh [tavrix|dirago|orvane|otutor]" >&2; exit 1 ;;
esac
export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96
exec "build/bin/$exe"
