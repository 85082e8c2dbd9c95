# The Windows package, in builds with ports/windows/toolchain.cmake.
#   windows-package  bubblegrid-VERSION-windows-x86_64.zip in the build folder, holding the
#                    stripped bubblegrid.exe (static: no DLL beside it), the plain-text manual
#                    manual.txt (ports/common/manual.cmake) and the licence LICENSE.txt, both with
#                    Windows' line endings so that Notepad shows them whole.
#   windows-check    checks the zip and what it holds (ports/windows/check.sh).
set(windows_stage ${CMAKE_BINARY_DIR}/windows-package)
set(windows_zip ${CMAKE_BINARY_DIR}/bubblegrid-${PROJECT_VERSION}-windows-x86_64.zip)
set(windows_manual ${CMAKE_BINARY_DIR}/manual/windows/manual.txt)
set(windows_license ${CMAKE_BINARY_DIR}/manual/windows/LICENSE.txt)
include(${CMAKE_CURRENT_LIST_DIR}/../common/manual.cmake)
bubblegrid_manual(windows ${windows_manual})
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${windows_license} @ONLY NEWLINE_STYLE CRLF)

# The files carry one fixed time, so the same build gives the same zip.
add_custom_command(OUTPUT ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${windows_stage} ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_stage}
  COMMAND ${CMAKE_STRIP} -o ${windows_stage}/bubblegrid.exe $<TARGET_FILE:bubblegrid>
  COMMAND ${CMAKE_COMMAND} -E copy ${windows_manual} ${windows_license} ${windows_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${windows_stage} ${CMAKE_COMMAND} -E tar cf ${windows_zip}
    --format=zip "--mtime=2000-01-01 00:00:00Z" bubblegrid.exe LICENSE.txt manual.txt
  DEPENDS bubblegrid ${windows_manual} ${windows_license}
  COMMENT "Packing bubblegrid-${PROJECT_VERSION}-windows-x86_64.zip"
  VERBATIM)
add_custom_target(windows-package DEPENDS ${windows_zip})

string(REGEX REPLACE "objdump$" "" windows_tools "${CMAKE_OBJDUMP}")
add_custom_target(windows-check
  COMMAND ${CMAKE_SOURCE_DIR}/ports/windows/check.sh --tools ${windows_tools} ${windows_zip}
  VERBATIM)
add_dependencies(windows-check windows-package)
