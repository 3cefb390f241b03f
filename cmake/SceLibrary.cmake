# sce_library(NAME DIR [DEPS ...]): a static library of every .cpp under src/DIR,
# not descending into folders that are libraries of their own (listed in EXCLUDE).
function(sce_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/src/${dir}/${ex}/")
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/src/shell/main\\.cpp$")
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# sce_test(NAME SOURCES... LIBS ...): a GoogleTest binary registered with CTest.
function(sce_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # A test whose sources are not all there yet (work in progress in a shared
  # tree) is left out with a warning instead of breaking everyone's configure.
  foreach(src ${ARG_SOURCES})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(WARNING "test ${name} left out: ${src} is missing")
      add_custom_target(${name})  # keeps add_dependencies on it valid
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/LsanSuppressions.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SCE_BINARY_DIR=${CMAKE_BINARY_DIR}")
  # A list cannot pass through the discovered tests' ENVIRONMENT, so the source
  # directory reaches the tests as a definition.
  target_compile_definitions(${name} PRIVATE SCE_SOURCE_DIR_PATH="${CMAKE_SOURCE_DIR}"
                                             SCE_BINARY_DIR_PATH="${CMAKE_BINARY_DIR}")
endfunction()

# sce_add_child_directories(): adds every folder below the current one that
# has a CMakeLists.txt, so a subsystem's tests, benchmarks or fuzz targets
# join the build by existing.
function(sce_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
