# The two Debian packages, made by CPack from the install components (scripts/package):
#   orvanta       the tablet and the command-line client (component "tablet")
#   orvanta-posd  the reference POS server as a service (component "server")
# Their library dependencies come from the binaries (dpkg-shlibdeps); the rest is named here:
# the CJK font the screens draw with (and the server, while seeding draws dish names on the
# demo photos) and adduser for the service's user. The icon font is needed only to build:
# every icon the tablet draws is one of the pictures rendered from it into the package.
# Configure with CMAKE_INSTALL_PREFIX=/usr (the package preset does), so that the unit and the
# default file name the paths the package installs.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvanta maintainers <maintainers@users.noreply.c-seed-89954914.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tablet server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_TABLET_PACKAGE_NAME orvanta)
set(CPACK_DEBIAN_TABLET_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_TABLET_PACKAGE_DEPENDS "fonts-wqy-microhei")
set(CPACK_COMPONENT_TABLET_DESCRIPTION "ordering tablet for restaurant waiters
 Orvanta is the tablet with which a waiter logs in against the restaurant's POS
 server, browses the menu, builds an order and sends it to a table, and views
 and reverses items on the table's bill. The package also holds orvanta-cli, a
 scriptable client of the same server for diagnostics and automation.")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME orvanta-posd)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser, fonts-wqy-microhei")
set(CPACK_COMPONENT_SERVER_DESCRIPTION "reference POS server for the Orvanta tablets
 orvanta-posd answers the Orvanta tablets' requests (login, catalogue, orders,
 bills, settlement, printing) from a SQLite store, and comes with a demo
 restaurant to seed it with. It runs as a systemd service of its own user, with
 its store in /var/lib/orvanta-posd, listening on loopback until
 /etc/default/orvanta-posd names another address.")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging/server)
foreach(script postinst prerm postrm)
    file(COPY_FILE ${ORVANTA_PACKAGING_DIR}/debian/orvanta-posd.${script}
        ${CMAKE_BINARY_DIR}/packaging/server/${script} ONLY_IF_DIFFERENT)
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/packaging/server/conffiles "${ORVANTA_POSD_DEFAULT_FILE}\n")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/packaging/server/postinst ${CMAKE_BINARY_DIR}/packaging/server/prerm
    ${CMAKE_BINARY_DIR}/packaging/server/postrm ${CMAKE_BINARY_DIR}/packaging/server/conffiles)

include(CPack)
