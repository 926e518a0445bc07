# Configures the fuzz preset in BINARY_DIR and builds its targets on every core.
# Usage: cmake -DSOURCE_DIR=<tree> -DBINARY_DIR=<folder> -P BuildFuzzTargets.cmake
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --preset fuzz -B ${BINARY_DIR}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the fuzz preset failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target tarvolen_fuzzers -j ${cores}
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
