# The texts a parent reads, in every language of po/LINGUAS (see po/update-pot.sh): the
# catalogues the program's exit dialog reads, the menu entry and the AppStream file with every
# language in them, and the manual page's synopsis in each language. Adds its outputs to
# fw_install_outputs and its rules to the installation.
find_program(FW_MSGFMT msgfmt REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(FW_PO ${CMAKE_SOURCE_DIR}/po)
file(STRINGS ${FW_PO}/LINGUAS fw_languages REGEX "^[^#]")
set(fw_catalogues "")
foreach(lang IN LISTS fw_languages)
  # In the run folder, where a program that is not installed looks for them.
  set(mo ${FW_RUN_DIR}/locale/${lang}/LC_MESSAGES/frandelwickery.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_RUN_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${FW_MSGFMT} --check -o ${mo} ${FW_PO}/${lang}.po
    DEPENDS ${FW_PO}/${lang}.po COMMENT "catalogue ${lang}" VERBATIM)
  set(man ${FW_INSTALL_OUT}/man/${lang}/frandelwickery.6.gz)
  add_custom_command(OUTPUT ${man}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${FW_INSTALL_OUT}/man/${lang}
    COMMAND ${Python3_EXECUTABLE} ${FW_PO}/translated_man.py ${mo} ${FW_PACKAGE_VERSION} ${FW_INSTALL_OUT}/man/${lang}/frandelwickery.6
    COMMAND ${FW_GZIP} -9nf ${FW_INSTALL_OUT}/man/${lang}/frandelwickery.6
    DEPENDS ${mo} ${FW_PO}/translated_man.py COMMENT "manual page ${lang}" VERBATIM)
  list(APPEND fw_install_outputs ${mo} ${man})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/${lang}/man6)
  list(APPEND fw_catalogues ${FW_PO}/${lang}.po)
endforeach()

# The menu entry and the AppStream file, every translation merged in.
set(FW_DESKTOP_ENTRY ${FW_INSTALL_OUT}/${FW_APP_ID}.desktop)
set(FW_METAINFO ${FW_INSTALL_OUT}/${FW_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${FW_DESKTOP_ENTRY}
  COMMAND ${FW_MSGFMT} --desktop --template=${FW_DATA}/${FW_APP_ID}.desktop -d ${FW_PO} -o ${FW_DESKTOP_ENTRY}
  DEPENDS ${FW_DATA}/${FW_APP_ID}.desktop ${fw_catalogues} ${FW_PO}/LINGUAS COMMENT "the translated menu entry" VERBATIM)
add_custom_command(OUTPUT ${FW_METAINFO}
  COMMAND ${FW_MSGFMT} --xml --template=${FW_DATA}/${FW_APP_ID}.metainfo.xml -d ${FW_PO} -o ${FW_METAINFO}
  DEPENDS ${FW_DATA}/${FW_APP_ID}.metainfo.xml ${fw_catalogues} ${FW_PO}/LINGUAS COMMENT "the translated AppStream file"
  VERBATIM)
list(APPEND fw_install_outputs ${FW_DESKTOP_ENTRY} ${FW_METAINFO})
