# Fails when a source of the image core or of a module's core includes Qt. Only a module's
# developer window ("werkbank/", a plug-in of its own) and the scanner module's dialogs
# ("forms/") may use Qt; the air-pistol window's loader, which files.so holds, and the
# plug-in's C header stay free of it.
file(GLOB_RECURSE sources ${SOURCE_DIR}/shared/*.cpp ${SOURCE_DIR}/shared/*.h
     ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/modules/*.cpp ${SOURCE_DIR}/modules/*.h
     ${SOURCE_DIR}/testing/*.cpp ${SOURCE_DIR}/testing/*.h)
set(offenders "")
foreach(source ${sources})
  if((source MATCHES "/werkbank/" AND NOT source MATCHES "/werkbank/(Werkbank\\.(h|cpp)|werkbank_exports\\.h)$")
     OR source MATCHES "/modules/scanner/forms/")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
  if(lines)
    list(APPEND offenders ${source})
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "Qt included in the image core:\n${offenders}")
endif()

# The main program's model (app/<area>/, outside forms/) is free of Qt Widgets, so riqcli and
# the plug-ins can link it. Only the drawing of a card may use Qt Gui (QImage, QPainter).
file(GLOB model ${SOURCE_DIR}/app/*/*.cpp ${SOURCE_DIR}/app/*/*.h)
set(allowed "QImage|QPainter|QPainterPath|QColor|QPen|QBrush|QFont|QFontMetrics|QPointF|QRectF|QPolygonF|QtGui|QString")
foreach(source ${model})
  if(source MATCHES "/app/(window|shell|widgets)/")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<Q")
  # Remote control is a local socket and a TCP server on a thread: Qt Core and Network.
  set(auch "")
  if(source MATCHES "/app/remote/")
    set(auch "|QObject|QPointer|QThread|QTimer|QSemaphore|QStringList|QByteArray|QLocalServer|QLocalSocket|QTcpServer|QTcpSocket|QHostAddress")
  endif()
  # The reports paint pages of Qt Gui's paged devices and write PDF without a window.
  if(source MATCHES "/app/reports/")
    set(auch "|QFontMetricsF|QPagedPaintDevice|QPageLayout|QPageSize|QMarginsF|QPdfWriter|QSaveFile|QDate")
  endif()
  foreach(line ${lines})
    if(NOT line MATCHES "<(${allowed}${auch})>")
      list(APPEND offenders "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "Qt Widgets included in the model of the main program:\n${offenders}")
endif()
