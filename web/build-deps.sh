#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, FreeType with
# PNG for the colour emoji, SDL2, SDL2_ttf) for WebAssembly from Debian's own
# sources, all static, into one prefix. Pictures are read with libpng itself
# (engine/backend/sdl/PngFile), as on the desktop.
#
#   web/build-deps.sh WORKDIR PREFIX JOBS
#
# Needs the environment tools/web sets up (EM_CACHE, NODE_PATH) and the
# deb-src entry tools/bootstrap --web adds. PREFIX/.done marks a finished build.
set -euo pipefail
W=$1 P=$2 J=$3
rm -rf "$W" "$P"
mkdir -p "$W/src" "$W/build" "$P"
S=$W/src B=$W/build
(cd "$S" && apt-get source -qq libsdl2 libsdl2-ttf freetype libpng1.6 zlib >"$B/source.log" 2>&1) || {
    echo "web/build-deps.sh: apt-get source failed (see $B/source.log); run tools/bootstrap --web" >&2
    exit 1
}
# Source folders by package, whatever the exact Debian revision.
src() { find "$S" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

CM=(-G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$P" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_PREFIX_PATH="$P" -DCMAKE_FIND_ROOT_PATH="$P")
step() {
    local n=$1 t0=$SECONDS
    shift
    "$@" >"$B/$n.log" 2>&1 || { echo "web/build-deps.sh: $n failed (see $B/$n.log)" >&2; tail -20 "$B/$n.log" >&2; exit 1; }
    echo "  $n $((SECONDS - t0))s"
}
cmk() {
    local n=$1 dir=$2
    shift 2
    mkdir -p "$B/$n"
    (cd "$B/$n" && emcmake cmake "$dir" "${CM[@]}" "$@" && ninja -j"$J" && ninja install)
}
zlib() {
    cp -a "$(src zlib)" "$B/zlib"
    cd "$B/zlib" && CFLAGS=-Os emconfigure ./configure --static --prefix="$P" && emmake make -j"$J" libz.a && emmake make install
}

# FreeType with the modules our two fonts need (TrueType outlines, colour
# bitmaps through sfnt); the rest only costs download size.
ftmodules() {
    sed -i -E '/FT_USE_MODULE.*(t1_driver|cff_driver|t1cid_driver|pfr_driver|t42_driver|winfnt_driver|pcf_driver|bdf_driver|psaux_module|pshinter_module|psnames_module|sdf_renderer|svg_renderer)_class/d' \
        "$(src freetype)/include/freetype/config/ftmodule.h"
    # Nor what only other fonts use: variations, Mac resource forks, .Z files,
    # the CJK and Indic autohinting scripts, BDF properties, PostScript glyph
    # names (Type 1 fonts without a character map; the page never asks a
    # glyph its name), layered and SVG colour glyphs (the emoji are bitmaps),
    # and the TrueType hinting interpreter (the page's text faces have their
    # instructions cut, web/subset-fonts.py; light hinting is the autohinter).
    sed -i -E 's@^#define (TT_CONFIG_OPTION_GX_VAR_SUPPORT|TT_CONFIG_OPTION_BDF|FT_CONFIG_OPTION_MAC_FONTS|FT_CONFIG_OPTION_USE_LZW|FT_CONFIG_OPTION_INCREMENTAL|AF_CONFIG_OPTION_CJK|AF_CONFIG_OPTION_INDIC|FT_CONFIG_OPTION_POSTSCRIPT_NAMES|FT_CONFIG_OPTION_ADOBE_GLYPH_LIST|TT_CONFIG_OPTION_POSTSCRIPT_NAMES|FT_CONFIG_OPTION_SVG|TT_CONFIG_OPTION_COLOR_LAYERS|TT_CONFIG_OPTION_BYTECODE_INTERPRETER)$@/* #undef \1 */@' \
        "$(src freetype)/include/freetype/config/ftoption.h"
}

step zlib zlib
step libpng cmk libpng "$(src libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include"
ftmodules
step freetype cmk freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$P/lib/libz.a" -DZLIB_INCLUDE_DIR="$P/include" \
    -DPNG_LIBRARY="$P/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$P/include"
# SDL without the subsystems a page has no use for, nor the parts of its
# surface code the page never reaches: it draws through WebGL (no software
# renderer), never converts YUV or run-length encodes, and blits only between
# surfaces of one 32-bit format (a copy), with blending, and from 8-bit
# glyphs; the generic blitter covers the rare scaled, tinted or converting
# blit the generated and the format-to-format ones did.
sdl_lean="-DSDL_VIDEO_RENDER_SW=0 -DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0 -DSDL_HAVE_BLIT_AUTO=0 -DSDL_HAVE_BLIT_0=0 -DSDL_HAVE_BLIT_N=0"
step sdl2 cmk sdl2 "$(src libsdl2)" -DCMAKE_C_FLAGS="$sdl_lean" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF \
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF
step sdl2_ttf cmk sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$P/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$P/include/freetype2"
# The header-only libraries the game uses, beside the rest (the host's
# /usr/include must not be on a WebAssembly include path).
cp -r /usr/include/nlohmann /usr/include/CLI "$P/include/"
mkdir -p "$P/share/cmake"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$P/share/cmake/"
rm -rf "$W"
touch "$P/.done"
