# The browser build (emscripten): settings for every target, and the page.
if(NOT WORDCHAT_WASM_PREFIX OR NOT EXISTS "${WORDCHAT_WASM_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "WORDCHAT_WASM_PREFIX must name the WebAssembly libraries tools/web builds; use tools/web")
endif()
# The header-only libraries and SDL's are found in the prefix, never on the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${WORDCHAT_WASM_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${WORDCHAT_WASM_PREFIX})

# Routines hand over to each other by tail calls (symmetric transfer), which
# clang compiles for WebAssembly only with its tail-call feature (in every
# current browser). -flto with -Oz: the page's budget is 1,600 KB of wasm
# (web/test/browser-test.js).
target_compile_options(wordchat_options INTERFACE -mtail-call -flto -Oz)
target_link_options(wordchat_options INTERFACE -mtail-call -flto)
# Its clang warns of the coroutine header it only has as <experimental/...>
# (engine/core/Coroutine.h), and of the $0 arguments of EM_ASM.
target_compile_options(wordchat_options INTERFACE -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
# No exceptions are caught in the page (emscripten's default): it parses no
# command line, and nothing it runs throws to be caught; a throw ends it with
# the message of an uncaught one. Catching would cost every C++ library call
# a landing pad (about 40 KB of wasm).

# wordchat_web_page(TARGET): makes TARGET the page in build/web/page/:
# index.html, TARGET.js, TARGET.wasm and TARGET.data (the assets the game plays
# with and the fonts, cut down to what the content uses).
function(wordchat_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  set(fonts ${CMAKE_BINARY_DIR}/fonts)
  set(web ${PROJECT_SOURCE_DIR}/web)
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/content/*.json)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  # The code's own labels (a button's emoji) need their glyphs too.
  file(GLOB_RECURSE code CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
    ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/engine/*.h)
  set(font_files ${fonts}/DejaVuSans.ttf ${fonts}/DejaVuSans-Bold.ttf ${fonts}/NotoColorEmoji.ttf
    ${fonts}/emoji-sequences.txt)
  # The code points they draw, beside them, for the browser test.
  set(manifest ${CMAKE_BINARY_DIR}/font-characters.json)
  # Its recompressed emoji pictures are kept beside the libraries, outside
  # the clone: a build pays for a picture once per machine.
  get_filename_component(wasm_cache ${WORDCHAT_WASM_PREFIX} DIRECTORY)
  add_custom_command(OUTPUT ${font_files} ${manifest}
    COMMAND /usr/bin/python3 ${web}/subset-fonts.py --cache ${wasm_cache} ${PROJECT_SOURCE_DIR}/assets/content
      /usr/share/fonts ${fonts} ${manifest} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/engine
    DEPENDS ${web}/subset-fonts.py ${content} ${code}
    COMMENT "Cutting the fonts down to the characters of the content and the code")
  add_custom_target(${target}_fonts DEPENDS ${font_files})
  add_dependencies(${target} ${target}_fonts)
  # What the game reads while it plays, the sounds cut to a quarter.
  set(page_assets ${CMAKE_BINARY_DIR}/page-assets)
  add_custom_command(OUTPUT ${page_assets}/content
    COMMAND /usr/bin/python3 ${web}/pack-assets.py ${PROJECT_SOURCE_DIR}/assets ${page_assets}
    DEPENDS ${web}/pack-assets.py ${assets}
    COMMENT "Packing the assets the page plays with")
  add_custom_target(${target}_assets DEPENDS ${page_assets}/content)
  add_dependencies(${target} ${target}_assets)

  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page} SUFFIX .js
    LINK_DEPENDS "${web}/page.js;${font_files};${page_assets}/content")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -Oz
    # The small allocator: the game allocates little per frame.
    -sMALLOC=emmalloc
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS
    # SDL's audio calls these from its JavaScript (a file: CMake would
    # mangle the '$' of their names).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    "SHELL:--pre-js ${web}/page.js"
    "SHELL:--preload-file ${page_assets}@/assets"
    "SHELL:--preload-file ${fonts}@/fonts")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/index.html ${page}/index.html)
endfunction()
