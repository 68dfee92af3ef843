# The service access code: a three-digit number that, held in
# sensor_abgleich_code, opens the sensor data value for writing. Without one,
# no value opens it. The code is never printed.
#
# Run as a script (cmake -DTVQ_SERVICE_ACCESS_CODE=... -P this file), it only
# checks the value.

set(TVQ_SERVICE_ACCESS_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/service_access_code.cpp.in)

function(tvq_check_service_access_code code)
  if(NOT "${code}" STREQUAL "" AND NOT "${code}" MATCHES "^[1-9][0-9][0-9]$")
    message(FATAL_ERROR "TVQ_SERVICE_ACCESS_CODE must be a three-digit number (100 to 999), "
      "or empty for a build in which no code grants the right to write the sensor data.")
  endif()
endfunction()

# Writes the source that gives a build of the module its code.
function(tvq_service_access_source code output)
  tvq_check_service_access_code("${code}")
  if("${code}" STREQUAL "")
    set(TVQ_SERVICE_ACCESS_VALUE "std::nullopt")
  else()
    set(TVQ_SERVICE_ACCESS_VALUE "${code}")
  endif()
  configure_file(${TVQ_SERVICE_ACCESS_TEMPLATE} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  tvq_check_service_access_code("${TVQ_SERVICE_ACCESS_CODE}")
endif()
