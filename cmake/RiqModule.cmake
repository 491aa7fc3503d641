# riq_add_module(NAME SOURCES... LIBS...): a loadable module named exactly NAME.so in the
# program folder, without the lib prefix, exporting only what carries RIQ_EXPORT.
function(riq_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# riq_version_resource(TARGET INTERNAL_NAME DESCRIPTION): compiles the version strings into
# the target's ".riq_version" section, where LeseVersionsString finds them by file name.
function(riq_version_resource target internal_name description)
  set(RIQ_VERSION_INTERNAL_NAME "${internal_name}")
  set(RIQ_VERSION_DESCRIPTION "${description}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(RIQ_VERSION_ORIGINAL_FILENAME "${internal_name}")
  else()
    set(RIQ_VERSION_ORIGINAL_FILENAME "${internal_name}.so")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_resource.cpp)
  configure_file(${CMAKE_SOURCE_DIR}/shared/VersionResource.cpp.in ${out} @ONLY)
  target_sources(${target} PRIVATE ${out})
endfunction()
