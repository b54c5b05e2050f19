# The read-only application folder of a build folder, laid out like an installation's
# share/orvanta so that the build's programs find it the way installed ones do (AppPaths):
# the committed data (translations, the demo restaurant) as links into the source tree, the
# pictures rendered by tools/icongen beside them. The build writes nothing into the source
# tree.
set(ORVANTA_BUILD_APP_FOLDER ${CMAKE_BINARY_DIR}/share/orvanta)
file(MAKE_DIRECTORY ${ORVANTA_BUILD_APP_FOLDER})
foreach(part lang i18n demo)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/data/${part} ${ORVANTA_BUILD_APP_FOLDER}/${part} SYMBOLIC)
endforeach()
