# shellcheck shell=bash
# Sourced by what is built from the source as git holds it (the release's source package, the
# tests' copies of the checkout).
# copy_tracked_files CHECKOUT FOLDER: the files that git tracks in CHECKOUT, as its working tree has
# them (a change not yet committed too; an untracked file never), copied into FOLDER.
copy_tracked_files() {
    git -C "$1" ls-files -z | tar -C "$1" --null --files-from=- --ignore-failed-read -cf - | tar -C "$2" -xf -
}
