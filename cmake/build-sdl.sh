#!/usr/bin/env bash
# Builds SDL2 and SDL2_ttf (and the FreeType and HarfBuzz it draws with) for
# the desktop game from Debian's own sources, static, into one prefix.
# Debian's shared SDL links every video and audio system it supports (X11,
# Wayland, PulseAudio, ALSA, ... and what they pull in: some sixty libraries
# loaded at every start, also by the headless commands). This SDL opens them
# with dlopen only when a window or an audio device is opened.
#
#   cmake/build-sdl.sh WORKDIR PREFIX JOBS
#
# cmake/NativeSdl.cmake runs it once per cache key (under a lock) at
# configure time. Needs the deb-src entry and the build dependencies
# tools/bootstrap installs. PREFIX/.done marks a finished build.
set -euo pipefail
W=$1 P=$2 J=$3
rm -rf "$W" "$P"
mkdir -p "$W/src" "$W/build" "$P"
S=$W/src B=$W/build
(cd "$S" && apt-get source -qq libsdl2 libsdl2-ttf freetype harfbuzz >"$B/source.log" 2>&1) || {
    echo "cmake/build-sdl.sh: apt-get source failed (see $B/source.log); run tools/bootstrap" >&2
    exit 1
}
# Source folders by package, whatever the exact Debian revision.
src() { find "$S" -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -1; }

# -O2 as Debian builds them.
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$P" -DCMAKE_INSTALL_LIBDIR=lib
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_PREFIX_PATH="$P")
step() {
    local n=$1 t0=$SECONDS
    shift
    "$@" >"$B/$n.log" 2>&1 || { echo "cmake/build-sdl.sh: $n failed (see $B/$n.log)" >&2; tail -20 "$B/$n.log" >&2; exit 1; }
    echo "  $n $((SECONDS - t0))s"
}
cmk() {
    local n=$1 dir=$2
    shift 2
    mkdir -p "$B/$n"
    (cd "$B/$n" && cmake "$dir" "${CM[@]}" "$@" && ninja -j"$J" && ninja install)
}

# FreeType as Debian configures it (PNG for the colour emoji, no HarfBuzz,
# no bzip2) but without Brotli (WOFF2 only; we read TTF); then HarfBuzz with
# its own Unicode tables (its default; Debian's also links GLib, and
# Graphite2 for Graphite fonts, which we do not ship). They build beside
# SDL, whose configure runs on one core.
fonts() {
    step freetype cmk freetype "$(src freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON
    step harfbuzz cmk harfbuzz "$(src harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_GRAPHITE2=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF \
        -DHB_BUILD_UTILS=OFF
}
fonts &
fonts_pid=$!
trap 'kill $fonts_pid 2>/dev/null || true' EXIT

# Debian's choice of drivers, each loaded on demand (Debian links them at
# build time so that its package dependencies track them). Left out as
# Debian does: aRts, ESD, NAS, JACK, DirectFB; and SDL's own test programs.
step sdl2 cmk sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_RPATH=OFF -DSDL_CCACHE=OFF -DSDL_VENDOR_INFO=wordchat \
    -DSDL_ARTS=OFF -DSDL_ESD=OFF -DSDL_NAS=OFF -DSDL_JACK=OFF -DSDL_DIRECTFB=OFF \
    -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON -DSDL_KMSDRM_SHARED=ON \
    -DSDL_PULSEAUDIO_SHARED=ON -DSDL_PIPEWIRE_SHARED=ON -DSDL_ALSA_SHARED=ON -DSDL_SNDIO_SHARED=ON \
    -DSDL_LIBSAMPLERATE_SHARED=ON
# SDL quietly leaves out a driver it finds no headers for; the cached build
# would then lack it for good.
for driver in VIDEO_DRIVER_X11 VIDEO_DRIVER_WAYLAND VIDEO_DRIVER_KMSDRM AUDIO_DRIVER_PULSEAUDIO \
    AUDIO_DRIVER_PIPEWIRE AUDIO_DRIVER_ALSA AUDIO_DRIVER_SNDIO; do
    grep -q "^#define SDL_${driver}_DYNAMIC " "$P/include/SDL2/SDL_config.h" || {
        echo "cmake/build-sdl.sh: SDL was configured without $driver (loaded on demand); run tools/bootstrap" >&2
        exit 1
    }
done
wait $fonts_pid

# SDL_ttf shapes with HarfBuzz, as Debian's does: the desktop draws joined
# emoji (ZWJ sequences) as one glyph through it.
step sdl2_ttf cmk sdl2_ttf "$(src libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
rm -rf "$W"
touch "$P/.done"
