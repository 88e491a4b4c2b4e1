# SPDX-License-Identifier: MIT
#
# Packages, made by CPack from the install rules' components:
#
#   Linux    `cmake --build build --target package`: Debian packages
#            libbrivane0 (runtime), libbrivane-dev (dev), brivane-tools
#            (tools) and python3-brivane (python).
#   Windows  `.ci/windows.sh package`: brivane-VERSION-win32.zip with
#            bin/, lib/, include/, bindings/, LICENSE and README.md, and
#            brivane-VERSION-win32-debug.zip with the binaries' debug
#            information (bin/*.debug, found through their debug links when
#            unpacked over the first).
#
# Binaries are stripped when packaged. The Windows DLL keeps the compiler's
# shared run-time (libstdc++, libgcc, winpthread), shipped beside it in bin/:
# C++ hosts catch the library's exceptions through that one run-time.

set(BRIVANE_INSTALL_PYTHONDIR "lib/python3/dist-packages" CACHE STRING
    "Where the Python package goes, relative to the prefix (Debian's place by default)")

# The bindings. Linux installs the Python package where the system's Python
# finds it; Windows ships both bindings' sources under bindings/.
if(WIN32)
  install(DIRECTORY bindings/python/brivane DESTINATION bindings/python COMPONENT python
          PATTERN "__pycache__" EXCLUDE)
  install(FILES bindings/python/pyproject.toml bindings/python/README.md
          DESTINATION bindings/python COMPONENT python)
  install(FILES bindings/dotnet/Brivane.cs DESTINATION bindings/dotnet COMPONENT python)
else()
  install(DIRECTORY bindings/python/brivane DESTINATION ${BRIVANE_INSTALL_PYTHONDIR}
          COMPONENT python PATTERN "__pycache__" EXCLUDE)
endif()

set(CPACK_PACKAGE_NAME brivane)
set(CPACK_PACKAGE_VENDOR "The Brivane authors")
set(CPACK_PACKAGE_CONTACT "The Brivane authors <brivane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Shared model of the photo shop point-of-sale and minilab line protocol")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git" "/build")

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/BrivaneWindowsPackage.cmake)
else()
  include(${CMAKE_CURRENT_LIST_DIR}/BrivaneDebianPackages.cmake)
endif()

include(CPack)
