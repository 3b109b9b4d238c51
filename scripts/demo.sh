#!/usr/bin/env bash
# Installs what is missing, builds, and runs the command-line tool on a
# bundled example chart.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
bash scripts/build.sh release

tool=build/release/tools/vktk-il/vktk-il
if "$tool" --help 2>/dev/null | grep -q "vktk-il ir "; then
    "$tool" ir examples/traffic_light.chart
else
    echo "demo: the library is built; the command-line tool is not part of this build yet."
fi
