# spray_embed_file(INPUT NAME OUT_VAR): a C++ source made at build time that holds the bytes of
# INPUT as `embedded::NAME` (cmake/EmbedFile.cmake); its path in OUT_VAR, to add to a target.
function(spray_embed_file input name out_var)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${source} -DNAME=${name}
      -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    COMMENT "Embedding ${input}")
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()
