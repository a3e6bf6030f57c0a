# Corvane::Runtime::Extention, the document reader of the preferences.
pallix_library(corvane_extention
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/extention.cpp
  DEPS corvane_extensions)

pallix_test(corvane_extention_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/extention_test.cpp
  DEPS corvane_extention)
