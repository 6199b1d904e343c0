# What goes out with the programs: the licence notices everywhere, and on Windows the download for
# players, one ZIP (`cmake --build --preset windows --target package`) whose top level holds both
# programs, the instructions in Chinese and the notices. Its Chinese file name needs a UTF-8 locale
# when packing and unpacking (LC_ALL=C.UTF-8,
# which the windows build preset sets).
if(WIN32)
  install(TARGETS velmora-fonttool velmora-fontbuild RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/使用说明.txt ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt
                ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION .)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME velmora-fonttool)
  set(CPACK_PACKAGE_VENDOR "Velmora font tool developers")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME velmora-fonttool-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  # Read by cpack when it starts: refuses a locale that cannot name 使用说明.txt, with the remedy.
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackUtf8Locale.cmake)
  include(CPack)
else()
  include(GNUInstallDirs)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
