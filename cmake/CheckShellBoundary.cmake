# The areas' pages and dialogs reach the main window only through the shell's interface
# (app/shell/): none includes a header of the window itself, so the window stays a composer the
# areas plug into, not a hub every form depends on.
set(offenders "")
file(GLOB window_headers RELATIVE ${SOURCE_DIR}/app/window ${SOURCE_DIR}/app/window/*.h)
file(GLOB_RECURSE forms ${SOURCE_DIR}/app/*/forms/*.cpp ${SOURCE_DIR}/app/*/forms/*.h
     ${SOURCE_DIR}/app/shell/*.cpp ${SOURCE_DIR}/app/shell/*.h ${SOURCE_DIR}/app/widgets/*.cpp ${SOURCE_DIR}/app/widgets/*.h)
foreach(source ${forms})
  if(source MATCHES "/tests/")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    foreach(header ${window_headers})
      if(line MATCHES "\"${header}\"")
        list(APPEND offenders "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "A form includes the main window instead of the shell's interface:\n${offenders}")
endif()
