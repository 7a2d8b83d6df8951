# What `cmake --install` lays out and what CPack packs: the program, its desktop entry and file type, the icon and
# the notices of what it carries from others.

include(GNUInstallDirs)

configure_file(packaging/kettlequarry-trivia.desktop.in "${KQ_GENERATED}/${KQ_APP_IDENTIFIER}.desktop" @ONLY)
install(FILES "${KQ_GENERATED}/${KQ_APP_IDENTIFIER}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES packaging/kettlequarry-trivia.xml DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
        RENAME "${KQ_APP_IDENTIFIER}.xml")
# The page's own icon is the largest; the smaller ones are rendered for their size (scripts/render-art).
install(FILES page/assets/app-icon.png DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps"
        RENAME "${KQ_APP_IDENTIFIER}.png")
file(GLOB KQ_ICONS CONFIGURE_DEPENDS packaging/icons/*.png)
foreach(icon IN LISTS KQ_ICONS)
  get_filename_component(size "${icon}" NAME_WE)
  install(FILES "${icon}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps"
          RENAME "${KQ_APP_IDENTIFIER}.png")
endforeach()

# The ZIP library travels inside the page; the JSON library inside the program.
set(KQ_NOTICES "${KQ_GENERATED}/THIRD-PARTY-NOTICES")
file(READ "${CMAKE_CURRENT_SOURCE_DIR}/node_modules/fflate/LICENSE" KQ_FFLATE_LICENCE)
file(READ /usr/share/doc/nlohmann-json3-dev/copyright KQ_JSON_LICENCE)
file(CONFIGURE OUTPUT "${KQ_NOTICES}" CONTENT [[
KettleQuarry Trivia carries these works of others.

== fflate (ZIP reading and writing in the page)

@KQ_FFLATE_LICENCE@

== JSON for Modern C++ (in the program)

@KQ_JSON_LICENCE@
]] @ONLY)
install(FILES "${KQ_NOTICES}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kettlequarry-trivia)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "KettleQuarry <hello@${KQ_SITE_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host pub-quiz evenings from one laptop and a projector")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Found at run time rather than linked: clip decoders (WAV and MP3) and a sound output, the symbols' fonts, TLS
# and its authorities, and the file-type database that makes the desktop entry take packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio | gstreamer1.0-alsa, fonts-noto-color-emoji, fonts-symbola, glib-networking, ca-certificates, shared-mime-info")
include(CPack)
