# Compiled objects are cached across builds, presets and clones on the same
# machine when ccache is installed (tools/bootstrap installs it). The cache
# lives outside the clone: $CCACHE_DIR if set, else
# ${XDG_CACHE_HOME:-~/.cache}/wordchat-ccache. Paths are hashed relative to
# the source folder, so a fresh clone elsewhere reuses the objects. A
# launcher given by the caller (CMAKE_CXX_COMPILER_LAUNCHER, variable or
# environment) is kept as it is; WORDCHAT_CCACHE=OFF turns this off.
option(WORDCHAT_CCACHE "Cache compiled objects with ccache when it is installed" ON)
if(WORDCHAT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  find_program(WORDCHAT_CCACHE_PROGRAM ccache)
  if(WORDCHAT_CCACHE_PROGRAM)
    if(DEFINED ENV{CCACHE_DIR} AND NOT "$ENV{CCACHE_DIR}" STREQUAL "")
      set(wordchat_ccache_dir "$ENV{CCACHE_DIR}")
    elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(wordchat_ccache_dir "$ENV{XDG_CACHE_HOME}/wordchat-ccache")
    else()
      set(wordchat_ccache_dir "$ENV{HOME}/.cache/wordchat-ccache")
    endif()
    # NOHASHDIR: debug builds would otherwise hash the build folder's path.
    set(wordchat_launcher
        ${CMAKE_COMMAND} -E env "CCACHE_DIR=${wordchat_ccache_dir}"
        "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 ${WORDCHAT_CCACHE_PROGRAM})
    foreach(lang CXX C)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${wordchat_launcher})
    endforeach()
    message(STATUS "ccache: ${wordchat_ccache_dir}")
  endif()
endif()
