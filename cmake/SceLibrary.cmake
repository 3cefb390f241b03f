# sce_library(NAME DIR [DEPS ...]): every .cpp under src/DIR, not descending
# into folders that are libraries of their own (listed in EXCLUDE), compiled
# once as the object library NAME_objects. NAME is a static library of those
# objects for programs that use the folder's classes on their own; the engine
# (sce_engine_parts below) takes the objects themselves.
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
  add_library(${name}_objects OBJECT ${srcs})
  target_include_directories(${name}_objects PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name}_objects PUBLIC ${ARG_DEPS})
  # Linked directly, an object library's objects go into the archive; its
  # consumers get only its include folders and dependencies.
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PUBLIC ${name}_objects)
endfunction()

# sce_engine_parts(NAME LIBS...): the whole engine as one archive of the named
# folders' objects, linked whole: every object of every folder is in every
# program that links NAME, so an operation of CEngine defined twice (a
# do-nothing seam left beside the real definition) is a link error instead of
# one of the two silently winning. The order of the folders does not matter.
function(sce_engine_parts name)
  add_library(${name}_archive STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  foreach(lib ${ARGN})
    target_link_libraries(${name}_archive PUBLIC ${lib}_objects)
  endforeach()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
endfunction()

# sce_test(NAME SOURCES... LIBS ... [SAMPLE_GAME]): a GoogleTest binary
# registered with CTest. SAMPLE_GAME: its tests use the sample game that the
# sample_game fixture builds once per ctest run (tests/support/SampleGame.h).
function(sce_test name)
  cmake_parse_arguments(ARG "SAMPLE_GAME" "" "SOURCES;LIBS" ${ARGN})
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
  set(fixture)
  if(ARG_SAMPLE_GAME)
    add_dependencies(${name} sce demo-build)
    set(fixture FIXTURES_REQUIRED sample_game ENVIRONMENT_MODIFICATION "SCE_SAMPLE_GAME=set:${SCE_SAMPLE_GAME_DIR}")
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SCE_BINARY_DIR=${CMAKE_BINARY_DIR}" ${fixture})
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
