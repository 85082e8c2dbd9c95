# Read by ports/gp2x/toolchain.cmake's static builds after the platform's own settings: libraries
# are found as archives only.
set(CMAKE_FIND_LIBRARY_SUFFIXES ".a")
