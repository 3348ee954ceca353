# Run by `cmake --install`: fills the installed folders into the desktop entry
# and the manual pages, for the prefix given then (`--prefix`), and compresses
# the pages. Set before it: MUD_DATA_SOURCE, MUD_STAGED, MUD_VERSION and
# MUD_BINDIR and MUD_DATADIR, which may be relative to the prefix.
cmake_path(ABSOLUTE_PATH MUD_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE MUD_BIN_DIR)
cmake_path(ABSOLUTE_PATH MUD_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE data_dir)
set(MUD_PICTURES_DIR "${data_dir}/mudpinwheel")
if(MUD_PICTURES_DIR MATCHES "[ \t\"'\\\\$`%]")
  message(FATAL_ERROR "The desktop entry's command cannot name ${MUD_PICTURES_DIR}: "
    "choose a prefix without spaces, quotes, $, ` or %")
endif()
configure_file(${MUD_DATA_SOURCE}/mudpinwheel.desktop.in ${MUD_STAGED}/mudpinwheel.desktop @ONLY)
foreach(page mudpinwheel mudpinwheel-record make-pictures)
  configure_file(${MUD_DATA_SOURCE}/man/${page}.6.in ${MUD_STAGED}/${page}.6 @ONLY)
  execute_process(COMMAND gzip -9n -c ${MUD_STAGED}/${page}.6 OUTPUT_FILE ${MUD_STAGED}/${page}.6.gz
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
