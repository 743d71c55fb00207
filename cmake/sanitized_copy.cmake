# The sanitized copy: where the tests are built on Linux, our libraries, the program and their
# tests are built twice, as shipped and as a copy whose targets' names end in _sanitized, with
# the address and undefined-behaviour sanitizers and the C++ library's assertions. Each is
# defined in a loop, `foreach(copy "" ${SANITIZED_COPY})`: "" is the build as shipped.
set(SANITIZED_COPY "")
if(TRULVANE_TESTS AND NOT TRULVANE_CORE_TESTS_ONLY AND NOT WIN32)
  set(SANITIZED_COPY _sanitized)
endif()

set(SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Builds the targets with the sanitizers; whatever links them is linked with their run-time.
function(sanitize)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${SANITIZE_FLAGS})
    target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
    target_link_options(${target} PUBLIC ${SANITIZE_FLAGS})
  endforeach()
endfunction()

# The environment of the tests that run the copy: any report ends the program with an error, and
# leaks are looked for at its end, except those of the system's libraries named in the file.
set(SANITIZED_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/leaks.supp")
