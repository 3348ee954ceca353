# The core library's sources. MUD_SRC_DIR is the src folder; PSF2CPP names
# the font converter to run.
set(MUD_FONT_DIR /usr/share/consolefonts CACHE PATH "Where the Lat15-VGA console fonts are")

# The core sources and the fonts (Debian's VGA console fonts, converted into
# sources at build time) into `out_var`.
function(mud_core_sources out_var psf2cpp)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${MUD_SRC_DIR}/show/*.cpp ${MUD_SRC_DIR}/effects/*.cpp ${MUD_SRC_DIR}/pictures/*.cpp
    ${MUD_SRC_DIR}/text/*.cpp ${MUD_SRC_DIR}/machine/*.cpp)
  foreach(font IN ITEMS "8x8;Lat15-VGA8" "8x16;Lat15-VGA16")
    list(GET font 0 size)
    list(GET font 1 file)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/font_${size}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND ${psf2cpp} ${MUD_FONT_DIR}/${file}.psf.gz kFont${size} machine/state/fonts.h ${out}
      DEPENDS ${psf2cpp} ${MUD_FONT_DIR}/${file}.psf.gz
      COMMENT "Converting console font ${file}")
    list(APPEND sources ${out})
  endforeach()
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
