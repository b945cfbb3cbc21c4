# Included by CMakeLists.txt: METAINFO_URLS and METAINFO_SCREENSHOTS, the AppStream elements
# that only a configured address (SORTAVAL_HOMEPAGE_URL, SORTAVAL_SCREENSHOT_URL) fills, each
# empty when its address is.

# The address in variable, escaped for XML; an address in a domain reserved for examples can
# never be reached: it is left out, with a warning.
function(metainfo_url variable out)
  set(text "${${variable}}")
  if(text MATCHES "^[a-z]+://([^/]*[.])?(example|invalid|test|localhost|example[.](com|net|org))(:[0-9]+)?(/|$)")
    message(WARNING "${variable} ${text} is in a reserved domain: left out of the AppStream data")
    set(text "")
  endif()
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
set(METAINFO_URLS "")
metainfo_url(SORTAVAL_HOMEPAGE_URL url)
if(url)
  set(METAINFO_URLS "\n  <url type=\"homepage\">${url}</url>")
endif()
set(METAINFO_SCREENSHOTS "")
metainfo_url(SORTAVAL_SCREENSHOT_URL url)
if(url)
  set(METAINFO_SCREENSHOTS "
  <screenshots>
    <screenshot type=\"default\">
      <caption>The start screen</caption>
      <image type=\"source\" width=\"640\" height=\"480\">${url}</image>
    </screenshot>
  </screenshots>")
endif()
