# Content utilities: the older bundle loader, typed loads from bundles, sprites from textures,
# and paths under the app's directories.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_content
  SOURCES
    ${dir}/utils/asset_loader.cpp ${dir}/utils/file_system.cpp
    ${dir}/extensions/texture_extenstions.cpp
  DEPS corvane_web_request_stream corvane_cryptography corvane_extensions platform_net platform_rx
       platform_engine)

pallix_test(corvane_content_test
  SOURCES
    ${dir}/utils/asset_loader_test.cpp ${dir}/utils/file_system_test.cpp
    ${dir}/extensions/asset_bundle_extention_test.cpp
  DEPS corvane_content platform_net_test_server)
