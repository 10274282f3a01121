# Installed layout: the program, brelvik-cli, converter-sim, the English translation and the
# manual in one folder, where the program looks for them beside itself (the translations only
# there, never in the working directory; the manual under docs/); commands in bin/ point there.
include(GNUInstallDirs)
set(BRELVIK_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/brelvik-hmi)
if(CMAKE_INSTALL_LIBDIR MATCHES "/")
  # A multiarch libdir (lib/x86_64-linux-gnu) would change the links' depth.
  set(BRELVIK_INSTALL_DIR lib/brelvik-hmi)
endif()

install(TARGETS BrelvikHMI brelvik-cli converter-sim RUNTIME DESTINATION ${BRELVIK_INSTALL_DIR})
install(FILES ${BRELVIK_QM_FILES} DESTINATION ${BRELVIK_INSTALL_DIR})
if(BRELVIK_MANUALS)
  install(FILES ${BRELVIK_MANUALS} DESTINATION ${BRELVIK_INSTALL_DIR}/docs)
endif()

set(links_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links_dir})
file(CREATE_LINK ../${BRELVIK_INSTALL_DIR}/BrelvikHMI ${links_dir}/brelvik-hmi SYMBOLIC)
file(CREATE_LINK ../${BRELVIK_INSTALL_DIR}/converter-sim ${links_dir}/converter-sim SYMBOLIC)
file(CREATE_LINK ../${BRELVIK_INSTALL_DIR}/brelvik-cli ${links_dir}/brelvik-cli SYMBOLIC)
install(FILES ${links_dir}/brelvik-hmi ${links_dir}/converter-sim ${links_dir}/brelvik-cli
        DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/resources/brelvik-hmi.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/brelvik-hmi.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Debian's place for the licences of what the package ships.
install(FILES ${CMAKE_SOURCE_DIR}/resources/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brelvik-hmi)

# cpack -G DEB: a Debian package of the layout above.
set(CPACK_PACKAGE_NAME brelvik-hmi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Brelvik")
set(CPACK_PACKAGE_CONTACT "Brelvik HMI maintainers <hmi@brelvik.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Operator and service program for the Brelvik DC-DC power converter over CAN")
set(CPACK_PACKAGE_DESCRIPTION
    "Control panel, parameters, calibration, messaging and bus console for the Brelvik\n\
DC-DC converter; brelvik-cli, its command line for production benches and scripts;\n\
converter-sim, a converter simulator for training.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The shared libraries' packages come from dpkg-shlibdeps; Qt's French texts (standard
# buttons, file dialogs) and the PDF viewer's opener are needed at run time only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
