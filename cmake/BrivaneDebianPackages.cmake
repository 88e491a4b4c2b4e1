# SPDX-License-Identifier: MIT
#
# The Debian packages, one per install component (see BrivanePackaging.cmake).
# Each package carries its copyright file and changelog under
# /usr/share/doc/<package>, as Debian policy asks.

set(BRIVANE_DEB_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tools python)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${BRIVANE_DEB_VERSION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/brivane")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS OFF)
# Each package's description starts with its own summary; CPack would put
# the project's before it.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)

# CPack indents each line of a description and turns its empty lines into
# " .": the texts here are plain.
set(brivane_deb_about
    "Brivane gives the programs of a photo shop (the point-of-sale system and\n"
    "the software that drives a photo minilab) one model of the line protocol\n"
    "through which they exchange orders, machine status and production\n"
    "counters: received text becomes command objects with typed, checked\n"
    "fields, and answers are written back as protocol text.")
string(CONCAT brivane_deb_about ${brivane_deb_about})

# name;section;architecture;summary;paragraph (the summary's detail)
set(brivane_deb_runtime libbrivane0 libs "" "photo shop line protocol library"
    "This package holds the shared library.")
set(brivane_deb_dev libbrivane-dev libdevel "" "photo shop line protocol library - development files"
    "This package holds the C++ and C headers, the CMake package\n(find_package(Brivane)), the pkg-config file and the link to the\nshared library.")
set(brivane_deb_tools brivane-tools utils "" "photo shop line protocol - command-line tool"
    "This package holds the brivane tool: it decodes protocol text field by\nfield, builds checked commands, lists the field schema and shows the\ndiagnostic log.")
set(brivane_deb_python python3-brivane python all "photo shop line protocol - Python 3 binding"
    "This package holds the Python 3 binding, a pure-Python package over the\nlibrary's C interface (ctypes); it loads the library through the system\nloader.")

# The doc files of one package, made at configure time.
function(brivane_deb_docs component package)
  set(dir ${PROJECT_BINARY_DIR}/debian-docs/${package})
  file(MAKE_DIRECTORY ${dir})
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
  string(REGEX REPLACE "\n([^\n])" "\n \\1" license "${license}")
  file(WRITE ${dir}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: Brivane\n\nFiles: *\nCopyright: 2026 The Brivane authors\n"
       "License: Expat\n ${license}")
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE ${dir}/changelog
       "${package} (${BRIVANE_DEB_VERSION}) unstable; urgency=medium\n\n"
       "  * Release ${PROJECT_VERSION}; see CHANGELOG.md of the source.\n\n"
       " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
  execute_process(COMMAND gzip -9nf ${dir}/changelog)
  install(FILES ${dir}/copyright ${dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()

foreach(component runtime dev tools python)
  list(GET brivane_deb_${component} 0 package)
  list(GET brivane_deb_${component} 1 section)
  list(GET brivane_deb_${component} 2 arch)
  list(GET brivane_deb_${component} 3 summary)
  list(GET brivane_deb_${component} 4 paragraph)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION ${section})
  set(CPACK_DEBIAN_${upper}_DESCRIPTION "${summary}\n${brivane_deb_about}\n\n${paragraph}")
  if(arch)
    set(CPACK_DEBIAN_${upper}_PACKAGE_ARCHITECTURE ${arch})
  endif()
  brivane_deb_docs(${component} ${package})
endforeach()

# The library's own dependencies come from dpkg-shlibdeps; its shlibs file
# makes the tool depend on it (found in the build tree while packaging).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# Only the runtime package holds a shared object, so its shlibs file is the
# only one made. The loader cache is refreshed by a trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/libbrivane0/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libbrivane0 (>= ${BRIVANE_DEB_VERSION})")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libbrivane0 (= ${BRIVANE_DEB_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "python3:any, libbrivane0 (>= ${BRIVANE_DEB_VERSION})")
