#!/bin/sh
# Fails when a C or C++ source differs from what .clang-format describes;
# the differences are printed. clang-format-14, as Debian 12 packages it.
set -eu
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format-14 --dry-run -Werror
echo "check_format: every source is formatted"
