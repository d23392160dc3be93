#!/usr/bin/env bash
# Builds the program alone with -DQUILLABY_TESTS=OFF (as root, GoogleTest is
# hidden from the build in a mount namespace to show it is not needed), packs
# it with cpack -G DEB, and checks the package: its fields, that apt would
# install it here, and that the program unpacked from it into a scratch root
# answers --version, makes a recipe box from its own templates and renders a
# PDF with the PDF module from its own prefix.
# Usage: tools/deb_test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-deb}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

configure_and_build() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLABY_TESTS=OFF >/dev/null
  cmake --build "$build" -j8 --target quillaby manual_page >/dev/null
}
if [[ "$(id -u)" == 0 ]] && unshare -m true 2>/dev/null; then
  mkdir "$scratch/empty"
  export -f configure_and_build
  export build scratch
  unshare -m bash -c 'set -euo pipefail
    for hidden in /usr/include/gtest /usr/include/gmock /usr/lib/x86_64-linux-gnu/cmake/GTest; do
      [[ -d $hidden ]] && mount --bind "$scratch/empty" "$hidden"
    done
    configure_and_build'
else
  configure_and_build
fi
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(realpath "$build"/quillaby_*.deb)
echo "built $deb"

fail() { echo "deb_test: $*" >&2; exit 1; }
field() { dpkg-deb --field "$deb" "$1"; }
[[ "$(field Package)" == quillaby ]] || fail "package name $(field Package)"
[[ "$(field Version)" == "$(sed -n 's/^project(quillaby VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)" ]] ||
  fail "version $(field Version)"
depends=$(field Depends)
echo "Depends: $depends"
for needed in libc6 libncursesw6 libcairo2 libfontconfig1 fonts-dejavu-core; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done
# apt's own check that everything it depends on can be installed here.
apt-get install --simulate -qq "$deb" >/dev/null || fail "apt-get would not install it"

dpkg -x "$deb" "$scratch/root"
for file in usr/bin/quillaby usr/lib/quillaby/quillaby-pdf.so usr/lib/quillaby/quillaby-typeset.so \
            usr/share/man/man1/quillaby.1.gz \
            usr/share/quillaby/RECIPE.DBF usr/share/quillaby/TEMPDIR.DBF usr/share/quillaby/RECIPE.FRM \
            usr/share/doc/quillaby/README.md usr/share/doc/quillaby/LICENSE \
            usr/share/doc/quillaby/CHANGELOG.md; do
  [[ -f "$scratch/root/$file" ]] || fail "missing $file"
done
quillaby="$scratch/root/usr/bin/quillaby"
"$quillaby" --version | head -n 1
[[ "$("$quillaby" --version | head -n 1)" == "quillaby $(field Version)" ]] || fail "--version"
mkdir "$scratch/home"
said=$(cd "$scratch/home" && env -u QUILLABY_DATA_DIR -u XDG_DATA_HOME HOME="$scratch/home" \
       "$quillaby" </dev/null 2>&1 || true)
box="$scratch/home/.local/share/quillaby"
[[ "$said" == "quillaby: new recipe box $box, made from $scratch/root/usr/share/quillaby"* ]] ||
  fail "first start said: $said"
cmp -s "$box/RECIPE.DBF" "$scratch/root/usr/share/quillaby/RECIPE.DBF" || fail "recipe box not made"
printf 'hello\r\n' >"$box/in.prn"
said=$(cd "$box" && "$quillaby" render --printer EPSONFX in.prn x.pdf 2>&1) || fail "render said: $said"
[[ "$(head -c 5 "$box/x.pdf")" == "%PDF-" && "$(tail -c 6 "$box/x.pdf")" == "%%EOF"* ]] ||
  fail "render made no PDF"
echo "deb_test passed"
