# Runs one fuzz target for SECONDS on a fresh working corpus seeded from
# CORPUS (the repository's seeds are only read). A crash leaves its input in
# WORK_DIR as crash-<hash>; the test fails.
# Usage: cmake -DFUZZER=<exe> -DCORPUS=<seeds> -DWORK_DIR=<folder> -DSECONDS=<n> -P RunFuzzTarget.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
execute_process(COMMAND ${FUZZER} -max_total_time=${SECONDS} -print_final_stats=1 -artifact_prefix=${WORK_DIR}/
                        ${WORK_DIR}/corpus ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB found ${WORK_DIR}/crash-* ${WORK_DIR}/leak-* ${WORK_DIR}/timeout-* ${WORK_DIR}/oom-*)
  message(FATAL_ERROR "the fuzz target failed (${result}); reproducer: ${found}")
endif()
