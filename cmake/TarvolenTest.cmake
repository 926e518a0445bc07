# tarvolen_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [QT])
# Adds a GoogleTest executable and registers it with ctest. QT tests run on the
# offscreen platform with a private data folder.
function(tarvolen_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE tarvolen_testsupport_qt)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVOLEN_RESOURCE_DIR=${TARVOLEN_RESOURCE_DIR};TARVOLEN_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${T_NAME}"
    TIMEOUT 300)
  if(TARGET tarvolen_resources)
    add_dependencies(${T_NAME} tarvolen_resources)
  endif()
endfunction()
