# Build helpers shared by every folder.

# intro_show_part(NAME sources... [ON parts...]): one folder of the show, a
# static library linked on the platform and on the folders below it. NAME-alone
# links every object of the library with those alone, so that a call into a
# folder above or beside it fails to link.
function(intro_show_part name)
  cmake_parse_arguments(P "" "" "ON" ${ARGN})
  add_library(${name} STATIC ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PUBLIC intro_includes platform ${P_ON})
  add_executable(${name}-alone ${CMAKE_SOURCE_DIR}/cmake/empty_main.cpp)
  target_link_libraries(${name}-alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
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
# LIBS (the folders of the show it tests, and any other libraries) and the
# headless host. Every case runs in its own process (gtest_discover_tests), so
# each starts from the program's start state.
function(intro_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} platform GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE INTRO_BUILD_DIR="${CMAKE_BINARY_DIR}" INTRO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# intro_bench(NAME sources...): a Google Benchmark program of the whole show on
# the headless host.
function(intro_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE show platform benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE INTRO_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()
