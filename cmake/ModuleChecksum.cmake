# dtm_write_module_checksum(TARGET): after TARGET, a module, is linked (and
# after any earlier step of its own that changes the file), gives it the
# section .dtm_checksum and writes there the checksum of what it loads,
# which the frame library compares before it loads a module.
set(DTM_CHECKSUM_SLOT ${PROJECT_BINARY_DIR}/module-checksum-slot)
file(WRITE ${DTM_CHECKSUM_SLOT} "00000000")

function(dtm_write_module_checksum target)
  add_dependencies(${target} write_module_checksum)
  # Linked again when the tool changes, so that no module keeps an old one's
  # checksum.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:write_module_checksum>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --add-section .dtm_checksum=${DTM_CHECKSUM_SLOT}
            --set-section-flags .dtm_checksum=contents,readonly $<TARGET_FILE:${target}>
    COMMAND write_module_checksum $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
