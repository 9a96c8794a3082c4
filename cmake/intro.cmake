# Build helpers shared by every folder.

# intro_show_part(NAME sources...): one folder of the show, an object library
# whose objects become part of the static library `show`.
function(intro_show_part name)
  add_library(${name} OBJECT ${ARGN})
  target_link_libraries(${name} PUBLIC intro_includes platform)
  target_link_libraries(show PRIVATE ${name})
endfunction()

# intro_embed(TARGET SYMBOL INPUT [PGM]): compiles INPUT into the target as
#   extern const uint8_t SYMBOL[]; extern const std::size_t SYMBOL_SIZE;
# With PGM the input is a binary (P5) greymap whose pixel bytes are embedded.
function(intro_embed target symbol input)
  set(format raw)
  if(ARGC GREATER 3 AND "${ARGV3}" STREQUAL "PGM")
    set(format pgm)
  endif()
  get_filename_component(input_abs ${input} ABSOLUTE)
  set(output ${CMAKE_BINARY_DIR}/generated/embedded/${symbol}.cpp)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated/embedded)
  add_custom_command(
    OUTPUT ${output}
    COMMAND embed --${format} ${input_abs} ${symbol} ${output}
    DEPENDS embed ${input_abs}
    COMMENT "Embedding ${input} as ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# intro_test(NAME sources... [LIBS libs...]): a GoogleTest program linked with
# the show and the headless host. Every case runs in its own process
# (gtest_discover_tests), so each starts from the program's start state.
function(intro_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE show platform GTest::gtest GTest::gtest_main ${T_LIBS})
  target_compile_definitions(${name} PRIVATE INTRO_BUILD_DIR="${CMAKE_BINARY_DIR}" INTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# intro_bench(NAME sources...): a Google Benchmark program on the headless host.
function(intro_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE show platform benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE INTRO_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()
