# Tween helpers with completion callbacks, and SceneObjectExtensions::ScaleTo over them.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_tween
  SOURCES ${dir}/utils/tween_utils.cpp ${dir}/extensions/scene_object_scale_to.cpp
  DEPS corvane_runtime platform_tween)

pallix_test(corvane_tween_test
  SOURCES ${dir}/utils/tween_utils_test.cpp ${dir}/extensions/scene_object_scale_to_test.cpp
  DEPS corvane_tween)
