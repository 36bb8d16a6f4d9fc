#!/bin/sh
# Remakes the pictures of the help pages (res/help/fig-*.png) from the
# program's own windows, offscreen. Run from the source folder after a build:
#   tools/make-help-figures.sh [build folder]
set -e
build=${1:-build}
KERV_HELP_FIGURES="$(pwd)/res/help" QT_QPA_PLATFORM=offscreen \
    "$build/tests/kerv_shell_tests" --gtest_filter='HelpFigures.*'
