# Corvane::Runtime::Extensions::SystemInfoExtensions, the device information of requests.
pallix_library(corvane_system_info
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/extensions/system_info_extensions.cpp
  DEPS corvane_extensions platform_engine)

pallix_test(corvane_system_info_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/extensions/system_info_extensions_test.cpp
  DEPS corvane_system_info)
