# The handheld's package, in builds with ports/gp2x/toolchain.cmake.
#   gp2x-package  bubblegrid-gp2x.zip in the build folder: bubblegrid/bubblegrid.gpe, the stripped
#                 executable, and bubblegrid/bubblegrid.png, the 32 x 32 icon the console's menu
#                 shows beside it when it lists the .gpe, with bubblegrid/manual.txt, the
#                 plain-text manual (ports/common/manual.cmake), and bubblegrid/LICENSE.txt, the
#                 licence that goes with every copy.
#   gp2x-check    checks the packaged code (ports/gp2x/check.sh): ARM, ARMv4T, plain char
#                 unsigned, the embedded assets aligned, and no jump into Linux 2.6's kernel
#                 helpers, which the console lacks.
set(gp2x_stage ${CMAKE_BINARY_DIR}/gp2x-package)
set(gp2x_zip ${CMAKE_BINARY_DIR}/bubblegrid-gp2x.zip)
set(gp2x_gpe ${gp2x_stage}/bubblegrid/bubblegrid.gpe)
set(gp2x_icon ${CMAKE_SOURCE_DIR}/assets/icon-32.png)
set(gp2x_manual ${CMAKE_BINARY_DIR}/manual/gp2x/manual.txt)
include(${CMAKE_CURRENT_LIST_DIR}/../common/manual.cmake)
bubblegrid_manual(gp2x ${gp2x_manual})

add_custom_command(OUTPUT ${gp2x_zip} ${gp2x_gpe}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${gp2x_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${gp2x_stage}/bubblegrid
  COMMAND ${CMAKE_STRIP} -o ${gp2x_gpe} $<TARGET_FILE:bubblegrid>
  COMMAND ${CMAKE_COMMAND} -E copy ${gp2x_icon} ${gp2x_stage}/bubblegrid/bubblegrid.png
  COMMAND ${CMAKE_COMMAND} -E copy ${gp2x_manual} ${gp2x_stage}/bubblegrid/manual.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${gp2x_stage}/bubblegrid/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E rm -f ${gp2x_zip}
  COMMAND ${CMAKE_COMMAND} -E chdir ${gp2x_stage}
    ${CMAKE_COMMAND} -E tar cf ${gp2x_zip} --format=zip bubblegrid
  DEPENDS bubblegrid ${gp2x_icon} ${gp2x_manual} ${CMAKE_SOURCE_DIR}/LICENSE
  COMMENT "Packing bubblegrid-gp2x.zip"
  VERBATIM)
add_custom_target(gp2x-package DEPENDS ${gp2x_zip})

add_custom_target(gp2x-check
  COMMAND ${CMAKE_SOURCE_DIR}/ports/gp2x/check.sh --tools ${GP2X_SDK}/bin/${GP2X_TOOLCHAIN_PREFIX}
    $<TARGET_FILE:bubblegrid> ${gp2x_gpe} $<TARGET_FILE:bubblegrid_core>
  VERBATIM)
add_dependencies(gp2x-check gp2x-package)
