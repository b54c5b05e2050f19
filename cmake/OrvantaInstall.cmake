# Where `cmake --install` puts the programs, in Debian's layout under the prefix (usually
# /usr): the programs in bin/, the read-only application folder in share/orvanta (found by
# the programs relative to their own location, so a DESTDIR staging or another prefix works),
# the tablet's desktop entry and icon, the server's systemd unit and default file, and the man
# pages. Two components, one per Debian package: "tablet" (orvanta and orvanta-cli) and
# "server" (orvanta-posd).
include(GNUInstallDirs)

set(ORVANTA_INSTALL_APP_FOLDER ${CMAKE_INSTALL_DATADIR}/orvanta)
set(ORVANTA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

if(ORVANTA_SHARED_LIBS)
    # The shared libraries are there for the test build; an installed program links them
    # statically, as the packages do.
    foreach(component tablet server)
        install(CODE "message(FATAL_ERROR \"install a build with ORVANTA_SHARED_LIBS=OFF\")"
            COMPONENT ${component})
    endforeach()
endif()

install(TARGETS orvanta orvanta-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tablet)
install(TARGETS orvanta-posd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server)

# The tablet's share of the application folder: translations and interface pictures.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/lang ${CMAKE_SOURCE_DIR}/data/i18n
    DESTINATION ${ORVANTA_INSTALL_APP_FOLDER} COMPONENT tablet
    PATTERN .keep EXCLUDE)
install(DIRECTORY ${ORVANTA_BUILD_APP_FOLDER}/vendor
    DESTINATION ${ORVANTA_INSTALL_APP_FOLDER} COMPONENT tablet
    PATTERN .rendered EXCLUDE)
install(FILES ${ORVANTA_PACKAGING_DIR}/orvanta.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tablet)
install(FILES ${ORVANTA_PACKAGING_DIR}/orvanta.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT tablet)

# The server's share: the demo restaurant it seeds from, its service and the service's
# settings. The unit goes where packages put units, <prefix>/lib/systemd/system, which systemd
# reads for /usr and /usr/local alike; it names the program and the default file as installed.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/demo
    DESTINATION ${ORVANTA_INSTALL_APP_FOLDER} COMPONENT server)
set(ORVANTA_POSD_DEFAULT_FILE ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default/orvanta-posd)
configure_file(${ORVANTA_PACKAGING_DIR}/orvanta-posd.service.in
    ${CMAKE_BINARY_DIR}/packaging/orvanta-posd.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/orvanta-posd.service
    DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${ORVANTA_PACKAGING_DIR}/orvanta-posd.default
    DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/default RENAME orvanta-posd COMPONENT server)

# Man pages, made by help2man from the programs' --help and --version when it is installed,
# in the builds that can be installed.
find_program(ORVANTA_HELP2MAN help2man)
if(NOT ORVANTA_HELP2MAN)
    message(STATUS "help2man not found: no man pages (scripts/setup installs it)")
elseif(NOT ORVANTA_SHARED_LIBS AND NOT ORVANTA_FUZZ)
    set(pages)
    foreach(program orvanta orvanta-cli orvanta-posd)
        set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
        add_custom_command(OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                ${ORVANTA_HELP2MAN} --no-info --section=1
                --include=${ORVANTA_PACKAGING_DIR}/${program}.h2m
                --output=${page} $<TARGET_FILE:${program}>
            COMMAND gzip -n -9 -f ${page}
            DEPENDS ${program} ${ORVANTA_PACKAGING_DIR}/${program}.h2m
            COMMENT "Writing the man page of ${program}"
            VERBATIM)
        list(APPEND pages ${page}.gz)
    endforeach()
    add_custom_target(orvanta_man ALL DEPENDS ${pages})
    install(FILES ${CMAKE_BINARY_DIR}/man/orvanta.1.gz ${CMAKE_BINARY_DIR}/man/orvanta-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tablet)
    install(FILES ${CMAKE_BINARY_DIR}/man/orvanta-posd.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT server)
endif()
