# One interface target carries the compiler flags; every target links it.
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
option(TESSALIO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(tessalio_flags INTERFACE)
target_compile_features(tessalio_flags INTERFACE cxx_std_20)
target_compile_options(tessalio_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-unused-parameter)
target_include_directories(tessalio_flags INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(TESSALIO_SANITIZE)
  target_compile_options(tessalio_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  target_link_options(tessalio_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
