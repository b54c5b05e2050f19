# orvanta_watch_glob(target sources...): with Ninja, moc re-runs only when a header it already
# knows changes, so a header newly picked up by a globbed source list would go unnoticed until
# a clean build. When the list differs from the one of the last configure, the autogen stamp is
# removed, which makes moc look at every header again.
function(orvanta_watch_glob target)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(current "${ARGN}")
    set(previous "")
    if(EXISTS ${list_file})
        file(READ ${list_file} previous)
    endif()
    if(NOT previous STREQUAL current)
        file(WRITE ${list_file} "${current}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
