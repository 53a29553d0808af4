#!/bin/sh
# Makes the world outline llworld.dra from the Natural Earth 1:110 m countries (public domain)
# that Debian's python3-geopandas 0.12 ships: the package is fetched with apt-get download,
# unpacked with dpkg-deb -x, its shapefile checked against the sha256 sums below and turned
# into a drawing by llworld_make. geopandas 1.0 no longer ships the file: the script stops,
# naming the version it found.
# Usage: make_llworld.sh LLWORLD_MAKE OUTLINE.dra
set -eu
tool=$1
out=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get download python3-geopandas >/dev/null
deb=$(ls python3-geopandas_*.deb)
version=$(dpkg-deb -f "$deb" Version)
case "$version" in
    0.12.*) ;;
    *) echo "make_llworld.sh: python3-geopandas $version ships no naturalearth_lowres" >&2; exit 1 ;;
esac
dpkg-deb -x "$deb" x
dir=x/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres
cat > sums <<SUMS
1f689e60b357e1e98702d5d9f774e95e77fc6b324487cadf57eb9317d533ce12  $dir/naturalearth_lowres.shp
7933917ebd636eb80822c1bddfa31dd7597ca9e6f89b21e23283c594ed6482c5  $dir/naturalearth_lowres.shx
5cfbcaa21ce5fad798abf2ec65ab0db59538f9bb8a37273ef62b6aa8121487fd  $dir/naturalearth_lowres.dbf
SUMS
sha256sum --quiet -c sums
"$tool" "$dir/naturalearth_lowres.shp" "$out.tmp"
mv "$out.tmp" "$out"
