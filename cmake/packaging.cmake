# What `cmake --install` lays out and what CPack packs: the program, its desktop entry and file type, the icon and
# the copyright file with the notices of what it carries from others, and the changelog.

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

# The Debian copyright file: the program's own licence and the works of others that it carries (the ZIP library
# inside the page, the JSON library inside the program), each with its holders as its own notice names them.
set(KQ_PACKAGE_CONTACT "KettleQuarry <hello@${KQ_SITE_DOMAIN}>")
file(READ "${CMAKE_CURRENT_SOURCE_DIR}/node_modules/fflate/LICENSE" KQ_FFLATE_LICENCE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" KQ_FFLATE_COPYRIGHT "${KQ_FFLATE_LICENCE}")
set(KQ_FFLATE_COPYRIGHT "${CMAKE_MATCH_1}")
file(READ /usr/share/doc/nlohmann-json3-dev/copyright KQ_JSON_LICENCE)
string(REGEX MATCH "Copyright: ([^\n]+)" KQ_JSON_COPYRIGHT "${KQ_JSON_LICENCE}")
set(KQ_JSON_COPYRIGHT "${CMAKE_MATCH_1}")
if(NOT KQ_FFLATE_COPYRIGHT OR NOT KQ_JSON_COPYRIGHT)
  message(FATAL_ERROR "The copyright holders of fflate or nlohmann-json could not be read from their notices")
endif()
configure_file(packaging/copyright.in "${KQ_GENERATED}/copyright" @ONLY)
install(FILES "${KQ_GENERATED}/copyright" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The changelog, compressed as Debian's tools expect it.
configure_file(packaging/changelog.in "${KQ_GENERATED}/changelog" @ONLY)
add_custom_command(OUTPUT "${KQ_GENERATED}/changelog.gz" COMMAND gzip -9nf -k "${KQ_GENERATED}/changelog"
                   DEPENDS "${KQ_GENERATED}/changelog" VERBATIM)
add_custom_target(kq_changelog ALL DEPENDS "${KQ_GENERATED}/changelog.gz")
install(FILES "${KQ_GENERATED}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kettlequarry-trivia)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${KQ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Host pub-quiz evenings from one laptop and a projector")
set(CPACK_PACKAGE_DESCRIPTION
    "KettleQuarry Trivia runs a quiz evening on the laptop that drives the
projector. It plays a pack of questions round by round, with pictures, sound
clips, an optional countdown and timer, reveals each round's answers, keeps
the teams' scores and closes on a leaderboard. Packs come built in, are
written in its editor, are imported from package files or CSV spreadsheets,
or are installed from an online catalogue; answer sheets print for the
players.")
# misc rather than games: Debian keeps the programs of games in /usr/games, and this one lives in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Found at run time rather than linked: clip decoders (WAV and MP3) and a sound output, the symbols' fonts, TLS
# and its authorities, and the file-type database that makes the desktop entry take packages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-pulseaudio | gstreamer1.0-alsa, fonts-noto-color-emoji, fonts-symbola, glib-networking, ca-certificates, shared-mime-info")
include(CPack)
