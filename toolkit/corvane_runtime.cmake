# Behaviour bases, scene-object helpers, unique components, timers and randomness.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_random SOURCES ${dir}/random.cpp)

pallix_library(corvane_runtime
  SOURCES
    ${dir}/alarm.cpp ${dir}/behaviour.cpp
    ${dir}/extensions/scene_object_extensions.cpp
    ${dir}/ui/gui_extention.cpp
    ${dir}/utils/billboard.cpp ${dir}/utils/debug_utils.cpp ${dir}/utils/ref_countable_object.cpp
    ${dir}/utils/ref_countable_scene_object.cpp ${dir}/utils/stopwatch.cpp
    ${dir}/utils/template_factory.cpp ${dir}/utils/unique_object_loader.cpp
  DEPS platform_engine platform_rx platform_ui corvane_random)

pallix_test(corvane_runtime_test
  SOURCES
    ${dir}/alarm_test.cpp ${dir}/random_test.cpp
    ${dir}/extensions/scene_object_extensions_test.cpp
    ${dir}/ui/gui_extention_test.cpp ${dir}/ui/ui_component_test.cpp
    ${dir}/utils/billboard_test.cpp ${dir}/utils/debug_utils_test.cpp
    ${dir}/utils/ref_countable_test.cpp
    ${dir}/utils/stopwatch_test.cpp ${dir}/utils/template_factory_test.cpp
    ${dir}/utils/unique_component_test.cpp
  DEPS corvane_runtime)
