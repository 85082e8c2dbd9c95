# The toolchain file has moved to ports/gp2x/toolchain.cmake; this path still works for a release.
include("${CMAKE_CURRENT_LIST_DIR}/../ports/gp2x/toolchain.cmake")
