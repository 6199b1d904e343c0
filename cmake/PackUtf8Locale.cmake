# The archive holds 使用说明.txt: the archiver can name it only in a UTF-8 locale. The locale in
# effect is LC_ALL's, else LC_CTYPE's, else LANG's.
set(locale "$ENV{LC_ALL}")
if(locale STREQUAL "")
  set(locale "$ENV{LC_CTYPE}")
endif()
if(locale STREQUAL "")
  set(locale "$ENV{LANG}")
endif()
if(NOT locale MATCHES "[Uu][Tt][Ff]-?8")
  message(FATAL_ERROR "The package holds file names with Chinese characters, which need a UTF-8 locale "
                      "(this one is '${locale}'): LC_ALL=C.UTF-8 cmake --build build-windows --target package")
endif()
