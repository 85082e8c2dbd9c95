# Turns one asset file into a C++ source holding it as a constant byte array.
# The array is padded to a multiple of 4 bytes; NAME_size holds the exact file length.
# It is C++98 like the rest of the game, so gcc's aligned attribute stands in for alignas.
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
"const Uint8 ${NAME}[] __attribute__((aligned(4))) = {\n${bytes}\n};\n"
"const Uint32 ${NAME}_size = ${size};\n")
