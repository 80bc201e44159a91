# How the game is installed, as other games of a desktop are:
#   <prefix>/bin/frandelwickery                     the program
#   <prefix>/share/frandelwickery/assets/           its pictures, sounds and particle effects
# Nothing is installed beside assets/: in a per-user installation (prefix ~/.local) the child's
# progress lives in share/frandelwickery/progress/, which no installation touches.
#   <prefix>/share/applications/, share/metainfo/   the menu entry and the AppStream description
#   <prefix>/share/icons/hicolor/                   the icon, as SVG and PNG at the usual sizes
#   <prefix>/share/man/man6/frandelwickery.6.gz     the manual page
#   <prefix>/share/doc/frandelwickery/              copyright, changelog, the licences
# The installed program finds its files from its own place (FileSystem::programFilesDir); a
# run from the build's run folder keeps finding them beside it.
#
#     cmake --install build --prefix ~/.local       (scripts/install.sh does this)
#     cd build && cpack -G DEB                      a Debian package
include(GNUInstallDirs)

set(FW_APP_ID org.frandelwickery.Frandelwickery)
set(FW_DATA ${CMAKE_SOURCE_DIR}/desktop/data)
set(FW_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icon/frandelwickery.svg)
set(FW_ICON_SIZES 16 24 32 48 64 128 256 512)
set(FW_INSTALL_OUT ${CMAKE_BINARY_DIR}/install-files)

# ---- made at build time: the icon's PNGs and the compressed manual page and changelog
find_program(FW_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FW_GZIP gzip REQUIRED)
set(fw_install_outputs "")
foreach(size IN LISTS FW_ICON_SIZES)
  set(png ${FW_INSTALL_OUT}/icons/${size}/${FW_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_INSTALL_OUT}/icons/${size}
    COMMAND ${FW_RSVG_CONVERT} -w ${size} -h ${size} -f png -o ${png} ${FW_ICON_SVG}
    DEPENDS ${FW_ICON_SVG} COMMENT "icon ${size}x${size}" VERBATIM)
  list(APPEND fw_install_outputs ${png})
endforeach()
foreach(doc frandelwickery.6 changelog)
  set(gz ${FW_INSTALL_OUT}/${doc}.gz)
  # -n: no name or time in the header, so the file is the same at every build.
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_INSTALL_OUT}
    COMMAND sh -c "${FW_GZIP} -9n < \"$0\" > \"$1\"" ${FW_DATA}/${doc} ${gz}
    DEPENDS ${FW_DATA}/${doc} COMMENT "compressing ${doc}" VERBATIM)
  list(APPEND fw_install_outputs ${gz})
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/Translations.cmake)

# The installed game needs no FFmpeg: its one AAC sound is made an MP3 under the same name,
# which SDL_mixer reads by its contents, as the browser page's is (web/pack-assets.sh).
find_program(FW_FFMPEG_PROGRAM ffmpeg REQUIRED)
set(fw_installed_assets "")
foreach(asset IN LISTS FW_ASSET_FILES)
  if(asset MATCHES "\\.m4a$")
    get_filename_component(name "${asset}" NAME)
    set(twin "${FW_INSTALL_OUT}/assets/${name}")
    add_custom_command(OUTPUT "${twin}"
      COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_INSTALL_OUT}/assets
      COMMAND ${FW_FFMPEG_PROGRAM} -nostdin -loglevel error -y -i "${asset}" -codec:a libmp3lame -q:a 5 -f mp3 "${twin}"
      DEPENDS "${asset}" COMMENT "${name} as an MP3" VERBATIM)
    list(APPEND fw_install_outputs "${twin}")
    list(APPEND fw_installed_assets "${twin}")
  else()
    list(APPEND fw_installed_assets "${asset}")
  endif()
endforeach()
# The window's own icon, in the assets' icons/ (the program sets it on its window; it is no
# picture the game asks for, so it stays out of the manifest's folder).
set(fw_window_icon ${FW_RUN_DIR}/icons/window.png)
add_custom_command(OUTPUT ${fw_window_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_RUN_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E copy ${FW_INSTALL_OUT}/icons/64/${FW_APP_ID}.png ${fw_window_icon}
  DEPENDS ${FW_INSTALL_OUT}/icons/64/${FW_APP_ID}.png VERBATIM)
list(APPEND fw_install_outputs ${fw_window_icon})
add_custom_target(install_files ALL DEPENDS ${fw_install_outputs})
# The MP3 twins are made from the built sounds: the assets come first.
add_dependencies(install_files assets)

# ---- the rules
install(TARGETS frandelwickery RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${fw_installed_assets} DESTINATION ${CMAKE_INSTALL_DATADIR}/frandelwickery/assets)
install(FILES ${fw_window_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/frandelwickery/assets/icons)
install(FILES ${FW_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FW_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${FW_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${FW_APP_ID}.svg)
foreach(size IN LISTS FW_ICON_SIZES)
  install(FILES ${FW_INSTALL_OUT}/icons/${size}/${FW_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${FW_INSTALL_OUT}/frandelwickery.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${FW_DATA}/copyright ${FW_INSTALL_OUT}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/frandelwickery)

# ---- the Debian package
set(CPACK_PACKAGE_NAME frandelwickery)
set(CPACK_PACKAGE_VERSION ${FW_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Frandelwickery developers")
set(CPACK_PACKAGE_CONTACT "The Frandelwickery developers <developers@frandelwickery.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "laundry game for small children")
set(CPACK_PACKAGE_DESCRIPTION "A cartoon character does the laundry with the child's help in three
activities: sorting and washing ten clothes, hanging five of them out to dry
through a day and a night, and ironing them. Played with the mouse or one
finger on a touch screen; nothing to read, and nothing leaves the computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's section games is for programs in /usr/games; this one is in /usr/bin, as the menu
# entry's first category says.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://frandelwickery.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL loads its OpenGL driver and the sound system by name, so they are not found by
# dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgl1, libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
