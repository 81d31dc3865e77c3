#!/usr/bin/env bash
# Builds the Debian package tonvale_<version>_<arch>.deb into the build folder with
# CPack (building the tree first, as scripts/build.sh does), then checks it with
# lintian, which must report neither errors nor warnings.
# Install it with: apt install ./build/tonvale_<version>_<arch>.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${TONVALE_BUILD_DIR:-$root/build}
"$root/scripts/build.sh"

cd "$build_dir"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
package=$build_dir/tonvale_${version}_$(dpkg --print-architecture).deb
rm -f "$package"
cpack --config CPackConfig.cmake -B "$build_dir"
[[ -f $package ]] || { echo "cpack did not write $package" >&2; exit 1; }

echo "lintian $package"
# Overridden tags are shown (O:) with their reasons (N:), so that each exception stays
# in sight; lintian counts shown overrides as failures, hence the verdict from its tags.
report=$(lintian --show-overrides --fail-on none "$package")
[[ -z $report ]] || echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
  echo "lintian reports errors or warnings on $package" >&2
  exit 1
fi
echo "lintian: no errors, no warnings"
echo "$package"
