# Regenerates the assets into a fresh folder and compares them byte for byte with the
# committed ones. Usage: cmake -DASSETGEN=exe -DOUT=dir -DREF=dir -P compare_assets.cmake
foreach(var ASSETGEN OUT REF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_assets: ${var} is not set")
  endif()
endforeach()

set(files digit.bmp kelm.bmp image.bmp bubble.bmp menu.bmp icon.bmp choice.wav pung.wav un.wav
  icon-32.png icon-48.png icon-64.png icon-128.png icon-192.png icon-512.png icon.ico
  cover.png)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${ASSETGEN} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "assetgen failed (${rc})")
endif()

set(differing)
foreach(f IN LISTS files)
  if(NOT EXISTS ${OUT}/${f})
    list(APPEND differing "${f} (not generated)")
  elseif(NOT EXISTS ${REF}/${f})
    list(APPEND differing "${f} (not committed)")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${f} ${REF}/${f}
      RESULT_VARIABLE same OUTPUT_QUIET ERROR_QUIET)
    if(NOT same EQUAL 0)
      list(APPEND differing ${f})
    endif()
  endif()
endforeach()

if(differing)
  list(JOIN differing ", " names)
  message(FATAL_ERROR "Generated assets differ from the committed ones: ${names}")
endif()
list(LENGTH files count)
message(STATUS "All ${count} assets match the committed files")
