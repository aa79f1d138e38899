#!/usr/bin/env bash
# scripts/run's arguments: none opens a fresh copy of the sample, a file opens that file,
# --empty starts with no project. Runs the script dry against a fake build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/examples"
printf 'sample' >"$work/build/examples/sample.qlp"
printf '{}' >"$work/build/examples/sample.qlp.checks.json"
failed=0
expect() {
    local want=$1
    shift
    local got
    got=$(QM_RUN_DRY=1 QM_BUILD="$work/build" "$root/scripts/run" "$@")
    if [ "$got" != "$want" ]; then
        echo "scripts/run $*: expected \"$want\", got \"$got\""
        failed=1
    fi
}
expect "qmlangedit [$work/build/try/sample.qlp]"
expect "qmlangedit" --empty
expect "qmlangedit [my project.qlp]" "my project.qlp"
expect "qmlangedit [--help]" --help

# The copy is fresh each time: what was tried in it is gone on the next run.
printf 'changed' >"$work/build/try/sample.qlp"
expect "qmlangedit [$work/build/try/sample.qlp]"
[ "$(cat "$work/build/try/sample.qlp")" = sample ] || { echo "the sample copy was not renewed"; failed=1; }
[ -f "$work/build/try/sample.qlp.checks.json" ] || { echo "the ignore file was not copied"; failed=1; }
[ "$(cat "$work/build/examples/sample.qlp")" = sample ] || { echo "the sample itself was changed"; failed=1; }
exit $failed
