# Turns one asset file into a C++ source holding it as a constant byte array.
# The array is padded to a multiple of 4 bytes; NAME_size holds the exact file length.
# Usage: cmake -DIN=file -DOUT=file.cpp -DNAME=iName -P embed.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
math(EXPR pad "(4 - ${size} % 4) % 4")
foreach(i RANGE 1 ${pad})
  if(pad GREATER 0)
    string(APPEND hex "00")
  endif()
endforeach()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}
"// Generated from ${IN} at build time.\n#include \"view/assets.h\"\n\n"
"alignas(4) const std::uint8_t ${NAME}[] = {\n${bytes}\n};\n"
"const std::uint32_t ${NAME}_size = ${size};\n")
