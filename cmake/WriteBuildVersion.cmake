# Writes OUTPUT with "<short commit hash> <UTC build date>" for SOURCE_DIR; only when the text changes.
# The date follows SOURCE_DATE_EPOCH when it is set, for reproducible builds.
set(_hash "unknown")
if(GIT_EXECUTABLE)
  execute_process(
    COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short HEAD
    RESULT_VARIABLE _result
    OUTPUT_VARIABLE _out
    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(_result EQUAL 0 AND _out MATCHES "^[0-9a-f]+$")
    set(_hash "${_out}")
  endif()
endif()
string(TIMESTAMP _date "%Y-%m-%d" UTC)
set(_text "${_hash} ${_date}")
set(_old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _text)
  file(WRITE "${OUTPUT}" "${_text}")
endif()
