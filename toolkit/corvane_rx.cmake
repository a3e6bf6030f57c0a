# Corvane::Runtime::Extensions::RxExtensions, the stream operators over audio, animations,
# resource loads and buttons.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_rx_extensions
  SOURCES ${dir}/extensions/rx_extensions.cpp
  DEPS corvane_runtime platform_anim platform_media platform_ui platform_rx platform_engine)

pallix_test(corvane_rx_extensions_test
  SOURCES ${dir}/extensions/rx_extensions_test.cpp
  DEPS corvane_rx_extensions)
