# The program on Windows: a window program without a console, with the icon drawn from the
# same geometry as the desktop's icons.
set_target_properties(nuvaro PROPERTIES WIN32_EXECUTABLE ON)
set(NUVARO_ICO ${CMAKE_CURRENT_BINARY_DIR}/nuvaro.ico)
add_custom_command(OUTPUT ${NUVARO_ICO}
  COMMAND nuvaro_write_icon ${CMAKE_CURRENT_BINARY_DIR}/windows-icons ${NUVARO_ICO}
  DEPENDS nuvaro_write_icon)
set(NUVARO_RC ${CMAKE_CURRENT_BINARY_DIR}/nuvaro.rc)
file(WRITE ${NUVARO_RC} "1 ICON \"${NUVARO_ICO}\"\n")
set_source_files_properties(${NUVARO_RC} PROPERTIES OBJECT_DEPENDS ${NUVARO_ICO})
target_sources(nuvaro PRIVATE ${NUVARO_RC})

# What the MSI holds beyond wixl's reach, written at packaging time under Wine (package.sh).
add_executable(nuvaro_msi_tables windows/msi_tables.cpp)
target_link_libraries(nuvaro_msi_tables PRIVATE nuvaro_scale msi shell32 nuvaro_warnings)
target_compile_definitions(nuvaro_msi_tables PRIVATE UNICODE)  # msi.h's open modes are wide
