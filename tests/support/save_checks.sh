# Sourced by the replay scripts: checks on the save file a replayed run leaves.

# save_holds FILE EXPECTED...: says which pieces of text FILE lacks; false when any is missing.
save_holds() {
  _file=$1
  shift
  _ok=0
  for _expected in "$@"; do
    if ! grep -qF -- "$_expected" "$_file"; then
      echo "the save file lacks $_expected"
      _ok=1
    fi
  done
  return $_ok
}
