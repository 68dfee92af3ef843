# dtm_write_module_checksum(TARGET): after TARGET, a module, is linked (and
# after any earlier step of its own that changes the file), gives it the
# section .dtm_checksum and writes there the checksum of what it loads,
# which the frame library compares before it loads a module. The tool is the
# one this project builds, or the one DTM_CHECKSUM_TOOL names (the installed
# package names its own).
function(dtm_write_module_checksum target)
  if(DTM_CHECKSUM_TOOL)
    set(tool ${DTM_CHECKSUM_TOOL})
  else()
    set(tool write_module_checksum)
    add_dependencies(${target} ${tool})
  endif()
  # The section's contents until the checksum is written.
  set(slot ${CMAKE_BINARY_DIR}/module-checksum-slot)
  if(NOT EXISTS ${slot})
    file(WRITE ${slot} "00000000")
  endif()
  # Linked again when the tool changes, so that no module keeps an old one's
  # checksum.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${tool}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --add-section .dtm_checksum=${slot}
            --set-section-flags .dtm_checksum=contents,readonly $<TARGET_FILE:${target}>
    COMMAND ${tool} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
