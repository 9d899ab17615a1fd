# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command at build time and writes what it prints on stdout to a file:
#   cmake -DCOMMAND=program;argument;... -DOUTPUT=file -P WriteOutput.cmake
# The file is written whole or not at all: a command that fails stops the build with its stderr
# and leaves no file behind.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUTPUT}.part ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  list(JOIN COMMAND " " shown)
  message(FATAL_ERROR "${shown} failed (${status}):\n${errors}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
