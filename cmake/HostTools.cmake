# The programs a cross build runs on the build machine (the data asset generator, the picture
# converter, the Linux builds used for comparison) come from a build of the same sources for the host,
# in host/ inside the cross build's tree.
include(ExternalProject)

set(VELMORA_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(VELMORA_HOST_TARGETS velmora-gbkdump velmora-fontcompare velmora-winimages velmora_asset_files velmora-fontbuild
  velmora-artwork x11_window_tool)
set(VELMORA_HOST_GBKDUMP ${VELMORA_HOST_DIR}/tools/fontcompare/velmora-gbkdump)
set(VELMORA_HOST_FONTCOMPARE ${VELMORA_HOST_DIR}/tools/fontcompare/velmora-fontcompare)
set(VELMORA_HOST_WINIMAGES ${VELMORA_HOST_DIR}/tools/winres/velmora-winimages)
set(VELMORA_HOST_FONTBUILD ${VELMORA_HOST_DIR}/src/velmora-fontbuild)
set(VELMORA_HOST_ARTWORK ${VELMORA_HOST_DIR}/tools/artwork/velmora-artwork)
set(VELMORA_HOST_X11_WINDOW_TOOL ${VELMORA_HOST_DIR}/tests/x11_window_tool)
set(VELMORA_HOST_ASSET_130 ${VELMORA_HOST_DIR}/assets/130-F_FONTJ.vlm)
set(VELMORA_HOST_ASSET_131 ${VELMORA_HOST_DIR}/assets/131-codemap.txt)
set(VELMORA_HOST_ASSET_133 ${VELMORA_HOST_DIR}/assets/133-variantmap.txt)

ExternalProject_Add(velmora_host
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VELMORA_HOST_DIR}
  # Tests on, for the X11 helper of the window tests; only the targets below are built.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --parallel 2 --target ${VELMORA_HOST_TARGETS}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${VELMORA_HOST_GBKDUMP} ${VELMORA_HOST_FONTCOMPARE} ${VELMORA_HOST_WINIMAGES} ${VELMORA_HOST_FONTBUILD}
                   ${VELMORA_HOST_ARTWORK} ${VELMORA_HOST_X11_WINDOW_TOOL}
                   ${VELMORA_HOST_ASSET_130} ${VELMORA_HOST_ASSET_131} ${VELMORA_HOST_ASSET_133})
