# Script mode: runs clang-format over the tree's C++ files (build folders left
# out). MODE=fix rewrites them; MODE=check fails when any would change.
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/*.cpp ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build|\\.git)/")
list(SORT sources)
if(MODE STREQUAL "fix")
  set(args -i)
else()
  set(args --dry-run -Werror)
endif()
# A few hundred files: one call for each slice keeps command lines short.
list(LENGTH sources count)
set(failed FALSE)
set(start 0)
while(start LESS count)
  list(SUBLIST sources ${start} 50 slice)
  execute_process(COMMAND ${CLANG_FORMAT} ${args} ${slice}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    set(failed TRUE)
  endif()
  math(EXPR start "${start} + 50")
endwhile()
if(failed)
  message(FATAL_ERROR "Some C++ files are not formatted; run the 'format' target.")
endif()
