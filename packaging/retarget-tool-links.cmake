# Run by cpack on the staged files before it builds the Debian package. The build
# links sniffer and creator to the ffprobe and ffmpeg it found; the package's links
# name the programs of the ffmpeg package it depends on, wherever the build machine
# had its own.
set(resources "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_TONVALE_RESOURCES_DIR}")
if(NOT IS_DIRECTORY "${resources}")
  message(FATAL_ERROR "no resources folder staged at ${resources}")
endif()
foreach(link sniffer:ffprobe creator:ffmpeg)
  string(REPLACE ":" ";" pair "${link}")
  list(GET pair 0 name)
  list(GET pair 1 program)
  file(REMOVE "${resources}/${name}")
  file(CREATE_LINK "/usr/bin/${program}" "${resources}/${name}" SYMBOLIC)
endforeach()
