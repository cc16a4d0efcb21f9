# Release packages with CPack, named after the project version. A Windows build packs a zip
# of Tessaro.exe with a read-me and the licence; a native build packs the image tool as a
# Debian package with its man page. Only the `release` component goes in, so nothing else
# that the build can install (GoogleTest's files) reaches a package.
if(TESSARO_FUZZ)
  return()
endif()

# All four parts: CPack's default is the first three.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Tessaro developers")
set(CPACK_PACKAGE_CONTACT "the Tessaro developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};release;/")
# Packing builds only what goes in (scripts/package builds it), not every test of the tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  math(EXPR TESSARO_WINDOWS_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME Tessaro)
  set(CPACK_SYSTEM_NAME win${TESSARO_WINDOWS_BITS})
  # Windows' own tools expect CRLF line ends in a text file.
  configure_file(${PROJECT_SOURCE_DIR}/docs/README-Windows.txt ${PROJECT_BINARY_DIR}/release/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/release/LICENSE @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS Tessaro RUNTIME DESTINATION . COMPONENT release)
  install(FILES ${PROJECT_BINARY_DIR}/release/README.txt ${PROJECT_BINARY_DIR}/release/LICENSE
          DESTINATION . COMPONENT release)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME tessaro-scramble)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tessaro's mosaic, or a solid box, for PNG and JPEG pictures or parts of them")
  set(CPACK_PACKAGE_DESCRIPTION "tessaro-scramble applies the mosaic of Tessaro, a Windows tool, to a picture:
3 x 3 block noise, then random swaps inside runs of ten pixels. It scrambles the
whole picture or only the rectangles given with --region, or paints those
rectangles over with one colour (--fill), reads PNG or JPEG and writes a PNG
that carries none of the input's text or EXIF. The mosaic is a screen against a
glance, not redaction; the fill removes what it covers.")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # dpkg-shlibdeps names the libraries the tool links (libpng, libjpeg, the C++ run time).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

  find_program(TESSARO_HELP2MAN help2man REQUIRED)
  set(man_page ${PROJECT_BINARY_DIR}/release/tessaro-scramble.1)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/release)
  add_custom_command(
    OUTPUT ${man_page}.gz
    COMMAND ${TESSARO_HELP2MAN} --no-info --name "apply Tessaro's mosaic, or a solid box, to a picture or parts of it"
            --output ${man_page} $<TARGET_FILE:tessaro-scramble>
    COMMAND gzip -9nf ${man_page}
    DEPENDS tessaro-scramble
    COMMENT "Making the man page from tessaro-scramble --help"
    VERBATIM)
  add_custom_target(scramble_man_page ALL DEPENDS ${man_page}.gz)

  install(TARGETS tessaro-scramble RUNTIME DESTINATION bin COMPONENT release)
  install(FILES ${man_page}.gz DESTINATION share/man/man1 COMPONENT release)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION share/doc/tessaro-scramble RENAME copyright
          COMPONENT release)
endif()

include(CPack)
