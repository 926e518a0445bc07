# `cmake --build --preset dev --target format` formats every C++ file of the
# tree with the committed .clang-format; the ctest case FormatCheck fails when
# any file is left unformatted.
find_program(CLANG_FORMAT_EXECUTABLE NAMES clang-format clang-format-14)
if(CLANG_FORMAT_EXECUTABLE)
  add_custom_target(format
    COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${CLANG_FORMAT_EXECUTABLE} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DMODE=fix
            -P ${CMAKE_SOURCE_DIR}/cmake/RunClangFormat.cmake
    COMMENT "Formatting the C++ sources")
endif()
