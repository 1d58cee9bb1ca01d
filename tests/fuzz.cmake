# Fuzz targets. Each tests/fuzz/fuzz_<name>.cpp is built twice over:
# - always, as fuzz_<name>_replay, which the test command runs over the seed
#   corpus in tests/fuzz/corpus/<name> (quick and deterministic);
# - with -DTESSALIO_FUZZ=ON and clang, as the libFuzzer program fuzz_<name>
#   (see tools/fuzz.sh).
option(TESSALIO_FUZZ "Build the libFuzzer programs (clang only)" OFF)

file(GLOB _fuzz_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_*.cpp)
foreach(_f IN LISTS _fuzz_targets)
  get_filename_component(_name ${_f} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" _short ${_name})
  add_executable(${_name}_replay ${_f} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Replay.cpp)
  target_link_libraries(${_name}_replay PRIVATE tessalio_core tessalio_banca_lib)
  target_include_directories(${_name}_replay PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_SOURCE_DIR}/support)
  add_test(NAME ${_name} COMMAND ${_name}_replay ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${_short})
  if(TESSALIO_FUZZ)
    add_executable(${_name} ${_f})
    target_link_libraries(${_name} PRIVATE tessalio_core tessalio_banca_lib)
    target_include_directories(${_name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz ${CMAKE_CURRENT_SOURCE_DIR}/support)
    target_compile_options(${_name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${_name} PRIVATE -fsanitize=fuzzer)
  endif()
endforeach()

if(TESSALIO_FUZZ)
  # Coverage for everything the targets reach.
  target_compile_options(tessalio_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()
