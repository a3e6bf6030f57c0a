# The layer check: a build step that fails when a file of one folder includes a header of a
# folder that is not below it. Folders are given as DIR:RANK, relative to the tree root's
# ROOT folder; a folder may include folders of a lower rank only (and itself).

# pallix_layer_check(ROOT "DIR:RANK;..."): adds the target ROOT_layer_check, built with `all`.
function(pallix_layer_check root layers)
  set(files)
  foreach(entry ${layers})
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 dir)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${root}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${root}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${root}_layer_check.stamp)
  string(REPLACE ";" "," layer_list "${layers}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DTOP=${root} "-DLAYERS=${layer_list}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that ${root}/ includes only lower layers")
  add_custom_target(${root}_layer_check ALL DEPENDS ${stamp})
endfunction()

# pallix_tools_check(FOLDER...): adds the target tools_layer_check, which fails when a file under
# one of the folders includes a header of tools/ (the tools stand on everything else).
function(pallix_tools_check)
  set(files)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/tools_layer_check.stamp)
  string(REPLACE ";" "," folder_list "${ARGN}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} "-DTOOLS_FREE=${folder_list}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking that nothing outside tools/ includes tools/")
  add_custom_target(tools_layer_check ALL DEPENDS ${stamp})
endfunction()
