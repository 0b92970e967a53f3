# The installed layout under the prefix: the executable in bin/, the resource pack in
# share/lumora/ (where the executable looks for it from its own place), and what a desktop
# needs to offer the game: its desktop entry, icons, AppStream metainfo and man page.
include(GNUInstallDirs)

set(LUMORA_APP_ID com.corvanta.lumora)
set(LUMORA_INSTALL_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LUMORA_DIST_DIR ${PROJECT_BINARY_DIR}/dist)

install(TARGETS lumora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${LUMORA_RESOURCE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lumora)
install(FILES ${LUMORA_INSTALL_DIR}/${LUMORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
    install(FILES ${LUMORA_RESOURCE_DIR}/app_icon_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${LUMORA_APP_ID}.png)
endforeach()
install(FILES ${LUMORA_RESOURCE_DIR}/app_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LUMORA_APP_ID}.svg)

configure_file(${LUMORA_INSTALL_DIR}/${LUMORA_APP_ID}.metainfo.xml.in
               ${LUMORA_DIST_DIR}/${LUMORA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${LUMORA_DIST_DIR}/${LUMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page lists the options the built executable reports.
set(LUMORA_MAN_PAGE ${LUMORA_DIST_DIR}/lumora.6.gz)
add_custom_command(OUTPUT ${LUMORA_MAN_PAGE}
    COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=$<TARGET_FILE:lumora>
            -DTEMPLATE=${LUMORA_INSTALL_DIR}/lumora.6.in -DOUTPUT=${LUMORA_MAN_PAGE}
            -DPROJECT_VERSION=${PROJECT_VERSION} -DLUMORA_RELEASE_DATE=${LUMORA_RELEASE_DATE}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS lumora ${LUMORA_INSTALL_DIR}/lumora.6.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the man page"
    VERBATIM)
add_custom_target(lumora_man_page ALL DEPENDS ${LUMORA_MAN_PAGE})
install(FILES ${LUMORA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
