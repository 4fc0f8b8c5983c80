#!/bin/sh
# Checks the scene's shaders with the Khronos reference compiler as one
# desktop GLSL version: glslang.sh VALIDATOR "VERSION [PROFILE]" SHADER_FOLDER.
# The sources carry no #version line; the one given goes in front, with a
# #line that keeps the compiler's line numbers those of the files.
set -eu
validator=$1
version=$2
folder=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for pair in vertex:vert fragment:frag; do
    name=${pair%%:*}
    stage=${pair##*:}
    { printf '#version %s\n#line 1\n' "$version"; cat "$folder/$name.glsl"; } > "$work/$name.$stage"
    if ! "$validator" "$work/$name.$stage" > "$work/out" 2>&1; then
        echo "$name.glsl as GLSL $version:"
        sed "s|$work/||" "$work/out"
        status=1
    fi
done
[ "$status" -ne 0 ] || echo "vertex.glsl and fragment.glsl compile as GLSL $version"
exit "$status"
