# Writes a header that holds a file's bytes as an array, so that a program can
# carry a file it must never lack.
# Usage: cmake -DINPUT=FILE -DOUTPUT=HEADER -DNAME=IDENTIFIER -P EmbedBytes.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(source "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// The bytes of ${source}, written by EmbedBytes.cmake.
#pragma once

inline constexpr unsigned char ${NAME}[] = {
    ${bytes}
};
")
