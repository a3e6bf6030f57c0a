# Corvane::Runtime::Preferences, the cached access to the engine preference store, and its
# uncached boolean helpers.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_preferences
  SOURCES ${dir}/preferences.cpp ${dir}/extensions/preferences_extensions.cpp
  DEPS platform_prefs platform_json corvane_extention)

pallix_test(corvane_preferences_test
  SOURCES ${dir}/preferences_test.cpp ${dir}/extensions/preferences_extensions_test.cpp
  DEPS corvane_preferences platform_prefs_child_process)
