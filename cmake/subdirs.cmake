# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt, in name
# order, so a new subsystem or test folder joins the build without editing its parent.
function(busgame_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# One GoogleTest program per test folder: busgame_test(NAME name SOURCES ... LIBS ...).
function(busgame_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${BUSGAME_ROOT}/tests)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 600)
endfunction()

# Declares a project library and records it, so the executable and the benchmarks can link
# every library without listing them: busgame_library(name SOURCES ... [PUBLIC_LIBS ...]).
function(busgame_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${BUSGAME_ROOT}/src ${BUSGAME_ROOT})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY BUSGAME_LIBRARIES ${L_NAME})
endfunction()

# Every library declared so far, for the executable and the benchmarks.
function(busgame_all_libraries out)
  get_property(libs GLOBAL PROPERTY BUSGAME_LIBRARIES)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
