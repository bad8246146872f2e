# Ternolk for Windows: the two programs with the emblem and a version resource,
# and everything they need beside them in one folder, as the installer and the
# portable zip hold it (bash scripts/windows.sh makes both):
#
#   ternolk.exe, ternolk-cli.exe        the editor (no console window) and the CLI
#   Qt6Core/Gui/Widgets.dll, qt.conf    Qt, told that its plugins lie beside the programs
#   platforms\qwindows.dll              Qt's Windows platform
#   platforms\qminimal.dll              ternolk-cli's cards: no window, Windows' font database
#   platforms\qoffscreen.dll            drawing without a screen (QT_QPA_PLATFORM=offscreen)
#   styles\qwindowsvistastyle.dll       the native style the program's style draws on
#   imageformats\qgif.dll               GIF pictures to import (BMP and PNG are built in)
#   libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll   the mingw-w64 runtime
#   translations\qtbase_ko.qm           Qt's own Korean texts (예, 아니오, 확인, 취소)
#   fonts\Nanum*.ttf, fonts\OFL.txt     the theme's fonts (Windows has no Nanum fonts)
#   LICENSE.txt                         the program's licence
#
# Qt 6.4 has no windeployqt, so the list is kept here by hand; a program that
# needs another Qt plugin or DLL fails to start under wine in the test of
# scripts/windows.sh, which names what is missing.
set(windows_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)

# Icon, manifest and version resource, one per program.
function(ternolk_windows_resource program description)
  set(TERNOLK_RC_NAME ${program})
  set(TERNOLK_RC_FILE ${program}.exe)
  set(TERNOLK_RC_DESCRIPTION "${description}")
  set(TERNOLK_RC_ICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/ternolk.ico)
  set(TERNOLK_RC_MANIFEST ${windows_dir}/ternolk.manifest)
  configure_file(${windows_dir}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${program}.rc APPEND PROPERTY OBJECT_DEPENDS
               ${CMAKE_CURRENT_SOURCE_DIR}/icons/ternolk.ico ${windows_dir}/ternolk.manifest)
endfunction()
ternolk_windows_resource(ternolk "삼국지8 한국어판 세이브 편집기")
ternolk_windows_resource(ternolk-cli "삼국지8 한국어판 세이브 편집기 (명령줄)")
# A windowed program: Windows opens no console beside it. Qt's entry point
# (WinMain calling main, renamed by QT_NEEDS_QMAIN) changes the program's
# defines, so it cannot share the windows' precompiled header: only main.cpp.
set_target_properties(ternolk PROPERTIES WIN32_EXECUTABLE ON DISABLE_PRECOMPILE_HEADERS ON)

install(TARGETS ternolk ternolk-cli RUNTIME DESTINATION .)

# Qt, from the cross-built prefix the imported targets name.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> $<TARGET_FILE:Qt6::QMinimalIntegrationPlugin>
              $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin>
        DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES $<TARGET_FILE:Qt6::QGifPlugin> DESTINATION imageformats)
install(FILES ${windows_dir}/qt.conf DESTINATION .)
set(qt_korean ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_ko.qm)
if(NOT EXISTS ${qt_korean})
  # Debian's qt6-translations-l10n: the same .qm on every platform.
  set(qt_korean /usr/share/qt6/translations/qtbase_ko.qm)
endif()
if(NOT EXISTS ${qt_korean})
  message(FATAL_ERROR "Qt's Korean translations (qtbase_ko.qm) not found: install qt6-translations-l10n")
endif()
install(FILES ${qt_korean} DESTINATION translations)

# The mingw-w64 runtime the programs and Qt link against.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
    message(FATAL_ERROR "${dll} not found by ${CMAKE_CXX_COMPILER}")
  endif()
  install(FILES ${dll_path} DESTINATION .)
endforeach()

# The fonts the theme draws with (ui/theme), loaded from fonts\ at start.
set(TERNOLK_NANUM_DIR /usr/share/fonts/truetype/nanum CACHE PATH "Folder of the Nanum TrueType fonts (Debian's fonts-nanum)")
set(nanum_fonts)
foreach(font NanumGothic NanumGothicBold NanumMyeongjo NanumMyeongjoBold)
  if(NOT EXISTS ${TERNOLK_NANUM_DIR}/${font}.ttf)
    message(FATAL_ERROR "${TERNOLK_NANUM_DIR}/${font}.ttf not found: install fonts-nanum")
  endif()
  list(APPEND nanum_fonts ${TERNOLK_NANUM_DIR}/${font}.ttf)
endforeach()
install(FILES ${nanum_fonts} DESTINATION fonts)
# The fonts' licence (SIL Open Font License 1.1) goes with them.
install(FILES /usr/share/doc/fonts-nanum/copyright DESTINATION fonts RENAME OFL.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# Qt's DLLs and the mingw runtime come with their symbol tables: stripped in
# the bundle, as CPack strips the programs (a third of the size).
install(CODE "
  file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"${CMAKE_STRIP} could not strip \${dll}\")
    endif()
  endforeach()")

# The installer (NSIS) and the portable zip.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Ternolk)
set(CPACK_PACKAGE_VENDOR "Ternolk")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "삼국지8 한국어판 세이브 편집기")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ternolk)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Ternolk)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The menu entry: "Ternolk", as the desktop entry names it on Linux.
set(CPACK_PACKAGE_EXECUTABLES ternolk Ternolk)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Ternolk)
set(CPACK_NSIS_DISPLAY_NAME Ternolk)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/ternolk.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/icons/ternolk.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME ternolk.exe)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN ternolk.exe)
set(CPACK_NSIS_URL_INFO_ABOUT "https://github.com/ternolk/ternolk")
set(CPACK_NSIS_CONTACT "ternolk@users.noreply.github.com")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# An earlier version is removed first (its uninstaller, silently), so files it
# had and this one has not do not stay behind.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit Unicode installer: the programs are 64-bit, and the installer's own
# Korean texts on a Korean Windows need Unicode (Debian's nsis has the stubs
# and plugins for it; a 32-bit installer would also need wine32 to be tried here).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The uninstaller removes the files it installed, one by one (CPack lists
# them), and the folders left empty: the settings (%APPDATA%\Ternolk) and the
# change history (%LOCALAPPDATA%\Ternolk) are the user's and stay.
# One file name per package: ternolk-<version>-setup.exe and ternolk-<version>-windows.zip.
configure_file(${windows_dir}/cpack_options.cmake.in ${CMAKE_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_options.cmake)
include(CPack)
