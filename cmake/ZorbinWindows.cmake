# What a Windows build adds to a program: its icon and version resources. The icon is made at
# build time from the PNG icons of data/icons, with ImageMagick (the demo needs it anyway).

if(WIN32)
    find_program(ZORBIN_CONVERT convert REQUIRED)
    set(ZORBIN_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/zorbin.ico)
    add_custom_command(OUTPUT ${ZORBIN_WINDOWS_ICON}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/windows
        COMMAND ${ZORBIN_CONVERT} ${PROJECT_SOURCE_DIR}/data/icons/zorbin-256.png
                -define icon:auto-resize=256,48,32,16 ${ZORBIN_WINDOWS_ICON}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/icons/zorbin-256.png
        COMMENT "Making the Windows icon"
        VERBATIM)
    add_custom_target(zorbin-windows-icon DEPENDS ${ZORBIN_WINDOWS_ICON})
endif()

# zorbin_windows_resources(<target> <description>): on Windows, the icon and the version of <target>.
function(zorbin_windows_resources target description)
    if(NOT WIN32)
        return()
    endif()
    set(ZORBIN_RC_NAME ${target})
    set(ZORBIN_RC_DESCRIPTION "${description}")
    set(ZORBIN_RC_ICON ${ZORBIN_WINDOWS_ICON})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZORBIN_WINDOWS_ICON})
    add_dependencies(${target} zorbin-windows-icon)
endfunction()
