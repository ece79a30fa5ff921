#!/bin/sh
# The number of build jobs: CMAKE_BUILD_PARALLEL_LEVEL (which CMake itself
# reads) when it holds a number from 1 up, every core otherwise.
case "${CMAKE_BUILD_PARALLEL_LEVEL:-}" in
    '' | *[!0-9]* | 0) nproc ;;
    *) echo "$CMAKE_BUILD_PARALLEL_LEVEL" ;;
esac
