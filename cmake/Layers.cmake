# slots_layer(NAME DIRS DEPS...): a static library of every .cpp below the DIRS (but
# backend/ folders, which are chosen separately), public headers rooted at the
# project's top, so code includes "platform/GameObject.h", "engine/CSCell.h".
function(slots_layer name dirs)
  set(sources)
  foreach(dir ${dirs})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/backend/")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# slots_test(NAME DIR LIBS...): one test program of every .cpp in tests/DIR,
# each GoogleTest case its own ctest entry.
function(slots_test name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} slots_testing GTest::gtest GTest::gmock Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SLOTS_ASSETS_DIR=${SLOTS_ASSETS_DIR}")
endfunction()
