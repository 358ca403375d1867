# spray_wayland_protocol(TARGET XML): the client header and code of a Wayland protocol, made by
# wayland-scanner from its XML description, built into TARGET. The header is
# NAME-client-protocol.h (NAME the XML file's name without .xml), in a folder on TARGET's include
# path.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)

function(spray_wayland_protocol target xml)
  get_filename_component(name ${xml} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
  set(header ${dir}/${name}-client-protocol.h)
  set(code ${dir}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    COMMENT "Generating the ${name} protocol's client code")
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
