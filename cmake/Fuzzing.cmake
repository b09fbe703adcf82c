# Fuzzing builds every library with libFuzzer's coverage hooks, so the targets in fuzz/
# are guided by the code they call. Sanitizers come from the caller's flags
# (scripts/run-sanitized-tests.sh).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "MZR_BUILD_FUZZ needs clang (libFuzzer); configure with CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link)
