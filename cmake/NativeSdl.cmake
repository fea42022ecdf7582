# The desktop build's SDL2 and SDL2_ttf, with the FreeType (which the engine
# also calls) and HarfBuzz they draw with: target wordchat_sdl. Static, built
# from Debian's sources by cmake/build-sdl.sh once per machine into a cache
# outside the clone, ${XDG_CACHE_HOME:-~/.cache}/wordchat-sdl
# (WORDCHAT_SDL_CACHE moves it), keyed by the recipe and the Debian versions.
# The first configure builds it (two minutes on two cores; WORDCHAT_JOBS
# cores, default all); later ones, of any preset in any clone, reuse it.
# WORDCHAT_SYSTEM_SDL=ON links Debian's shared libraries instead (some sixty
# loaded at every start).
option(WORDCHAT_SYSTEM_SDL "Link Debian's shared SDL2 and SDL2_ttf instead of the cached build" OFF)
add_library(wordchat_sdl INTERFACE)
if(WORDCHAT_SYSTEM_SDL)
  pkg_check_modules(WORDCHAT_SYSTEM_SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf freetype2)
  target_link_libraries(wordchat_sdl INTERFACE PkgConfig::WORDCHAT_SYSTEM_SDL2)
  return()
endif()

if(NOT "$ENV{WORDCHAT_SDL_CACHE}" STREQUAL "")
  set(wordchat_sdl_cache "$ENV{WORDCHAT_SDL_CACHE}")
elseif(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(wordchat_sdl_cache "$ENV{XDG_CACHE_HOME}/wordchat-sdl")
else()
  set(wordchat_sdl_cache "$ENV{HOME}/.cache/wordchat-sdl")
endif()

# A new recipe or Debian release of the libraries builds anew.
set(wordchat_sdl_recipe ${PROJECT_SOURCE_DIR}/cmake/build-sdl.sh)
execute_process(COMMAND dpkg-query -W -f=[=[${Version}\n]=] libsdl2-dev libsdl2-ttf-dev
  libfreetype-dev libharfbuzz-dev
  OUTPUT_VARIABLE wordchat_sdl_versions RESULT_VARIABLE wordchat_sdl_status)
if(NOT wordchat_sdl_status EQUAL 0)
  message(FATAL_ERROR "libsdl2-dev, libsdl2-ttf-dev, libfreetype-dev or libharfbuzz-dev is not installed: "
    "run tools/bootstrap "
    "(or configure with -DWORDCHAT_SYSTEM_SDL=ON to use SDL as installed)")
endif()
file(SHA256 ${wordchat_sdl_recipe} wordchat_sdl_key)
string(SHA256 wordchat_sdl_key "${wordchat_sdl_key}${wordchat_sdl_versions}")
string(SUBSTRING ${wordchat_sdl_key} 0 12 wordchat_sdl_key)
set(wordchat_sdl_prefix ${wordchat_sdl_cache}/sdl-${wordchat_sdl_key})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wordchat_sdl_recipe})

if(NOT EXISTS ${wordchat_sdl_prefix}/.done)
  # One build at a time per cache, even across clones and presets.
  file(MAKE_DIRECTORY ${wordchat_sdl_cache})
  file(LOCK ${wordchat_sdl_cache}/lock GUARD PROCESS TIMEOUT 1800)
  if(NOT EXISTS ${wordchat_sdl_prefix}/.done)
    set(wordchat_sdl_jobs "$ENV{WORDCHAT_JOBS}")
    if(wordchat_sdl_jobs STREQUAL "")
      cmake_host_system_information(RESULT wordchat_sdl_jobs QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
    message(STATUS "SDL: building SDL2 and SDL2_ttf once into ${wordchat_sdl_prefix} (a few minutes)")
    string(TIMESTAMP wordchat_sdl_t0 %s)
    execute_process(COMMAND ${wordchat_sdl_recipe} ${wordchat_sdl_cache}/work-${wordchat_sdl_key}
      ${wordchat_sdl_prefix} ${wordchat_sdl_jobs} RESULT_VARIABLE wordchat_sdl_status)
    if(NOT wordchat_sdl_status EQUAL 0)
      message(FATAL_ERROR "SDL: the build of the libraries failed (above); tools/bootstrap installs what it needs "
        "(or configure with -DWORDCHAT_SYSTEM_SDL=ON to use SDL as installed)")
    endif()
    string(TIMESTAMP wordchat_sdl_t1 %s)
    math(EXPR wordchat_sdl_seconds "${wordchat_sdl_t1} - ${wordchat_sdl_t0}")
    message(STATUS "SDL: built in ${wordchat_sdl_seconds}s")
  endif()
  file(LOCK ${wordchat_sdl_cache}/lock RELEASE)
endif()
message(STATUS "SDL: ${wordchat_sdl_prefix}")

# SDL loads its video and audio libraries itself when it needs them; the
# rest is static but for libpng and zlib, which the game links anyway.
pkg_check_modules(WORDCHAT_SDL_DEPS REQUIRED IMPORTED_TARGET libpng zlib)
find_package(Threads REQUIRED)
set(wordchat_sdl_lib ${wordchat_sdl_prefix}/lib)
target_include_directories(wordchat_sdl SYSTEM INTERFACE ${wordchat_sdl_prefix}/include
  ${wordchat_sdl_prefix}/include/SDL2 ${wordchat_sdl_prefix}/include/freetype2)
target_compile_definitions(wordchat_sdl INTERFACE _REENTRANT)
target_link_libraries(wordchat_sdl INTERFACE ${wordchat_sdl_lib}/libSDL2_ttf.a ${wordchat_sdl_lib}/libharfbuzz.a
  ${wordchat_sdl_lib}/libfreetype.a ${wordchat_sdl_lib}/libSDL2.a PkgConfig::WORDCHAT_SDL_DEPS Threads::Threads m rt
  ${CMAKE_DL_LIBS})
