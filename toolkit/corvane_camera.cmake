# Screen-to-canvas conversions for a camera.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_camera SOURCES ${dir}/extensions/camera_extensions.cpp DEPS platform_engine)
pallix_test(corvane_camera_test SOURCES ${dir}/extensions/camera_extensions_test.cpp DEPS corvane_camera)
