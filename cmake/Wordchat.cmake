# Shared compile settings for every wordchat target.
add_library(wordchat_options INTERFACE)
target_compile_options(wordchat_options INTERFACE -Wall -Wextra -Wpedantic)
target_include_directories(wordchat_options INTERFACE ${PROJECT_SOURCE_DIR})
if(WORDCHAT_WERROR)
  target_compile_options(wordchat_options INTERFACE -Werror)
endif()
if(WORDCHAT_SANITIZE)
  target_compile_options(wordchat_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(wordchat_options INTERFACE -fsanitize=address,undefined)
endif()
if(WORDCHAT_FUZZ)
  # Coverage for libFuzzer in every library; the fuzz targets link its main.
  target_compile_options(wordchat_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# wordchat_library(NAME [PUBLIC_DEPS ...] SOURCES ... [DEPS ...]) : one static
# library per folder (or per group of folders that call each other, each
# adding its sources with target_sources). DEPS link PRIVATE; PUBLIC_DEPS are
# the ones its public headers include, passed on to whoever links it.
function(wordchat_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  set(private ${ARG_DEPS})
  if(ARG_PUBLIC_DEPS)
    list(REMOVE_ITEM private ${ARG_PUBLIC_DEPS})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE wordchat_options ${private})
endfunction()

# wordchat_test(NAME LABEL SOURCES... DEPS ...) : one GoogleTest program.
function(wordchat_test name label)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wordchat_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS ${label} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# wordchat_bench(NAME SOURCES... DEPS ...) : one Google Benchmark program.
function(wordchat_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE wordchat_options ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
