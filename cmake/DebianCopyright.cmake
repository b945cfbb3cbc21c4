# Writes OUT, the package's copyright file in Debian's machine-readable format, from the
# program's licence LICENSE and the system font's LICENSE.font: their copyright lines and their
# whole texts, so that the file never drifts from them.
#   cmake -DLICENSE=... -DFONT_LICENSE=... -DOUT=... -P cmake/DebianCopyright.cmake

# The holders named in TEXT's lines "Copyright [(c)] YEARS HOLDER" (at most two spaces in),
# as continuation lines of a Copyright field.
function(copyright_holders text out)
  string(REGEX MATCHALL "(^|\n)(  )?Copyright [^\n]*" lines "${text}")
  set(holders "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n?[ ]*Copyright +(\\([cC]\\) +)?" "" line "${line}")
    if(holders)
      string(APPEND holders "\n           ")
    endif()
    string(APPEND holders "${line}")
  endforeach()
  if(NOT holders)
    message(FATAL_ERROR "no copyright line found")
  endif()
  set(${out} "${holders}" PARENT_SCOPE)
endfunction()

# TEXT as the body of a License field: every line one space in, an empty line as " .".
function(license_body text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  # A second pass for runs of empty lines, which the first leaves every other one of.
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

file(READ "${LICENSE}" program)
file(READ "${FONT_LICENSE}" font)
copyright_holders("${program}" program_holders)
copyright_holders("${font}" font_holders)
license_body("${program}" program_body)
license_body("${font}" font_body)

file(WRITE "${OUT}.new" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: sortaval

Files: *
Copyright: ${program_holders}
License: Expat

Files: usr/bin/sortaval usr/bin/sortaval-headless usr/bin/sortaval-data
Copyright: ${program_holders}
           ${font_holders}
License: Expat and Adobe-DEC-font
Comment: These programs hold the glyphs of their system font, converted at build time from the
 bitmap font helvB12-ISO8859-1 of font-adobe-75dpi (Debian package xfonts-75dpi).

License: Expat
${program_body}

License: Adobe-DEC-font
${font_body}
")
file(RENAME "${OUT}.new" "${OUT}")
