# cmake -DUI_DIR=<src/ui> -P CheckUiLayering.cmake: fails when a widget, renderer or cache file
# (under component/, render/ or cache/) includes a screen, or when a screen, widget or renderer
# (under screens/, component/ or render/) reaches the session state, the server client, the
# moves between screens or the render cache through the process's instances instead of what
# it was given. Widgets tell, screens decide: a widget that reaches a screen can only be built
# and tested inside that screen, and a screen that reaches a global only with the whole window.
if(NOT UI_DIR)
    message(FATAL_ERROR "UI_DIR is not set")
endif()
set(found "")
function(refuse folders regex)
    foreach(folder IN LISTS folders)
        file(GLOB_RECURSE sources ${UI_DIR}/${folder}/*.h ${UI_DIR}/${folder}/*.cpp)
        foreach(source IN LISTS sources)
            file(STRINGS ${source} lines REGEX "${regex}")
            foreach(line IN LISTS lines)
                file(RELATIVE_PATH name ${UI_DIR} ${source})
                string(STRIP "${line}" line)
                string(APPEND found "\n  ${name}: ${line}")
            endforeach()
        endforeach()
    endforeach()
    set(found "${found}" PARENT_SCOPE)
endfunction()
refuse("component;render;cache" "^[ \t]*#[ \t]*include[ \t]*[\"<]([.][.]/)*screens/")
# Comments may name them (a usage example), code may not.
refuse("screens;component;render"
    "^[ \t]*([^/ \t].*)?((ModelLocator|ServiceControl|ViewControl)::i|RenderLocator::getInstance)\\(\\)")
if(found)
    message(FATAL_ERROR "widgets, renderers and caches must not include a screen, and screens, "
        "widgets and renderers use their context rather than the process's instances:${found}")
endif()
