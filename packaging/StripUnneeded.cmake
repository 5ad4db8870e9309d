# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged files, after its own strip: removes what that
# leaves behind and nothing needs (the compilers' .comment and .note
# sections, symbols no relocation uses), as Debian's dh_strip does.
file(GLOB_RECURSE kb_programs LIST_DIRECTORIES false
    "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/games/*")
if(NOT kb_programs)
    message(FATAL_ERROR "no program staged in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program ${kb_programs})
    execute_process(
        COMMAND ${CPACK_KB_STRIP} --remove-section=.comment --remove-section=.note
            --strip-unneeded ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
