# Web requests as streams for the toolkit's own clients, and the clients of outside services
# for tools: Azure Storage block-blob upload and Slack messages.
set(dir ${CMAKE_CURRENT_LIST_DIR})
pallix_library(corvane_web_request_stream
  SOURCES ${dir}/network/web_request_stream.cpp
  DEPS platform_net platform_rx platform_engine)

pallix_library(corvane_cloud
  SOURCES
    ${dir}/network/azure_storage_constants.cpp ${dir}/network/azure_storage.cpp
    ${dir}/slack.cpp
  DEPS corvane_web_request_stream platform_crypto platform_json)

pallix_test(corvane_cloud_test
  SOURCES
    ${dir}/network/azure_storage_azurite_test.cpp ${dir}/network/azure_storage_test.cpp
    ${dir}/slack_test.cpp
  DEPS corvane_cloud platform_net_test_server)
