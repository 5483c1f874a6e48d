# Text fonts for the build's generated assets: Noto Sans CJK faces 0 (JP, which also covers Latin) and 2 (SC)
# extracted from Debian's fonts-noto-cjk collections with fontTools. Runs at configure time, only for the
# files that are missing; the outputs live in the build tree and are never committed.
set(PELLIMOR_NOTO_CJK_DIR "/usr/share/fonts/opentype/noto" CACHE PATH "Folder of NotoSansCJK-*.ttc")
set(PELLIMOR_FONTS_PYTHON "/usr/bin/python3" CACHE FILEPATH "Python with fontTools (python3-fonttools)")

if(NOT DEFINED PELLIMOR_GENERATED_ASSETS_DIR)
  set(PELLIMOR_GENERATED_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
endif()
set(_fonts_out "${PELLIMOR_GENERATED_ASSETS_DIR}/Fonts")
foreach(_weight Regular Bold)
  set(_collection "${PELLIMOR_NOTO_CJK_DIR}/NotoSansCJK-${_weight}.ttc")
  set(_jp "${_fonts_out}/NotoSansCJKjp-${_weight}.otf")
  set(_sc "${_fonts_out}/NotoSansCJKsc-${_weight}.otf")
  if(EXISTS "${_jp}" AND EXISTS "${_sc}")
    continue()
  endif()
  if(NOT EXISTS "${_collection}")
    message(WARNING "Fonts: ${_collection} not found (install fonts-noto-cjk); texts will not draw")
    continue()
  endif()
  message(STATUS "Fonts: extracting Noto Sans CJK JP and SC (${_weight})")
  execute_process(
    COMMAND "${PELLIMOR_FONTS_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/extract_fonts.py" "${_collection}"
            0 "${_jp}" 2 "${_sc}"
    RESULT_VARIABLE _result
    ERROR_VARIABLE _error)
  if(NOT _result EQUAL 0)
    message(WARNING "Fonts: extraction failed (${_result}): ${_error} (install python3-fonttools)")
  endif()
endforeach()
unset(_fonts_out)
unset(_collection)
unset(_jp)
unset(_sc)
unset(_result)
unset(_error)
