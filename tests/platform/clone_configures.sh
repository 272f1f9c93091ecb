#!/bin/sh
# A clone of the repository alone in an empty temporary folder configures every build tree the scripts
# make: release (scripts/run), asan (scripts/test) and, where clang is installed, the fuzz build
# (scripts/fuzz). Nothing is built: configuring is where a path outside the repository, or a package that
# scripts/setup does not install, shows. The work tree's changes to tracked files are laid over the clone,
# so that what is about to be committed is what is checked.
#   clone_configures.sh SOURCE_DIR
# Exits 77 (skipped) when SOURCE_DIR is not a git work tree.
set -u
source=$1
git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git work tree: skipped"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
clone=$dir/grondel
git clone --quiet --no-hardlinks "$source" "$clone" || exit 1
git -C "$source" diff HEAD --binary > "$dir/changes.diff" || exit 1
if [ -s "$dir/changes.diff" ]; then
  git -C "$clone" apply --whitespace=nowarn "$dir/changes.diff" || { echo "the work tree's changes do not apply to a clone"; exit 1; }
fi
status=0
configure() {
  name=$1
  shift
  if "$@" > "$dir/$name.log" 2>&1; then
    echo "$name: configured"
  else
    echo "$name: does not configure from a clone alone:"
    cat "$dir/$name.log"
    status=1
  fi
}
configure release "$clone/scripts/build" --configure-only release
configure asan "$clone/scripts/build" --configure-only asan
if command -v clang++ >/dev/null 2>&1; then
  configure fuzz "$clone/scripts/fuzz" --configure-only
else
  echo "fuzz: no clang++ here, not configured"
fi
exit $status
