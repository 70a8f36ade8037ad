# Installs the desktop entry with each Exec naming the program by the full path this install gives
# it. KWin grants its screenshot service (X-KDE-DBUS-Restricted-Interfaces) to the entry whose Exec
# is the running program's own file, and Plasma 5.27 takes a bare name as a file in its working
# folder, so `Exec=hueloom` matched nothing and the eyedropper fell back to the portal. Run by
# install(SCRIPT) with hueloom_entry (the source entry), hueloom_bindir and hueloom_datadir set;
# under CPack the package's prefix is the one the entry names, not the staging folder's.
if(DEFINED CPACK_PACKAGING_INSTALL_PREFIX)
  set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
else()
  set(prefix "${CMAKE_INSTALL_PREFIX}")
endif()
file(READ "${hueloom_entry}" entry)
string(REPLACE "\nExec=hueloom " "\nExec=${prefix}/${hueloom_bindir}/hueloom " entry "${entry}")
set(target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${hueloom_datadir}/applications/io.hueloom.Hueloom.desktop")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${target}")
