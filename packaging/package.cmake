# The Debian package of what `cmake --install` puts in place: the programs, their data in share/tarv,
# the desktop's files. scripts/package.sh configures a Release build with the prefix /usr and runs
# cpack. Library dependencies are computed from the programs (dpkg-shlibdeps); LibreOffice, which only
# Word mode needs, is suggested.

# Debian wants the package's copyright and its changelog (compressed) in share/doc/tarv.
set(TARV_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${TARV_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog
          ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(tarv_changelog ALL DEPENDS ${TARV_CHANGELOG_GZ})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright ${TARV_CHANGELOG_GZ}
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# With Word mode over LibreOffice Writer the programs keep the run path of the office's UNO libraries;
# the override says why to lintian.
if(TARV_WRITER)
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tarv)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarv)
set(CPACK_PACKAGE_VENDOR "tarv developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "tarv developers <tarv@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tarv.example.org/")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "yo-fication of Russian text: «ё» where a document writes «е»
tarv finds the Russian words that a document writes with «е» but that are
spelled with «ё», rates the ambiguous ones (все/всё) by dictionaries and
context rules, lets a person review every occurrence in its sentence, and
writes «ё» into a new copy of the document.

It reads FB2, HTML, XML, plain text, RTF, Word (.docx), OpenDocument (.odt),
EPUB, InDesign IDML and InCopy ICML files itself, and documents open in
LibreOffice Writer through the office. tarv-cli does the same without a
window, over many files at once.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin, which Qt only recommends; Qt's own dialogs speak Russian with
# its translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libreoffice-writer")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
